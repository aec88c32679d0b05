// live_components_test.cpp — the frame updates exactly the components that are
// live when their turn comes, in creation order, however hooks switch others
// on and off around the one running.
#include <functional>

#include "engine/ui/ui.h"
#include "engine_fixture.h"

namespace df::testing {
namespace {

using Journal = std::vector<std::string>;

// Notes its label when updated, then runs whatever the test gave it.
struct Step : Component {
  Journal* j = nullptr;
  std::string label;
  std::function<void()> then;
  void Update() override {
    j->push_back(label);
    if (then) then();
  }
};

class LiveComponentsTest : public EngineTest {
 protected:
  Step* Make(const std::string& label) {
    auto* s = scene.CreateObject(label)->AddComponent<Step>();
    s->j = &journal;
    s->label = label;
    return s;
  }
};

TEST_F(LiveComponentsTest, SwitchesDuringTheWalkTakeEffectAheadOfTheRunningComponentOnly) {
  Step* a = Make("a");
  Step* b = Make("b");
  Step* c = Make("c");
  Step* d = Make("d");
  Step* e = Make("e");
  Frames(1);  // everyone started
  d->gameObject().SetActive(false);
  journal.clear();

  // b switches off the one behind it and itself, and c ahead of it, and wakes
  // d ahead: a switch behind the cursor must not make the walk skip e.
  b->then = [&] {
    a->SetEnabled(false);
    b->gameObject().SetActive(false);
    c->SetEnabled(false);
    d->gameObject().SetActive(true);
  };
  Frames(1);
  EXPECT_EQ(journal, (Journal{"a", "b", "d", "e"}));

  // Switched on behind the running one: updated from the next frame on.
  journal.clear();
  b->then = nullptr;
  e->then = [&] { a->SetEnabled(true); };
  Frames(1);
  EXPECT_EQ(journal, (Journal{"d", "e"}));
  e->then = nullptr;
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (Journal{"a", "d", "e"}));

  // A destroyed object leaves the walk at once; its components are gone by the
  // next frame, and the creation order of the others holds when they come back.
  journal.clear();
  a->then = [&] {
    scene.Destroy(&d->gameObject());
    a->then = nullptr;
  };
  b->gameObject().SetActive(true);
  c->SetEnabled(true);
  Frames(2);
  EXPECT_EQ(journal, (Journal{"a", "b", "c", "e", "a", "b", "c", "e"}));
}

TEST_F(LiveComponentsTest, ASleepingComponentIsSkippedUntilWokenAheadOrBehindTheWalk) {
  Step* a = Make("a");
  Step* b = Make("b");
  Step* c = Make("c");
  auto* anim = b->gameObject().AddComponent<Animator>();
  anim->WakeOnBoolSet(b);
  Frames(1);
  b->then = [&] { b->SleepUpdates(); };
  journal.clear();
  Frames(2);
  EXPECT_EQ(journal, (Journal{"a", "b", "c", "a", "c"}));

  // Woken ahead of the walk: this frame; behind it: the next one.
  journal.clear();
  b->then = nullptr;
  a->then = [&] { b->WakeUpdates(); a->then = nullptr; };
  Frames(1);
  EXPECT_EQ(journal, (Journal{"a", "b", "c"}));
  b->SleepUpdates();
  journal.clear();
  c->then = [&] { b->WakeUpdates(); c->then = nullptr; };
  Frames(2);
  EXPECT_EQ(journal, (Journal{"a", "c", "a", "b", "c"}));

  // Asleep through a switch off and on; an Animator's bool wakes its watcher.
  b->SleepUpdates();
  b->gameObject().SetActive(false);
  b->gameObject().SetActive(true);
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (Journal{"a", "c"}));
  anim->SetBool("Shake", false);
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (Journal{"a", "b", "c"}));
}

}  // namespace
}  // namespace df::testing
