// ui_statics.h — per-process state the option panel keeps static.
#pragma once

namespace df {

struct UiStatics {
  bool doubleSpeed = false;  // double speed is on (time scale 2 when not paused)
};

}  // namespace df
