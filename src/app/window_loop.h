// window_loop.h — the desktop window's frame loop.
#pragma once

#include "game/game.h"

namespace df {

// Opens the window and plays until it closes; returns the process exit code.
// Without a display it says so in one line and suggests the headless mode.
int RunWindow(GameOptions options, const std::string& script = "");

}  // namespace df
