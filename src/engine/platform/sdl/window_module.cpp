// window_module.cpp — the entry of demon-forge-window.so: hands the game its
// SDL window and sound device (see engine/platform/window_backend.h).
//
// Built into the module only, never into df_sdl: a program linking the SDL
// backend statically calls it directly.
#include <cstring>

#include "engine/media/audio.h"
#include "engine/platform/platform.h"
#include "engine/platform/window_backend.h"

extern "C" __attribute__((visibility("default"))) const df::WindowBackend* df_window_backend(int abi,
                                                                                             const char* version) {
  static const df::WindowBackend backend{df::kWindowBackendAbi, &df::CreateSdlPlatform, &df::MakeSdlAudio};
  if (abi != df::kWindowBackendAbi || !version || std::strcmp(version, DF_VERSION) != 0) return nullptr;
  return &backend;
}
