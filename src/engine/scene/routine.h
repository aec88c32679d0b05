// routine.h — resumable routines as C++20 coroutines.
//
// A routine is a function returning Routine that suspends with
//   co_await NextFrame{};            // resume next frame
//   co_await WaitSeconds{t};         // t seconds of game time (stops while paused)
//   co_await WaitRealSeconds{t};     // t seconds of real time
//   co_await WaitUntil{[]{...}};     // resume on the first frame the test holds
//   co_await OtherRoutine(...);      // run a nested routine to its end
// Component::StartCoroutine runs it at once up to its first suspension, like
// the engine the game was designed for, and refuses an inactive object. The owning component stops it, or the
// scene does when the owner's object is deactivated or destroyed. Stopping a
// routine from inside itself (or from a routine it awaits) is safe: its frame
// is destroyed after the current step returns. A routine that throws is
// logged and stopped; its owner and every other routine run on.
//
// Why our own: C++20 coroutines are the library; what is left is the glue to
// the scene (who owns a routine, game or real time, stop on deactivation),
// which no coroutine library (cppcoro, Boost.Asio) knows, and which is the
// part the game's behaviour depends on.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <unordered_map>
#include <vector>

namespace df {

class Component;
class Scene;
struct Time;

struct NextFrame {};
struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> test;
};

struct Routine {
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class Wait : uint8_t { None, Frame, Game, Real, Until, Child };

  struct promise_type {
    Wait wait = Wait::None;
    double until = 0;               // game or real seconds at which to resume
    std::function<bool()> test;     // for Wait::Until
    Handle child;                   // nested routine being awaited
    Handle parent;                  // routine awaiting this one
    Scene* scene = nullptr;

    Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(Handle) noexcept {}
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    // What a routine throws ends that routine alone: the scheduler logs it
    // and stops the whole chain, and the game goes on.
    std::exception_ptr error;
    void unhandled_exception() { error = std::current_exception(); }

    struct Awaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(Handle) noexcept {}
      void await_resume() noexcept {}
    };
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(WaitSeconds w);
    Awaiter await_transform(WaitRealSeconds w);
    Awaiter await_transform(WaitUntil w);
    Awaiter await_transform(Routine&& nested);
  };

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle = o.handle;
      o.handle = {};
    }
    return *this;
  }
  ~Routine() { Reset(); }
  void Reset() {
    if (handle) handle.destroy();
    handle = {};
  }
  Handle Release() {
    Handle h = handle;
    handle = {};
    return h;
  }

  Handle handle;
};

// The scene's list of running routines, stepped once a frame after Update.
class Routines {
 public:
  explicit Routines(Scene& scene) : scene_(scene) {}
  ~Routines();

  uint32_t Start(Component* owner, Routine routine);
  void Stop(uint32_t id);
  void StopAll(Component* owner);
  bool Running(uint32_t id) const;
  size_t count() const;
  void Step();

 private:
  struct Entry {
    Component* owner;
    uint32_t id;
    Routine::Handle root;
    bool stopped;
    // What the innermost frame waits for, copied when it last suspended, so
    // that a step asks most waiting routines without walking to their frames.
    Routine::Wait wait = Routine::Wait::None;
    double until = 0;                 // game or real seconds, for those waits
    Routine::Handle leaf;             // the innermost frame, for Wait::Until
    uint32_t filed = 0;               // counts fillings: a timer of an older one is stale
  };
  // A routine waiting for a time, in a heap that hands out the earliest first.
  struct Timer {
    double until;
    uint32_t id;
    uint32_t filed;
  };
  // The heaps' order: the earliest time on top.
  static bool Later(const Timer& a, const Timer& b) { return a.until > b.until; }
  struct Visit {
    uint32_t id;
    uint32_t at;  // where the entry was when filed: looked up by id only once it moved
  };
  Entry* FindEntry(uint32_t id);
  const Entry* FindEntry(uint32_t id) const;
  static bool Ready(const Entry& e, const Time& t);
  // Copies the innermost frame's wait into the entry after it suspended.
  static void NoteWait(Entry& e, Routine::Handle leaf);
  void ReportFault(uint32_t id, const std::exception_ptr& error);
  // Runs one step of the routine whose innermost frame is `leaf`; false when the whole routine ended.
  bool Resume(Entry& e);
  static Routine::Handle Leaf(Routine::Handle root);
  static void DestroyChain(Routine::Handle root);
  void Compact();
  // Puts a routine that suspended where the next step looks for it: a time
  // wait in its timer heap, anything else in the list asked every step.
  void File(Entry& e);
  // Moves the ids of the timers due at `now` from the heap to `out`.
  void TakeDue(std::vector<Timer>& heap, double now, std::vector<Visit>& out);
  void DropStaleTimers();
  // The routine that filed `t`, when that filing is still its latest; else null.
  const Entry* Current(const Timer& t) const;

  Scene& scene_;
  std::vector<Entry> entries_;                            // sorted by id
  // Ids of the routines every step asks (a frame, a test, a nested start),
  // sorted; the ones waiting for game or real time sit in the heaps and are
  // asked only once due. A step visits both in id order, as a walk over
  // every routine would.
  std::vector<Visit> polled_;
  std::vector<Visit> due_;  // the step's visits, kept for its capacity
  std::vector<Timer> gameTimers_, realTimers_;
  std::unordered_map<const Component*, uint32_t> perOwner_;  // entries per owner, stopped ones included
  uint32_t nextId_ = 1;
  int stepping_ = 0;
  bool anyStopped_ = false;  // an entry may be marked stopped and not yet compacted away
};

}  // namespace df
