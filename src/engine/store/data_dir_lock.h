// data_dir_lock.h — one game per save: an exclusive lock on the data
// directory, held for the life of the process.
//
// Two games on one data directory would each save over the other's progress.
// The first takes an flock on the directory itself; a second finds it taken
// and leaves without touching anything. Locking the directory rather than a
// file in it writes nothing (a start refused for bad content leaves the
// directory as it was, and a read-only disk locks as well), and the kernel
// drops the lock when the process ends, however it ends.
#pragma once

#include <string>

namespace df {

class DataDirLock {
 public:
  enum class Result {
    Locked,       // this process holds the directory
    Busy,         // another process holds it
    Unavailable,  // no lock could be taken (see error); the game goes on without one
  };

  DataDirLock() = default;
  ~DataDirLock() { Release(); }
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  Result Acquire(const std::string& dataDir, std::string* error = nullptr);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;  // the locked directory
};

}  // namespace df
