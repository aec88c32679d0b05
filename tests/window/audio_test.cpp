// audio_test.cpp — the SDL audio backend on SDL's dummy and disk drivers, and
// the muted fallback when no device opens.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>

#include "engine/media/audio.h"

namespace df {
namespace {

// Sets an environment variable for one scope.
class Env {
 public:
  Env(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~Env() { had_ ? (void)setenv(name_, old_.c_str(), 1) : (void)unsetenv(name_); }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

std::vector<float> Sine(float amplitude, float seconds, int rate) {
  std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = amplitude * std::sin(2.f * std::numbers::pi_v<float> * 440.f * static_cast<float>(i) / static_cast<float>(rate));
  return s;
}

// What the disk driver wrote: 32-bit stereo, as the device is opened.
std::vector<int32_t> ReadCapture(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<int32_t> pcm;
  int32_t v;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v)) pcm.push_back(v);
  return pcm;
}
double Peak(const std::vector<int32_t>& pcm) {  // of full scale
  double peak = 0;
  for (int32_t s : pcm) peak = std::max(peak, std::abs(static_cast<double>(s)) / 2147483647.0);
  return peak;
}

TEST(SdlAudio, DummyDevicePlaysEverythingWithoutFault) {
  Env driver("SDL_AUDIODRIVER", "dummy");
  auto audio = MakeSdlAudio();
  ASSERT_FALSE(audio->muted());
  EXPECT_EQ(audio->sampleRate(), 44100);
  const auto tone = Sine(0.5f, 0.3f, audio->sampleRate());
  audio->RegisterClip("tone", tone);
  audio->RegisterClip("empty", {});
  audio->SetMusicVolume(0.4f);
  audio->PlayMusic("tone", true);
  for (int i = 0; i < 40; ++i) audio->PlayEffect("tone", 1.f);  // more than the 16 effect channels
  audio->PlayEffect("empty", 1.f);
  audio->PlayEffect("unknown", 1.f);
  audio->PlayMusic("unknown", false);
  audio->PlayMusic("tone", false);
  audio->RegisterClip("tone", Sine(0.2f, 0.1f, audio->sampleRate()));  // replaced while playing
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  audio->PlayEffect("tone", std::nanf(""));
  audio->StopMusic();
}

TEST(SdlAudio, NoDeviceMeansMuted) {
  Env driver("SDL_AUDIODRIVER", "no-such-driver");
  auto audio = MakeSdlAudio();
  EXPECT_TRUE(audio->muted());
  audio->RegisterClip("tone", {0.f, 0.5f});
  audio->PlayEffect("tone", 1.f);
  audio->PlayMusic("tone", true);
}

// The disk driver writes what the device would play: the effect comes out in
// the device's format at the volume asked for.
TEST(SdlAudio, EffectReachesTheDeviceAtItsVolume) {
  const std::string file = ::testing::TempDir() + "df_audio_capture.raw";
  std::filesystem::remove(file);
  {
    Env driver("SDL_AUDIODRIVER", "disk");
    Env out("SDL_DISKAUDIOFILE", file);
    Env delay("SDL_DISKAUDIODELAY", "0");  // write as fast as it is mixed
    auto audio = MakeSdlAudio();
    ASSERT_FALSE(audio->muted());
    audio->RegisterClip("tone", Sine(0.8f, 0.2f, audio->sampleRate()));
    audio->PlayEffect("tone", 0.5f);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const auto pcm = ReadCapture(file);
  ASSERT_GT(pcm.size(), 44100u * 2 / 10);
  EXPECT_NEAR(Peak(pcm), 0.4, 0.04);
}

// A burst of merges: many loud effects at once (all 16 effect channels and
// the music) still never reach full scale, and stay loud.
TEST(SdlAudio, ManyEffectsAtOnceNeverClip) {
  const std::string file = ::testing::TempDir() + "df_audio_burst.raw";
  std::filesystem::remove(file);
  {
    Env driver("SDL_AUDIODRIVER", "disk");
    Env out("SDL_DISKAUDIOFILE", file);
    Env delay("SDL_DISKAUDIODELAY", "0");
    auto audio = MakeSdlAudio();
    ASSERT_FALSE(audio->muted());
    audio->RegisterClip("merge", Sine(0.9f, 0.3f, audio->sampleRate()));
    audio->RegisterClip("music", Sine(0.7f, 0.5f, audio->sampleRate()));
    audio->PlayEffect("merge", 1.f);  // rendered on the spot; the rest start together
    audio->PlayMusic("music", true);
    for (int i = 0; i < 24; ++i) audio->PlayEffect("merge", 1.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  const auto pcm = ReadCapture(file);
  ASSERT_GT(pcm.size(), 44100u * 2 / 10);
  size_t atFull = 0;
  for (int32_t s : pcm) atFull += std::abs(static_cast<double>(s)) >= 0.999 * 2147483647.0;
  EXPECT_EQ(atFull, 0u) << "samples at full scale";
  EXPECT_LE(Peak(pcm), 0.9);
  EXPECT_GT(Peak(pcm), 0.8) << "the limiter turns the sum down to its ceiling, not to a whisper";
}

}  // namespace
}  // namespace df
