// whole_file.cpp — a temporary file, written, flushed if asked, renamed.
#include "engine/store/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace df {

// Writes the text to a temporary sibling of the target and renames it into place as the last step
// that can fail the call. The process id and a counter in the temporary name keep concurrent
// writers apart, and it shares the target's folder because rename cannot cross file systems. After
// a failure the temporary is unlinked and why, if given, receives the errno text.
bool WriteFileWhole(const std::string& path, std::string_view text, Durability durability, std::string* why) {
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path target(path);
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const std::filesystem::path tmp =
      dir / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
  auto fail = [&](const std::string& what) {
    if (why) *why = what + ": " + std::strerror(errno);
    return false;
  };
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return fail("cannot write " + tmp.string());
  size_t done = 0;
  bool ok = true;
  while (ok && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += size_t(n);
  }
  // Syncing before the rename keeps a crash from leaving the final name on data that never reached
  // the disk.
  if (ok && durability == Durability::Flushed) ok = ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) {
    const int saved = errno;
    ::unlink(tmp.c_str());
    // unlink may change errno, which fail reads.
    errno = saved;
    return fail("cannot write " + path);
  }
  if (durability == Durability::Flushed) {
    const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
      ::fsync(d);
      ::close(d);
    }
  }
  return true;
}

}  // namespace df
