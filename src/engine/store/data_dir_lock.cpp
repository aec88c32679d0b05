// data_dir_lock.cpp — taking the data directory's lock without blocking.
#include "engine/store/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace df {

// Opens the directory and tries for an exclusive flock without waiting, after giving up any lock
// already held; the open descriptor is the lock, so fd_ is set only on success.
DataDirLock::Result DataDirLock::Acquire(const std::string& dataDir, std::string* error) {
  Release();
  const int fd = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = "cannot lock " + dataDir + ": " + std::strerror(errno);
    return Result::Unavailable;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Saved because close may overwrite errno.
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) return Result::Busy;
    if (error) *error = "cannot lock " + dataDir + ": " + std::strerror(why);
    return Result::Unavailable;
  }
  fd_ = fd;
  return Result::Locked;
}

// Closing the descriptor drops the lock; resetting fd_ makes a repeated call harmless.
void DataDirLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace df
