// window_loop.cpp — placeholder until the SDL platform lands.
#include "app/window_loop.h"

#include <cstdio>

namespace df {

int RunWindow(GameOptions) {
  std::fprintf(stderr, "error: the window is not available in this build; try --headless\n");
  return 1;
}

}  // namespace df
