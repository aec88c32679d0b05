// parallel.h — independent jobs of a loader spread over several threads.
//
// The start reads a few hundred small content files, each parsed on its own,
// so they share out over the cores. Faults are kept by index rather than
// thrown where they happen: the caller walks them in its own order and
// reports the first bad file of its listing, whichever thread met it first.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

namespace df {

// Calls job(i) for every i in [0, count), on up to maxThreads threads (the
// caller's among them), and returns once all have run. A job that throws
// leaves its exception at its index of the result and the others still run;
// an index that did not throw holds a null pointer. When no further thread
// can be started, the ones running do the rest.
template <class Job>
std::vector<std::exception_ptr> ForEachParallel(size_t count, const Job& job, unsigned maxThreads = 8) {
  std::vector<std::exception_ptr> faults(count);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next.fetch_add(1, std::memory_order_relaxed); i < count;
         i = next.fetch_add(1, std::memory_order_relaxed)) {
      try {
        job(i);
      } catch (...) {
        faults[i] = std::current_exception();
      }
    }
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t helpers = std::min<size_t>({count, cores, std::max(1u, maxThreads)}) - (count ? 1 : 0);
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (size_t t = 0; t < helpers; ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // out of threads: fewer hands, same work
    }
  }
  work();
  for (std::thread& t : threads) t.join();
  return faults;
}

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
    if (pending_.valid()) pending_.wait();
    key_ = std::move(key);
    pending_ = std::async(std::launch::async, std::move(read));
  }
  template <class Read>
  T Take(const Key& key, Read read) {
    if (pending_.valid() && key_ == key) return pending_.get();
    return read();
  }

 private:
  Key key_{};
  std::future<T> pending_;
};

}  // namespace df
