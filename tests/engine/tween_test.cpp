// tween_test.cpp — value animations: each kind, delay, easing, relative moves,
// loops, completion, killing (also from inside a callback) and dying with the
// object, with frames stepped by hand.
#include "engine/scene/tween.h"

#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"
#include "engine_fixture.h"

namespace df::testing {
namespace {

// Tolerance for values built from many 1/60 s float steps. Several end values below use ==
// instead, because a finished tween has to land exactly on its target.
constexpr float kEps = 1e-4f;

// The scene comes from the base fixture, so it exists before these initialisers use it. Each test
// gets its own scene and object, with nothing animated yet.
class TweenTest : public EngineTest {
 protected:
  Tweens& tw = scene.tweens();
  GameObject* obj = scene.CreateObject("Obj");
};

// The midpoints follow from the powers: QuintIn gives 0.5^5 = 0.03125, and QuintOut mirrors it as
// 1 - 0.03125 = 0.96875.
TEST(Easing, CurvesHitTheirEndsAndKnownMidpoints) {
  struct Case {
    Ease ease;
    float mid;  // value at t = 0.5
  };
  const Case cases[] = {
      {Ease::Linear, 0.5f},   {Ease::QuadIn, 0.25f},   {Ease::QuadOut, 0.75f},   {Ease::CubicIn, 0.125f},
      {Ease::CubicOut, 0.875f}, {Ease::QuintIn, 0.03125f}, {Ease::QuintOut, 0.96875f}, {Ease::SineInOut, 0.5f},
      {Ease::QuadInOut, 0.5f}, {Ease::OutBounce, 0.765625f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Evaluate(c.ease, 0.f), 0.f, kEps) << static_cast<int>(c.ease);
    EXPECT_NEAR(Evaluate(c.ease, 1.f), 1.f, kEps) << static_cast<int>(c.ease);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.mid, kEps) << static_cast<int>(c.ease);
  }
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);  // overshoots, then settles
}

TEST_F(TweenTest, MoveFollowsItsEasingAndCompletesOnTheLastFrame) {
  obj->SetPosition({0, 0});
  int done = 0;
  tw.Move(obj, {3, 6}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  // 15 frames are 0.25 s, half of the move, so a linear ease gives half of {3, 6}.
  Frames(15);
  EXPECT_NEAR(obj->position().x, 1.5f, kEps);
  EXPECT_NEAR(obj->position().y, 3.f, kEps);
  Frames(14);
  EXPECT_EQ(done, 0);
  Frames(1);  // thirty 1/60 s frames make 0.5 s
  EXPECT_EQ(done, 1);
  EXPECT_EQ(obj->position(), (Vec2{3, 6}));
  // Frames past the end must neither run the completion again nor keep the tween counted as
  // active.
  Frames(5);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tw.activeCount(), 0u);
}

TEST_F(TweenTest, EasedMoveTakesItsCurve) {
  tw.MoveX(obj, 1.f, 1.f).SetEase(Ease::QuadIn);
  // Half of the 1 s has passed, and QuadIn turns 0.5 into 0.25.
  Frames(30);
  EXPECT_NEAR(obj->position().x, 0.25f, kEps);
}

