#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include "engine/parallel.h"

namespace df {
namespace {

// Every worker of the shared pool waiting on a gate until Release (or the end
// of the scope), so that what runs meanwhile must run on its caller.
class HeldWorkers {
 public:
  HeldWorkers() {
    std::shared_future<void> released = release_.get_future().share();
    const unsigned workers = WorkerPool::Shared().maxWorkers();
    for (unsigned w = 0; w < workers; ++w)
      WorkerPool::Shared().Post([released, this] {
        held_.fetch_add(1);
        released.wait();
      });
    while (held_.load() < workers) std::this_thread::yield();
  }
  ~HeldWorkers() { Release(); }
  void Release() {
    if (!released_) release_.set_value();
    released_ = true;
  }

 private:
  std::promise<void> release_;
  std::atomic<unsigned> held_{0};
  bool released_ = false;
};

TEST(ForEachParallel, RunsEveryJobOnceAndKeepsEachFaultAtItsIndex) {
  for (size_t count : {0u, 1u, 3u, 500u}) {
    std::vector<std::atomic<int>> runs(count);
    const auto faults = ForEachParallel(count, [&](size_t i) {
      runs[i].fetch_add(1);
      if (i % 7 == 3) throw std::runtime_error("job " + std::to_string(i));
    });
    ASSERT_EQ(faults.size(), count);
    for (size_t i = 0; i < count; ++i) {
      EXPECT_EQ(runs[i].load(), 1) << "job " << i << " of " << count;
      if (i % 7 != 3) {
        EXPECT_FALSE(faults[i]) << i;
        continue;
      }
      ASSERT_TRUE(faults[i]) << i;
      try {
        std::rethrow_exception(faults[i]);
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "job " + std::to_string(i));
      }
    }
  }
}

TEST(ForEachParallel, OneThreadRunsInOrderOnTheCaller) {
  std::vector<size_t> order;
  ForEachParallel(5, [&](size_t i) { order.push_back(i); }, 1);
  EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4}));
}

TEST(ForEachParallel, NestedInsideWorkersAndWithTheWorkersBusyEveryJobStillRuns) {
  // Every worker held up: the callers do all the work themselves.
  HeldWorkers busy;
  std::atomic<int> runs{0};
  auto faults = ForEachParallel(100, [&](size_t) { runs.fetch_add(1); });
  EXPECT_EQ(runs.load(), 100);
  busy.Release();

  // Loops inside loops, on the workers and the caller alike.
  std::vector<std::atomic<int>> cells(20 * 30);
  faults = ForEachParallel(20, [&](size_t i) {
    const auto inner = ForEachParallel(30, [&](size_t k) {
      cells[i * 30 + k].fetch_add(1);
      if (k == 29) throw std::runtime_error("inner");
    });
    if (inner[29]) std::rethrow_exception(inner[29]);
  });
  for (const auto& c : cells) EXPECT_EQ(c.load(), 1);
  for (const auto& f : faults) EXPECT_TRUE(f);
}

TEST(Pending, GivesTheResultOrTheFaultAndRunsOnTheCallerWhenNoWorkerHasBegun) {
  Pending<int> sum([] { return 6 * 7; });
  EXPECT_EQ(sum.Get(), 42);
  Pending<int> bad([]() -> int { throw std::runtime_error("bad read"); });
  EXPECT_THROW(bad.Get(), std::runtime_error);

  // With every worker held up, Get does the work itself instead of waiting.
  HeldWorkers busy;
  const std::thread::id caller = std::this_thread::get_id();
  Pending<std::thread::id> where([] { return std::this_thread::get_id(); });
  EXPECT_EQ(where.Get(), caller);
  // One never taken and never begun is dropped, not run, when it goes.
  std::atomic<bool> ran{false};
  { Pending<void> dropped([&] { ran = true; }); }
  busy.Release();
  EXPECT_FALSE(ran.load());
}

TEST(Pending, GoingAwayWaitsForWorkThatHasBegun) {
  std::atomic<bool> begun{false}, done{false};
  {
    Pending<void> slow([&] {
      begun = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      done = true;
    });
    while (!begun.load()) std::this_thread::yield();
  }
  EXPECT_TRUE(done.load());
}

TEST(WorkerPool, AForkedChildGetsAPoolOfItsOwn) {
  // The parent's workers idle in their wait queue when it forks: a child
  // that signalled that copied queue would wait for waiters it does not have.
  ForEachParallel(64, [](size_t) {});
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(20);  // a child that hangs fails the test instead of stalling it
    std::atomic<int> runs{0};
    ForEachParallel(64, [&](size_t) { runs.fetch_add(1); });
    Pending<int> answer([] { return 42; });
    ::_exit(runs.load() == 64 && answer.Get() == 42 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace df
