// context.cpp — construction of the per-process context.
#include "engine/context.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "engine/media/audio.h"
#include "engine/automation/registry.h"
#include "engine/platform/clipboard.h"

namespace df {

// Starts the process state with a null audio backend and a memory clipboard, so both accessors
// have an object to return before a setter replaces it. Each logged line joins the in-memory list,
// then goes to the file SetLogFile opened, or to stderr without one.
Context::Context()
    : registry_(std::make_unique<Registry>()),
      audio_(std::make_unique<NullAudio>()),
      clipboard_(std::make_unique<MemoryClipboard>()) {}
size_t Context::NextTypeSlot() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

Context::~Context() {
  if (logFile_) std::fclose(logFile_);
}

// Must not be null, since audio() dereferences it unchecked; the old backend is destroyed here,
// ending references to it.
void Context::SetAudio(std::unique_ptr<AudioBackend> a) { audio_ = std::move(a); }
void Context::SetClipboard(std::unique_ptr<Clipboard> c) { clipboard_ = std::move(c); }

void Context::Log(const std::string& line) {
  // At 1001 lines the oldest 500 go, leaving 502 after the push, so indices into the list shift.
  if (log.size() > 1000) log.erase(log.begin(), log.begin() + 500);
  log.push_back(line);
  if (logFile_) {
    std::fprintf(logFile_, "%s\n", line.c_str());
    std::fflush(logFile_);
  } else {
    std::fprintf(stderr, "[demon-forge] %s\n", line.c_str());
  }
}

bool Context::SetLogFile(const std::string& path) {
  constexpr off_t kMaxLogBytes = 1 << 20;
  struct stat st{};
  const bool large = ::stat(path.c_str(), &st) == 0 && st.st_size > kMaxLogBytes;
  // Never through a link: the data directory is the player's, the file ours.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (large ? O_TRUNC : O_APPEND), 0600);
  if (fd < 0) return false;
  std::FILE* f = ::fdopen(fd, large ? "w" : "a");
  if (!f) {
    ::close(fd);
    return false;
  }
  // Closed only once the new file is open, so a failed switch keeps the current log.
  if (logFile_) std::fclose(logFile_);
  logFile_ = f;
  return true;
}

}  // namespace df
