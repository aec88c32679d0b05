// frame_pacer.cpp — frame deadlines at a capped rate.
#include "engine/platform/frame_pacer.h"

namespace df {

int FramePacer::Rate(int targetFrameRate, int displayRate) {
  const int target = targetFrameRate > 0 ? targetFrameRate : 60;
  return displayRate > 0 && displayRate < target ? displayRate : target;
}

double FramePacer::After(double now, int rate) {
  if (rate <= 0) rate = 60;
  const double interval = 1.0 / rate;
  if (due_ < 0 || rate != rate_) {
    rate_ = rate;
    due_ = now + interval;
  } else {
    due_ += interval;
    if (due_ < now) due_ = now;  // late: the next frame at once, then the count goes on from here
  }
  return due_ - now;
}

}  // namespace df
