// parallel.h — independent jobs of a loader spread over several threads.
//
// The start reads a few hundred small content files, each parsed on its own,
// so they share out over the cores. Faults are kept by index rather than
// thrown where they happen: the caller walks them in its own order and
// reports the first bad file of its listing, whichever thread met it first.
//
// Every phase runs on one set of worker threads, made when first needed and
// kept for the process: a thread made per phase costs a stack, and its first
// allocations make a malloc arena that then grows a page at a time, each
// growth an mprotect under the process's memory lock, which stalls the page
// faults of every other thread, the main one among them. A kept worker grows
// its arena once, in a few large steps, when it starts.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace df {

// Threads that run posted tasks, in the order posted. A task may post
// others; nothing waits on a task that has not started (ForEachParallel and
// Pending run work themselves instead), so a busy pool is slower, never stuck.
class WorkerPool {
 public:
  static constexpr unsigned kMaxWorkers = 8;
  // The process's pool: up to min(kMaxWorkers, cores - 1) workers. A child
  // made by fork has none of its parent's threads, and their lock and wait
  // queue may be caught mid-use: it makes a pool of its own and leaves the
  // copied one alone. Never destroyed: its workers end with the process.
  static WorkerPool& Shared() {
    static std::mutex making;
    static std::atomic<WorkerPool*> pool{nullptr};
    static std::atomic<pid_t> owner{0};
    const pid_t me = ::getpid();
    WorkerPool* p = pool.load(std::memory_order_acquire);
    if (p && owner.load(std::memory_order_acquire) == me) return *p;
    if (p) new (&making) std::mutex();  // the parent's, perhaps held by a thread the child has not
    std::lock_guard<std::mutex> lock(making);
    p = pool.load(std::memory_order_acquire);
    if (!p || owner.load(std::memory_order_acquire) != me) {
      p = new WorkerPool(std::max(1u, std::min(kMaxWorkers, std::thread::hardware_concurrency() - 1)));
      owner.store(me, std::memory_order_release);
      pool.store(p, std::memory_order_release);
    }
    return *p;
  }

  explicit WorkerPool(unsigned maxWorkers) : max_(std::max(1u, maxWorkers)) {}
  ~WorkerPool() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  unsigned maxWorkers() const { return max_; }

  // False when the task could not be queued (no worker could be made): the
  // caller then does the work itself.
  bool Post(std::function<void()> task) {
    std::unique_lock<std::mutex> lock(m_);
    tasks_.push_back(std::move(task));
    // A worker for every task waiting, as far as there may be workers.
    if (tasks_.size() <= idle_ || threads_.size() >= max_) {
      lock.unlock();
      wake_.notify_one();
      return true;
    }
    try {
      threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      if (!threads_.empty()) return true;  // the ones running take it
      tasks_.pop_back();
      return false;
    }
    return true;
  }

 private:
  void Work() {
    GrowArena();
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      ++idle_;
      wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
      --idle_;
      if (tasks_.empty()) return;  // stopping
      std::function<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();  // tasks catch their own faults
      task = nullptr;
      lock.lock();
    }
  }
  // The thread's first allocations make its arena; taking a couple of MiB
  // in steps just under the size malloc would map on its own grows it in a
  // few calls. Freed at once: the arena keeps the room, the pages go back.
  static void GrowArena() {
    constexpr size_t kStep = 120 * 1024, kSteps = 20;  // bytes; 2.3 MiB in all
    void* blocks[kSteps];
    for (void*& b : blocks) b = ::operator new(kStep, std::nothrow);
    for (void* b : blocks) ::operator delete(b);
  }

  const unsigned max_;
  std::mutex m_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;
  bool stop_ = false;
};

// Calls job(i) for every i in [0, count), on up to maxThreads threads (the
// caller's among them, the others the pool's), and returns once all have
// run. A job that throws leaves its exception at its index of the result and
// the others still run; an index that did not throw holds a null pointer.
// The caller takes jobs until none is left, so a pool busy elsewhere only
// means fewer hands.
template <class Job>
std::vector<std::exception_ptr> ForEachParallel(size_t count, const Job& job, unsigned maxThreads = 8) {
  std::vector<std::exception_ptr> faults(count);
  // Helpers may start after the caller is done: what they touch first lives
  // as long as they do, and a helper that finds no job left touches nothing else.
  struct Shared {
    std::atomic<size_t> next{0};
    std::atomic<unsigned> inside{0};  // helpers that may still run a job
    std::mutex m;
    std::condition_variable left;
  };
  const auto shared = std::make_shared<Shared>();
  const Job* jobs = &job;
  std::vector<std::exception_ptr>* kept = &faults;
  // Taking an index acquires and releases: the caller's last take, which finds
  // none left, then sees the count of every helper that took one before it.
  auto work = [count, jobs, kept](Shared& s) {
    for (size_t i = s.next.fetch_add(1, std::memory_order_acq_rel); i < count;
         i = s.next.fetch_add(1, std::memory_order_acq_rel)) {
      try {
        (*jobs)(i);
      } catch (...) {
        (*kept)[i] = std::current_exception();
      }
    }
  };
  WorkerPool& pool = WorkerPool::Shared();
  const size_t helpers =
      count ? std::min<size_t>({count, std::max(1u, maxThreads), pool.maxWorkers() + 1}) - 1 : 0;
  for (size_t t = 0; t < helpers; ++t) {
    const bool posted = pool.Post([shared, work] {
      shared->inside.fetch_add(1);
      work(*shared);
      if (shared->inside.fetch_sub(1) == 1) {
        std::lock_guard<std::mutex> lock(shared->m);
        shared->left.notify_all();
      }
    });
    if (!posted) break;  // out of threads: fewer hands, same work
  }
  work(*shared);
  std::unique_lock<std::mutex> lock(shared->m);
  shared->left.wait(lock, [&] { return shared->inside.load() == 0; });
  return faults;
}

