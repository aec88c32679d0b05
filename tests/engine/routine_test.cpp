// routine_test.cpp — coroutine routines against game and real time, stopping
// them every way the game does, and the frame clock they read.
#include "engine/scene/routine.h"

#include <functional>
#include <stdexcept>

#include "engine_fixture.h"

namespace df::testing {
namespace {

// Counts how many routine frames are alive, to see that stopped ones are freed.
struct Alive {
  // Used as a local of a coroutine, it lives in the coroutine's frame and is destroyed with it,
  // even when the routine is dropped while suspended. A routine whose body never began is not
  // counted.
  explicit Alive(int* n) : n_(n) { ++*n_; }
  ~Alive() { --*n_; }
  int* n_;
};

// Adds nothing to Component; it is there to own the routines.
class Runner : public Component {};

class RoutineTest : public EngineTest {
 protected:
  Runner* runner = scene.CreateObject("Runner")->AddComponent<Runner>();
  std::vector<std::string>& log = journal;
};

// Takes n resumptions to reach "done": with n = 2 it logs tick0 at the start, tick1 on frame 1 and
// done on frame 2. The log is held by reference across suspensions, so it must outlive the
// routine.
Routine Ticker(std::vector<std::string>& log, int n) {
  for (int i = 0; i < n; ++i) {
    log.push_back("tick" + std::to_string(i));
    co_await NextFrame{};
  }
  log.push_back("done");
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstSuspensionThenOnceAFrame) {
  // The first step runs inside this call, so tick0 is logged before any frame passes.
  const uint32_t id = runner->StartCoroutine(Ticker(log, 2));
  EXPECT_NE(id, 0u);
  EXPECT_EQ(log, (std::vector<std::string>{"tick0"}));
  Frames(1);
  EXPECT_EQ(log.back(), "tick1");
  Frames(1);
  EXPECT_EQ(log.back(), "done");
  EXPECT_FALSE(scene.routines().Running(id));
  EXPECT_EQ(scene.routines().count(), 0u);
}

// Frame on which each wait ends, for a wait of `seconds` under `timeScale`.
Routine WaitThenNote(int& at, const Time& time, float seconds, bool real) {
  if (real) co_await WaitRealSeconds{seconds};
  else co_await WaitSeconds{seconds};
  // time is a reference, so this reads the frame count at the moment of resuming, not the one at
  // the start.
  at = static_cast<int>(time.frameCount);
}

TEST_F(RoutineTest, WaitsCountGameOrRealTimeInWholeFrames) {
  struct Case {
    float seconds;
    float timeScale;
    bool real;
    int frames;  // frames after the start on which it resumes
  };
  const Case cases[] = {
      {0.1f, 1.f, false, 6},   // six 1/60 s frames make 0.1 s
      {0.5f, 1.f, false, 30},
      {1.0f, 2.f, false, 30},  // double speed
      {0.1f, 0.f, true, 6},    // real time ignores a paused game
      {0.5f, 2.f, true, 30},
      {0.f, 1.f, false, 1},    // no wait still yields a frame
  };
  for (const Case& c : cases) {
    ctx.time.timeScale = c.timeScale;
    int at = -1;
    // The frame count runs on from one case to the next, so each result is measured from its own
    // start.
    const auto start = ctx.time.frameCount;
    runner->StartCoroutine(WaitThenNote(at, ctx.time, c.seconds, c.real));
    // Stops one frame short, so a wait that ends too early is caught as well as one that ends too
    // late. For the zero wait this runs no frames, and the routine must already have suspended.
    Frames(c.frames - 1);
    EXPECT_EQ(at, -1) << c.seconds << "s at scale " << c.timeScale;
    Frames(1);
    EXPECT_EQ(at, start + c.frames) << c.seconds << "s at scale " << c.timeScale;
  }
}

// Notes `name` after each of three waits of one kind (0 a frame, 1 game time, 2 real time).
Routine NoteAfter(std::vector<std::string>& log, std::string name, int kind) {
  for (int i = 0; i < 3; ++i) {
    if (kind == 0) co_await NextFrame{};
    else if (kind == 1) co_await WaitSeconds{0.05f};
    else co_await WaitRealSeconds{0.05f};
    // name was passed by value and so copied into the coroutine's frame; a reference to the
    // caller's temporary would dangle after the first suspension.
    log.push_back(name);
  }
}

// The waits of 0.05 s last three frames, so g1, f, r and g2 all fall due on frame 3 and must
// resume in starting order. By then f has logged on frames 1 and 2, which gives f, f, g1, f, r,
// g2.
TEST_F(RoutineTest, RoutinesDueOnOneFrameResumeInTheOrderTheyStartedWhateverTheyWaitFor) {
  runner->StartCoroutine(NoteAfter(log, "g1", 1));
  runner->StartCoroutine(NoteAfter(log, "f", 0));
  // Started between the others and stopped before its first wait ends, to see that removing it
  // does not disturb their order.
  const uint32_t stopped = runner->StartCoroutine(NoteAfter(log, "s", 1));
  runner->StartCoroutine(NoteAfter(log, "r", 2));
  runner->StartCoroutine(NoteAfter(log, "g2", 1));
  runner->StopCoroutine(stopped);
  Frames(3);  // 0.05 s
  EXPECT_EQ(log, (std::vector<std::string>{"f", "f", "g1", "f", "r", "g2"}));
  log.clear();
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"g1", "r", "g2"}));
  log.clear();
  // The third notes come on the third of these frames; the remaining seven show that nothing
  // follows.
  Frames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"g1", "r", "g2"}));
  EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsGameTimeWaitsUntilRestored) {
  int at = -1;
  runner->StartCoroutine(WaitThenNote(at, ctx.time, 0.1f, false));
  // Half of the 0.1 s wait. The hundred paused frames add no game time but still count as frames,
  // so the end comes at 3 + 100 + 3 = 106.
  Frames(3);
  ctx.time.timeScale = 0.f;
  Frames(100);
  EXPECT_EQ(at, -1);
  ctx.time.timeScale = 1.f;
  Frames(3);
  EXPECT_EQ(at, 106);
}

