// window_placement.h — the window's place and size, kept in the data
// directory between runs (window.json), so the game opens where it was left.
#pragma once

#include <string>

#include "engine/platform/platform.h"

namespace df {

// Fills the place of `o` from DIR/window.json; leaves `o` as it is when the
// file is missing or holds nonsense.
void LoadWindowPlacement(const std::string& dataDir, WindowOptions& o);
// Writes DIR/window.json whole (a temporary file renamed over it); false when it cannot.
bool SaveWindowPlacement(const std::string& dataDir, const WindowPlacement& p);

}  // namespace df
