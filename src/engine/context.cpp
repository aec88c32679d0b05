// context.cpp — construction of the per-process context.
#include "engine/context.h"

#include <cstdio>

#include "engine/media/audio.h"
#include "engine/automation/registry.h"
#include "engine/platform/clipboard.h"

namespace df {

Context::Context()
    : registry_(std::make_unique<Registry>()),
      audio_(std::make_unique<NullAudio>()),
      clipboard_(std::make_unique<MemoryClipboard>()) {}
Context::~Context() = default;

void Context::SetAudio(std::unique_ptr<AudioBackend> a) { audio_ = std::move(a); }
void Context::SetClipboard(std::unique_ptr<Clipboard> c) { clipboard_ = std::move(c); }

void Context::Log(const std::string& line) {
  if (log.size() > 1000) log.erase(log.begin(), log.begin() + 500);
  log.push_back(line);
  std::fprintf(stderr, "[demon-forge] %s\n", line.c_str());
}

}  // namespace df
