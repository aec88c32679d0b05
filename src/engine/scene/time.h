// time.h — the three clocks of a frame.
//
// Game time follows timeScale (battle, spawning, cooldowns); real time ignores
// it (production timer, play clock, typed captions); unscaledDeltaTime is the
// raw frame step (music fade). Headless runs step a fixed 1/60 s.
#pragma once

#include <cstdint>

namespace df {

struct Time {
  float timeScale = 1.f;           // 0 pauses game time, 2 is double speed
  float deltaTime = 0.f;           // seconds of game time this frame
  float unscaledDeltaTime = 0.f;   // seconds of real time this frame
  double time = 0.0;               // seconds of game time since start
  double realtimeSinceStartup = 0.0;  // seconds of real time since start
  int64_t frameCount = 0;          // frames run so far
  int targetFrameRate = 60;        // frames per second asked for
  float maximumDeltaTime = 1.f / 15.f;  // seconds; a stall never fast-forwards more

  void Advance(float realStep) {
    if (realStep > maximumDeltaTime) realStep = maximumDeltaTime;
    unscaledDeltaTime = realStep;
    deltaTime = realStep * (timeScale > 0.f ? timeScale : 0.f);  // game time never runs backwards
    time += deltaTime;
    realtimeSinceStartup += realStep;
    ++frameCount;
  }
};

}  // namespace df
