// frame_pacer_test.cpp — the window's frame pacing on a clock advanced by hand.
#include "engine/platform/frame_pacer.h"

#include <gtest/gtest.h>

namespace df {
namespace {

TEST(FramePacer, RateIsTheTargetCappedByTheDisplay) {
  struct Case {
    int target, display, rate;
  } cases[] = {
      {60, 144, 60}, {60, 50, 50}, {30, 60, 30}, {60, 0, 60}, {0, 0, 60}, {-5, 75, 60}, {30, 24, 24},
  };
  for (const Case& c : cases) EXPECT_EQ(FramePacer::Rate(c.target, c.display), c.rate) << c.target << " " << c.display;
}

// Frames that take 5 ms, the loop sleeping what the pacer says (a sleep
// oversleeping by 0.7 ms): `rate` frames begin in every second, without drift.
int FramesInTenSeconds(int rate, double oversleep) {
  FramePacer pacer;
  double now = 0;
  int frames = 0;
  while (now < 10.0) {
    ++frames;
    now += 0.005;  // the frame's own work
    const double wait = pacer.After(now, rate);
    EXPECT_GE(wait, 0.0);
    now += wait > 0 ? wait + oversleep : 0;
  }
  return frames;
}

TEST(FramePacer, HoldsTheRateOnAverageWhateverTheSleepsOversleep) {
  EXPECT_NEAR(FramesInTenSeconds(30, 0.0), 300, 1);
  EXPECT_NEAR(FramesInTenSeconds(60, 0.0), 600, 1);
  // Oversleeping delays one frame, not the count: the next wait is shorter.
  EXPECT_NEAR(FramesInTenSeconds(30, 0.0007), 300, 1);
}

TEST(FramePacer, ALateFrameIsNotMadeUpWithABurst) {
  FramePacer pacer;
  EXPECT_NEAR(pacer.After(0.0, 30), 1.0 / 30, 1e-9);
  EXPECT_EQ(pacer.After(0.5, 30), 0.0);  // a stall: go on at once
  // and then a whole interval, not a string of zero waits to catch up
  EXPECT_NEAR(pacer.After(0.505, 30), 1.0 / 30 - 0.005, 1e-9);
  // A new rate (the battery saver switched) counts from the frame it came in.
  EXPECT_NEAR(pacer.After(0.54, 60), 1.0 / 60, 1e-9);
}

}  // namespace
}  // namespace df
