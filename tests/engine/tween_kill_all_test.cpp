// tween_kill_all_test.cpp — killing every tween of one object: only its own, in
// the order they were made, including one its completions start, and slots
// reused by later tweens stay apart from the dead ones.
#include "engine/scene/tween.h"

#include "engine_fixture.h"

namespace df::testing {
namespace {

TEST(TweenKillAll, CompletesTheObjectsOwnTweensInOrderAndLeavesTheOthers) {
  Context ctx;
  Scene scene{ctx};
  Tweens& tw = scene.tweens();
  GameObject* a = scene.CreateObject("A");
  GameObject* b = scene.CreateObject("B");
  std::vector<std::string> done;
  auto Note = [&](std::string what) { return [&done, what] { done.push_back(what); }; };

  tw.Scale(a, {2, 2}, 1.f).OnComplete(Note("a.scale"));
  Tween bMove = tw.Move(b, {5, 0}, 1.f).OnComplete(Note("b.move"));
  tw.Move(a, {3, 0}, 1.f).OnComplete([&] {
    done.push_back("a.move");
    tw.Rotate(a, 90.f, 1.f).OnComplete(Note("a.rotate"));  // made while dying: dies too
  });
  tw.KillAll(a, true);
  EXPECT_EQ(done, (std::vector<std::string>{"a.scale", "a.move", "a.rotate"}));
  EXPECT_EQ(a->position().x, 3.f);
  EXPECT_TRUE(bMove.IsActive());

  // Freed slots go to new tweens of other objects; killing A again leaves them be.
  ctx.time.Advance(1.f / 60.f);
  scene.Tick();
  Tween bScale = tw.Scale(b, {3, 3}, 1.f);
  tw.KillAll(a, true);
  EXPECT_TRUE(bScale.IsActive());
  tw.KillAll(b);
  EXPECT_FALSE(bScale.IsActive());
  EXPECT_FALSE(bMove.IsActive());
  EXPECT_EQ(done.size(), 3u);
}

}  // namespace
}  // namespace df::testing
