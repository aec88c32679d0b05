// window_module.h — finds and opens the window module (demon-forge-window.so).
#pragma once

#include <string>

#include "engine/platform/window_backend.h"

namespace df {

// Opens the module once and returns its table; later calls return the same.
// Looks only in the running program's own folder, then in the folder the
// program was built in: never on a path from the environment, the working
// directory or the command line. Null and a one-line `error` (the loader's
// own words) when it is missing, fails to load or belongs to another build.
const WindowBackend* LoadWindowBackend(std::string& error);

}  // namespace df
