// window_backend.h — what the window module (demon-forge-window.so) gives the
// game: its SDL window and its sound device, behind the engine's own
// interfaces.
//
// The game binary links no SDL at all, so a headless run never pays for
// loading SDL, SDL_ttf and the sixty libraries behind them; the window opens
// the module with dlopen when it starts (app/window_module.cpp). The module
// holds only the backend's own code: every engine function it calls resolves
// to the binary's copy, so there is one Context, one picture cache and one log.
//
// Tests and tools that link the SDL backend statically call its functions
// (CreateSdlPlatform, MakeSdlAudio) directly and need none of this.
#pragma once

#include <memory>
#include <string>

namespace df {

class AudioBackend;
class Context;
class Platform;
struct WindowOptions;

// Bumped whenever this table or a type it passes changes shape, so that a
// module left behind by another build is refused instead of called.
inline constexpr int kWindowBackendAbi = 2;

struct WindowBackend {
  int abi = kWindowBackendAbi;
  // CreateSdlPlatform: null and a one-line `error` when no window can be opened.
  std::unique_ptr<Platform> (*createPlatform)(const WindowOptions& options, Context& ctx, std::string& error) = nullptr;
  // MakeSdlAudio: a muted backend when the device fails.
  std::unique_ptr<AudioBackend> (*makeAudio)() = nullptr;
};

}  // namespace df

// The module's one export. Returns its table when `abi` and `version` are the
// ones it was built with, null otherwise.
#define DF_WINDOW_BACKEND_ENTRY "df_window_backend"
extern "C" {
using DfWindowBackendEntry = const df::WindowBackend* (*)(int abi, const char* version);
}