TEST_F(TweenTest, DelayHoldsTheStartUntilItEndsAndStartsFromWhereTheObjectIsThen) {
  obj->SetPosition({0, 0});
  tw.Move(obj, {2, 0}, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
  // The 0.25 s delay lasts 15 frames, so the position set after 10 is still within it.
  Frames(10);
  obj->SetPosition({1, 0});  // moved by something else during the delay
  Frames(5);                 // delay over, no time into the move yet
  EXPECT_NEAR(obj->position().x, 1.f, kEps);
  // Half way from 1 to 2 is 1.5. A start read when the tween was made would give 1 here, half way
  // from 0 to 2.
  Frames(15);
  EXPECT_NEAR(obj->position().x, 1.5f, kEps);
  Frames(15);
  EXPECT_NEAR(obj->position().x, 2.f, kEps);
}

TEST_F(TweenTest, RelativeMovesAddToTheStart) {
  obj->SetPosition({1, 1});
  tw.Move(obj, {2, -1}, 0.1f).SetRelative();
  tw.Scale(obj, {1, 1}, 0.1f).SetRelative();
  // 6 frames cover the whole 0.1 s. The end is start plus amount: {1, 1} + {2, -1} = {3, 0}, and
  // the default scale 1 + 1 = 2.
  Frames(6);
  EXPECT_EQ(obj->position(), (Vec2{3, 0}));
  EXPECT_EQ(obj->transform.localScale, (Vec2{2, 2}));
}

TEST_F(TweenTest, JumpHopsAboveTheLineAndLandsOnTheEnd) {
  obj->SetPosition({0, 0});
  tw.Jump(obj, {4, 0}, 2.f, 1, 1.f).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(obj->position().x, 2.f, kEps);
  EXPECT_NEAR(obj->position().y, 2.f, kEps);  // top of the hop at half way
  Frames(30);
  EXPECT_EQ(obj->position(), (Vec2{4, 0}));
}

TEST_F(TweenTest, RotationShakeWandersAndComesBackToItsStart) {
  obj->transform.localRotation = 30.f;
  tw.ShakeRotation(obj, 0.5f, 20.f);
  float maxOff = 0;
  // Stops one frame short of the 30 that make 0.5 s, so the largest offset is measured while the
  // shake still runs. It must be visible, yet stay within the strength of 20.
  for (int i = 0; i < 29; ++i) {
    Frames(1);
    maxOff = std::max(maxOff, std::fabs(obj->transform.localRotation - 30.f));
  }
  EXPECT_GT(maxOff, 5.f);
  EXPECT_LE(maxOff, 20.f);
  Frames(1);
  EXPECT_FLOAT_EQ(obj->transform.localRotation, 30.f);
}

TEST_F(TweenTest, ColourFadeAndAnchoredMoveReachTheirEnds) {
  auto* sr = obj->AddComponent<SpriteRenderer>();
  sr->color = {1, 1, 1, 1};
  auto* img = obj->AddComponent<Image>();
  img->color = {0.2f, 0.4f, 0.6f, 1};
  auto* rt = obj->AddComponent<RectTransform>();
  rt->anchoredPosition = {0, 0};
  tw.Color(sr, Color{1, 0, 0, 1}, 0.35f).SetEase(Ease::CubicIn);
  tw.Fade(img, 0.f, 0.5f);
  tw.AnchorPos(rt, {100, -50}, 0.5f).SetEase(Ease::Linear);
  // At half time only the linear anchored move has a simple expected value. The fade keeps its
  // default ease, so its alpha is checked at the end alone.
  Frames(15);
  EXPECT_NEAR(rt->anchoredPosition.x, 50.f, 1e-3f);
  EXPECT_NEAR(img->color.r, 0.2f, kEps);  // a fade changes alpha only
  Frames(15);
  EXPECT_EQ(sr->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(img->color, (Color{0.2f, 0.4f, 0.6f, 0}));
  EXPECT_EQ(rt->anchoredPosition, (Vec2{100, -50}));
}

TEST_F(TweenTest, TypingShowsWholeCodePointsOnly) {
  auto* text = obj->AddComponent<Text>();
  text->text = "old";
  const std::string full = "새로운 아이템";  // 7 code points, 19 bytes
  tw.TypeText(text, full, 0.7f).SetRealTime();
  ctx.time.timeScale = 0.f;  // captions type on real time
  size_t last = 0;
  // 0.7 s is 42 frames, so the full text must stand after the last one.
  for (int i = 0; i < 42; ++i) {
    Frames(1);
    const std::string& s = text->text;
    // This also fails if "old" is still shown after the first frame, since it is no prefix of the
    // new text.
    ASSERT_EQ(full.compare(0, s.size(), s), 0) << "not a prefix at frame " << i;
    // UTF-8 continuation bytes have the top bits 10, so masking with 0xC0 gives 0x80. If the first
    // byte not yet shown is one of these, the cut fell inside a character.
    if (s.size() < full.size()) {  // never half a character
      ASSERT_NE(static_cast<unsigned char>(full[s.size()]) & 0xC0, 0x80) << "cut inside a character at " << i;
    }
    ASSERT_GE(s.size(), last);
    last = s.size();
  }
  EXPECT_EQ(text->text, full);
}

TEST_F(TweenTest, GameTimeTweensPauseAtScaleZeroRealTimeOnesDoNot) {
  GameObject* other = scene.CreateObject("Other");
  tw.MoveX(obj, 1.f, 0.1f).SetEase(Ease::Linear);
  tw.MoveX(other, 1.f, 0.1f).SetEase(Ease::Linear).SetRealTime();
  ctx.time.timeScale = 0.f;
  // 6 frames are 0.1 s of real time but no game time, so only the real-time tween finishes.
  Frames(6);
  EXPECT_EQ(obj->position().x, 0.f);
  EXPECT_EQ(other->position().x, 1.f);
  // At double speed 3 frames give the 0.1 s of game time that the paused tween still needs.
  ctx.time.timeScale = 2.f;
  Frames(3);
  EXPECT_NEAR(obj->position().x, 1.f, kEps);
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
  int done = 0;
  Tween t = tw.MoveX(obj, 1.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Frames(30);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  Frames(30);
  EXPECT_NEAR(obj->position().x, 0.5f, kEps);
  EXPECT_EQ(done, 0);
  t.Kill(true);  // a dead handle is harmless
  EXPECT_EQ(done, 0);

  // Killed before any frame has stepped it, the tween must still apply its end value and run its
  // completion once.
  Tween u = tw.MoveX(obj, 5.f, 1.f).OnComplete([&] { ++done; });
  u.Kill(true);
  EXPECT_EQ(obj->position().x, 5.f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, KillingFromItsOwnCallbacksIsSafe) {
  // Declared first so that the callback can capture it by reference; the handle is filled in
  // before frames are stepped.
  Tween self;
  int applied = 0, done = 0;
  self = tw.Custom(obj, 1.f, nullptr, [&](float) {
    if (++applied == 3) self.Kill();
  });
  Tween other = tw.MoveX(obj, 1.f, 0.1f).OnComplete([&] {
    ++done;
    other.Kill();
    other.Kill(true);
  });
  // The custom tween lasts 60 frames, so stopping at 3 calls comes from its own kill. The move
  // ends on frame 6, and the kills inside its completion must not run that completion again.
  Frames(20);
  EXPECT_EQ(applied, 3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tw.activeCount(), 0u);
}

// Here no plain kill comes first, so a completing kill meets the tween while its completion is
// running. Were the tween still open to completion then, the callback would call itself without
// end.
TEST_F(TweenTest, CompletionKilledWithCompleteRunsOnce) {
  int done = 0;
  Tween t;
  t = tw.MoveX(obj, 1.f, 0.5f).OnComplete([&] {
    ++done;
    t.Kill(true);  // from inside its own completion
  });
  Frames(40);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ATweenDiesQuietlyWithItsObject) {
  auto* sr = obj->AddComponent<SpriteRenderer>();
  int done = 0;
  Tween a = tw.MoveX(obj, 1.f, 0.5f).OnComplete([&] { ++done; });
  Tween b = tw.Fade(sr, 0.f, 0.5f).OnComplete([&] { ++done; });
  // The three tweens cover the ways to depend on the object: directly, through a component, and
  // through a child destroyed along with it.
  GameObject* child = scene.CreateObject("Child", obj);
  Tween c = tw.Scale(child, {3, 3}, 0.5f).OnComplete([&] { ++done; });
  Frames(5);
  scene.Destroy(obj);
  // Enough frames to pass the 0.5 s end, so a surviving tween would have raised the count.
  Frames(40);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  EXPECT_FALSE(c.IsActive());
  EXPECT_EQ(done, 0);
  EXPECT_EQ(tw.activeCount(), 0u);
}

TEST_F(TweenTest, YoyoLoopsReachTheEndThenComeBack) {
  // -1 lies outside the animated range, so a setter that never ran would show.
  float v = -1;
  std::vector<float> seen;
  tw.Float(nullptr, 0.f, 1.f, 0.5f, [&](float x) { v = x; })
      .SetEase(Ease::Linear)
      .SetLoops(2, true)
      .OnComplete([&] { seen.push_back(v); });
  Frames(30);
  EXPECT_NEAR(v, 1.f, kEps);  // end of the way out
  // 45 frames are 0.75 s: half way through the second pass, on the way back from 1 to 0.
  Frames(15);
  EXPECT_NEAR(v, 0.5f, 1e-3f);
  Frames(15);
  // One element proves that the completion ran once, after both passes, and its value that the
  // last 0 was applied before the callback.
  EXPECT_EQ(seen, (std::vector<float>{0.f}));
}

TEST_F(TweenTest, ATweenStartedByACompletionBeginsNextFrameWhereverItLands) {
  // The chained tween reuses the slot of a killed one, after the first one's,
  // and must not be stepped in the frame that made it.
  float chained = -1;
  tw.Float(nullptr, 0.f, 1.f, 0.1f, [](float) {}).OnComplete([&] {
    tw.Float(nullptr, 0.f, 30.f, 0.5f, [&](float x) { chained = x; }).SetEase(Ease::Linear);
  });
  tw.Float(nullptr, 0.f, 1.f, 1.f, [](float) {}).Kill();
  // The first tween completes on the sixth frame and makes the chained one. A value other than -1
  // would mean the new tween was stepped in that same frame.
  Frames(6);
  EXPECT_EQ(chained, -1.f);
  // One frame is 1/30 of 0.5 s, so the value is 30 / 30 = 1.
  Frames(1);
  EXPECT_NEAR(chained, 1.f, 1e-3f);
}

}  // namespace
}  // namespace df::testing