TEST_F(RoutineTest, FrameStepIsCappedSoAStallNeverFastForwards) {
  ctx.time.timeScale = 2.f;
  // The 5 s step is cut to the maximum first and scaled afterwards, so game time moves by twice
  // the maximum. The real-time clock also advances by the capped step.
  ctx.time.Advance(5.f);
  EXPECT_FLOAT_EQ(ctx.time.unscaledDeltaTime, ctx.time.maximumDeltaTime);
  EXPECT_FLOAT_EQ(ctx.time.deltaTime, 2 * ctx.time.maximumDeltaTime);
  EXPECT_DOUBLE_EQ(ctx.time.realtimeSinceStartup, ctx.time.maximumDeltaTime);
}

// Has no end of its own, so a drop in alive can come only from the engine freeing it. steps counts
// the first step plus one for each resumption.
Routine Forever(int* alive, int* steps) {
  Alive a(alive);
  for (;;) {
    ++*steps;
    co_await NextFrame{};
  }
}

TEST_F(RoutineTest, StopOneStopAllAndDeactivationFreeTheFrames) {
  int alive = 0, s1 = 0, s2 = 0, s3 = 0;
  const uint32_t a = runner->StartCoroutine(Forever(&alive, &s1));
  runner->StartCoroutine(Forever(&alive, &s2));
  EXPECT_EQ(alive, 2);
  runner->StopCoroutine(a);
  Frames(1);
  EXPECT_EQ(alive, 1);
  // The stopped routine ran its first step alone, while the other was resumed once more.
  EXPECT_EQ(s1, 1);
  EXPECT_EQ(s2, 2);
  runner->StopAllCoroutines();
  EXPECT_EQ(alive, 0);

  runner->StartCoroutine(Forever(&alive, &s3));
  // Deactivating the object frees its routines within this call, with no frame needed.
  runner->gameObject().SetActive(false);
  EXPECT_EQ(alive, 0);
  runner->gameObject().SetActive(true);  // not restarted
  Frames(2);
  EXPECT_EQ(s3, 1);

  runner->StartCoroutine(Forever(&alive, &s3));
  // Destruction is checked after a frame, unlike the stops above, which are checked at once.
  scene.Destroy(&runner->gameObject());
  Frames(1);
  EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectDoesNothing) {
  int alive = 0, steps = 0;
  runner->gameObject().SetActive(false);
  // An id of 0 means that nothing was started. The body is never entered, so neither counter
  // moves.
  EXPECT_EQ(runner->StartCoroutine(Forever(&alive, &steps)), 0u);
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(steps, 0);
}

// The id is passed by pointer because StartCoroutine returns it after the first step has run.
// Reading it before the first suspension would give 0.
Routine StopsItself(Component* owner, uint32_t* id, std::vector<std::string>& log, int* alive) {
  Alive a(alive);
  log.push_back("before");
  co_await NextFrame{};
  owner->StopCoroutine(*id);
  log.push_back("same step");  // the current step still finishes
  co_await NextFrame{};
  log.push_back("never");
}

TEST_F(RoutineTest, StoppingItselfFinishesTheStepThenEnds) {
  uint32_t id = 0;
  int alive = 0;
  id = runner->StartCoroutine(StopsItself(runner, &id, log, &alive));
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"before", "same step"}));
  EXPECT_EQ(alive, 0);
}

