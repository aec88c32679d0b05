// frame_pacer.h — how long the window loop waits between frames.
//
// The window draws at most Rate() frames a second: the game's target (60, or
// 30 with the battery saver), never above the display's refresh rate, since a
// frame the display cannot show only costs power. With vsync, presenting
// already waits for the display, and the pacer adds only what a lower target
// needs. Deadlines advance by whole frame intervals, so the rate holds on
// average instead of drifting by however long each sleep oversleeps; a frame
// that comes in late starts the count afresh rather than being followed by a
// burst of quick ones.
#pragma once

namespace df {

class FramePacer {
 public:
  // Frames a second to hold to; a rate of 0 or less means unknown (60 for the target).
  static int Rate(int targetFrameRate, int displayRate);

  // Called after a frame has been drawn, `now` in seconds of a steady clock:
  // the seconds to wait before the next frame begins (0: at once).
  double After(double now, int rate);

 private:
  double due_ = -1;  // seconds: when the next frame is due; -1 before the first
  int rate_ = 0;     // the rate due_ was counted at
};

}  // namespace df
