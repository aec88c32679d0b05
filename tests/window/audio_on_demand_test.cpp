// audio_on_demand_test.cpp — clips registered as render functions: each is
// rendered once, whether the worker or a first effect gets to it, music asked
// for before its clip exists starts when it is ready, and closing the backend
// while a render is under way neither waits for it nor crashes.
#include <gtest/gtest.h>

#include <atomic>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/media/audio.h"

namespace df {
namespace {

std::vector<float> Tone(int rate, float seconds) {
  std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(static_cast<float>(i) * 0.06f);
  return s;
}

TEST(SdlAudioOnDemand, EachClipIsRenderedOnceAndPlays) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto counts = std::make_shared<std::array<std::atomic<int>, 3>>();
  {
    auto audio = MakeSdlAudio();
    ASSERT_FALSE(audio->muted());
    const int rate = audio->sampleRate();
    for (int i = 0; i < 3; ++i)
      audio->RegisterClipSource("clip" + std::to_string(i), [counts, i, rate] {
        ++(*counts)[static_cast<size_t>(i)];
        return Tone(rate, 0.2f);
      });
    audio->PlayMusic("clip2", true);  // the worker takes it first and starts it
    for (int k = 0; k < 20; ++k) audio->PlayEffect("clip1", 1.f);  // rendered here unless the worker has it
    audio->PlayEffect("clip0", 1.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (auto& c : *counts) EXPECT_EQ(c.load(), 1);
  }
  // A render still running when the backend closes: closing does not wait for
  // it (the render is held until the backend is gone), and it ends on its own.
  struct Gate {
    std::atomic<bool> started{false}, release{false}, finished{false};
  };
  auto gate = std::make_shared<Gate>();
  {
    auto audio = MakeSdlAudio();
    audio->RegisterClipSource("slow", [gate] {
      gate->started = true;
      while (!gate->release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      gate->finished = true;
      return std::vector<float>(100, 0.f);
    });
    audio->PlayMusic("slow", true);
    while (!gate->started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(gate->finished);
  gate->release = true;
  while (!gate->finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace
}  // namespace df