// With stopAllOf set, it stops the chain it is itself running in, and still finishes its current
// step.
Routine Inner(std::vector<std::string>& log, Component* stopAllOf, int* alive) {
  Alive a(alive);
  log.push_back("inner start");
  co_await WaitSeconds{0.05f};  // three frames
  if (stopAllOf) stopAllOf->StopAllCoroutines();
  log.push_back("inner end");
}

Routine Instant(std::vector<std::string>& log) {
  log.push_back("instant");
  // Makes this function a coroutine even though it never waits.
  co_return;
}

// Awaits one child that finishes at once and one that suspends, and notes the frame after each to
// show where the time went.
Routine Outer(std::vector<std::string>& log, const Time& time, Component* stopAllOf, int* alive) {
  Alive a(alive);
  log.push_back("outer start");
  co_await Instant(log);  // a child that never suspends continues the same step
  log.push_back("after instant @" + std::to_string(time.frameCount));
  co_await Inner(log, stopAllOf, alive);
  log.push_back("outer end @" + std::to_string(time.frameCount));
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheirCaller) {
  int alive = 0;
  runner->StartCoroutine(Outer(log, ctx.time, nullptr, &alive));
  // Instant carries no counter, so the two are Outer and the Inner it is waiting for.
  EXPECT_EQ(alive, 2);  // outer and inner frames
  Frames(3);
  // Everything up to "inner start" happens inside StartCoroutine, on frame 0. On frame 3 the inner
  // routine ends and its caller goes on in that same frame.
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "instant", "after instant @0", "inner start",
                                           "inner end", "outer end @3"}));
  EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, StopAllFromInsideANestedRoutineEndsTheWholeChain) {
  int alive = 0;
  runner->StartCoroutine(Outer(log, ctx.time, runner, &alive));
  Frames(5);
  // The caller would log "outer end" as soon as Inner returned, so its absence shows that the stop
  // reached the outer routine too.
  EXPECT_EQ(log.back(), "inner end");
  EXPECT_EQ(alive, 0);
}

Routine UntilFlag(const bool& flag, std::vector<std::string>& log) {
  // The condition reads the test's own variable through the reference; a copy would keep its first
  // value and the wait would not end.
  co_await WaitUntil{[&] { return flag; }};
  log.push_back("flag");
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFirstFrameTheTestHolds) {
  bool flag = false;
  runner->StartCoroutine(UntilFlag(flag, log));
  Frames(5);
  EXPECT_TRUE(log.empty());
  flag = true;
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"flag"}));
}

// With framesFirst at 0 it throws before any suspension, while StartCoroutine is still running.
Routine Throws(int framesFirst, int* alive) {
  Alive a(alive);
  for (int i = 0; i < framesFirst; ++i) co_await NextFrame{};
  throw std::runtime_error("no prefab named enemy_x");
}

Routine AwaitsThrower(int* alive) {
  Alive a(alive);
  // The child's exception comes out of this co_await and is not caught here, so it ends this
  // routine as well.
  co_await Throws(1, alive);
  co_await NextFrame{};  // never reached
}

// A fault inside one routine (a bad prefab met on the first spawn) is logged
// and ends that routine alone; the frame, the other routines and the game go on.
TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndStoppedAndTheRestRunsOn) {
  struct Case {
    const char* label;
    std::function<Routine(int*)> make;
  };
  const Case cases[] = {
      {"in its first step", [](int* n) { return Throws(0, n); }},
      {"on a later frame", [](int* n) { return Throws(2, n); }},
      {"inside a nested routine", [](int* n) { return AwaitsThrower(n); }},
  };
  for (const Case& c : cases) {
    log.clear();
    ctx.log.clear();
    int alive = 0;
    // In the first case the throw happens inside this call, which must still return normally for
    // the test to go on.
    const uint32_t bad = runner->StartCoroutine(c.make(&alive));
    // Needs five frames to finish: still running after the four below, done after the two that
    // follow.
    const uint32_t good = runner->StartCoroutine(Ticker(log, 5));
    Frames(4);
    EXPECT_FALSE(scene.routines().Running(bad)) << c.label;
    EXPECT_TRUE(scene.routines().Running(good)) << c.label;
    EXPECT_EQ(alive, 0) << c.label << ": its frames are freed";
    // Stops the test on a mismatch because the entry is indexed next. One entry is expected for
    // the nested case too, although two routines end.
    ASSERT_EQ(ctx.log.size(), 1u) << c.label;
    EXPECT_NE(ctx.log[0].find("Runner"), std::string::npos) << ctx.log[0];
    EXPECT_NE(ctx.log[0].find("no prefab named enemy_x"), std::string::npos) << ctx.log[0];
    Frames(2);
    EXPECT_EQ(log.back(), "done") << c.label;
  }
}

}  // namespace
}  // namespace df::testing