// Work begun on the pool for a result wanted later. Get hands it back (or
// throws what it threw), running it on the caller when no worker has begun
// it yet, so nobody waits for a task still in the queue. Destroying a
// Pending waits for a task that has begun (the work may refer to what its
// owner holds) and drops one that has not.
template <class T>
class Pending {
 public:
  Pending() = default;
  template <class Work>
  explicit Pending(Work work) : s_(std::make_shared<State>(std::move(work))) {
    s_->result = s_->task.get_future();
    if (!WorkerPool::Shared().Post([s = s_] { s->Run(); })) s_->Run();
  }
  Pending(Pending&&) noexcept = default;
  Pending& operator=(Pending&& o) noexcept {
    if (this != &o) {
      Settle();
      s_ = std::move(o.s_);
    }
    return *this;
  }
  ~Pending() { Settle(); }

  bool valid() const { return s_ != nullptr; }
  T Get() {
    std::shared_ptr<State> s = std::move(s_);
    s->Run();
    return s->result.get();
  }
  // Waits for the work to be done, running it here if need be.
  void Wait() {
    if (!s_) return;
    s_->Run();
    s_->result.wait();
  }

 private:
  struct State {
    template <class Work>
    explicit State(Work work) : task(std::move(work)) {}
    // The first caller runs the task; others find it begun.
    bool Run() {
      if (begun.exchange(true)) return false;
      task();
      return true;
    }
    std::packaged_task<T()> task;
    std::future<T> result;
    std::atomic<bool> begun{false};
  };
  void Settle() {
    if (!s_) return;
    if (s_->begun.exchange(true)) s_->result.wait();  // begun elsewhere: wait for it
    s_.reset();
  }
  std::shared_ptr<State> s_;
};

// A folder read ahead on a worker, for a loader that takes it later where it
// always loaded it. Start begins reading for `key` (one at a time: a second
// Start waits for the first and replaces it); Take hands back what that read
// gave, or throws what it met, when asked for the same key, and otherwise
// reads in place, so a start that reads ahead and one that does not see the
// same results and the same faults.
template <class Key, class T>
class Prefetched {
 public:
  template <class Read>
  void Start(Key key, Read read) {
    pending_.Wait();
    key_ = std::move(key);
    pending_ = Pending<T>(std::move(read));
  }
  template <class Read>
  T Take(const Key& key, Read read) {
    if (pending_.valid() && key_ == key) return pending_.Get();
    return read();
  }

 private:
  Key key_{};
  Pending<T> pending_;
};

// Jobs numbered from 0, opened once their number is known and then taken one
// at a time by whichever threads help: a worker that began the work and a
// thread that would otherwise wait for it alike, so that waiting becomes
// working. A job's fault is kept by its number, so the caller can still take
// the first in order whoever ran it.
class SharedJobs {
 public:
  // From now on Help runs jobs [0, count); before, it does nothing.
  void Open(size_t count) {
    count_ = count;
    faults_.assign(count, nullptr);
    open_.store(true, std::memory_order_release);
  }
  // Runs jobs not yet taken until none is left.
  template <class Job>
  void Help(Job&& job) {
    if (!open_.load(std::memory_order_acquire)) return;
    for (size_t i = next_.fetch_add(1, std::memory_order_acq_rel); i < count_;
         i = next_.fetch_add(1, std::memory_order_acq_rel)) {
      try {
        job(i);
      } catch (...) {
        faults_[i] = std::current_exception();
      }
      std::lock_guard<std::mutex> lock(m_);
      if (++done_ == count_) allDone_.notify_all();
    }
  }
  // Waits until every opened job is done, by whichever thread.
  void WaitAll() {
    std::unique_lock<std::mutex> lock(m_);
    allDone_.wait(lock, [this] { return done_ == count_; });
  }
  size_t size() const { return count_; }
  // By job number; read once WaitAll has returned.
  std::vector<std::exception_ptr>& faults() { return faults_; }

 private:
  std::atomic<bool> open_{false};
  size_t count_ = 0;             // set before open_, never changed after
  std::atomic<size_t> next_{0};  // the next job to take
  std::vector<std::exception_ptr> faults_;
  std::mutex m_;
  std::condition_variable allDone_;
  size_t done_ = 0;  // jobs done (under m_)
};

}  // namespace df
