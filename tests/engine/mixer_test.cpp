// mixer_test.cpp — the mixer behind the SDL audio device: voice and group
// volumes, looping and ending clips, voice stealing, saturation and silence.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/media/mixer.h"

namespace df {
namespace {

// Mono mixers keep the numbers readable; stereo is checked apart.
std::vector<int32_t> Mixed(Mixer& m, size_t frames, int channels = 1) {
  std::vector<int32_t> out(frames * static_cast<size_t>(channels), 12345);  // stale data must go
  m.Mix(out.data(), frames);
  return out;
}

TEST(Mixer, VoiceAndGroupVolumesMultiply) {
  Mixer m(1, 3, 2);
  m.SetGroup(1, 1);
  m.SetGroup(2, 1);
  const std::vector<int32_t> a(8, 1000), b(8, 100);
  m.Play(0, a.data(), a.size(), true, 0.5f);
  m.Play(1, b.data(), b.size(), true, 1.f);
  m.Play(2, b.data(), b.size(), true, 0.25f);
  EXPECT_EQ(Mixed(m, 2), (std::vector<int32_t>{625, 625}));  // 500 + 100 + 25
  m.SetGroupVolume(1, 0.f);
  EXPECT_EQ(Mixed(m, 2), (std::vector<int32_t>{500, 500}));
  m.SetGroupVolume(1, 1.f);
  m.SetVolume(0, 2.f);  // clamped to 1
  EXPECT_EQ(Mixed(m, 1), (std::vector<int32_t>{1125}));
  m.StopGroup(1);
  EXPECT_EQ(Mixed(m, 1), (std::vector<int32_t>{1000}));
  EXPECT_TRUE(m.Playing(0));
  EXPECT_FALSE(m.Playing(1));
}

TEST(Mixer, LoopingTrackWrapsAndAClipThatEndsFreesItsVoice) {
  Mixer m(2, 2, 1);
  const std::vector<int32_t> loop = {1, -1, 2, -2, 3, -3};  // three stereo frames
  const std::vector<int32_t> once = {10, 10, 20, 20};
  m.Play(0, loop.data(), 3, true, 1.f);
  m.Play(1, once.data(), 2, false, 1.f);
  EXPECT_EQ(Mixed(m, 4, 2), (std::vector<int32_t>{11, 9, 22, 18, 3, -3, 1, -1}));
  EXPECT_TRUE(m.Playing(0));
  EXPECT_FALSE(m.Playing(1));
  EXPECT_EQ(Mixed(m, 3, 2), (std::vector<int32_t>{2, -2, 3, -3, 1, -1}));
  // Wrapping across the mixer's own chunks of work.
  const std::vector<int32_t> longLoop(2 * 3001, 7);
  m.Play(0, longLoop.data(), 3001, true, 1.f);
  const std::vector<int32_t> out = Mixed(m, 10000, 2);
  EXPECT_EQ(std::count(out.begin(), out.end(), 7), 20000);
}

TEST(Mixer, SilenceWhenMutedOrIdle) {
  Mixer m(2, 2, 2);
  EXPECT_EQ(Mixed(m, 3, 2), std::vector<int32_t>(6, 0));
  const std::vector<int32_t> tone = {5000, 5000, -5000, -5000};
  m.SetGroup(1, 1);
  m.Play(0, tone.data(), 2, true, 0.f);  // muted voice
  m.Play(1, tone.data(), 2, true, 1.f);
  m.SetGroupVolume(1, 0.f);              // muted group
  EXPECT_EQ(Mixed(m, 5, 2), std::vector<int32_t>(10, 0));
  m.SetGroupVolume(1, 1.f);  // both kept their place while muted
  EXPECT_EQ(Mixed(m, 1, 2), (std::vector<int32_t>{-5000, -5000}));
  m.StopClip(tone.data());
  EXPECT_FALSE(m.Playing(0));
  EXPECT_FALSE(m.Playing(1));
}

TEST(Mixer, FreeVoiceIsAnIdleOneElseTheOldestOfItsGroup) {
  Mixer m(1, 4, 2);
  m.SetGroup(0, 0);
  for (int v = 1; v < 4; ++v) m.SetGroup(v, 1);
  const std::vector<int32_t> clip(100, 1);
  m.Play(0, clip.data(), clip.size(), true, 1.f);
  EXPECT_EQ(m.FreeVoice(1), 1);
  m.Play(2, clip.data(), clip.size(), false, 1.f);
  m.Play(1, clip.data(), clip.size(), false, 1.f);
  EXPECT_EQ(m.FreeVoice(1), 3);
  m.Play(3, clip.data(), clip.size(), false, 1.f);
  EXPECT_EQ(m.FreeVoice(1), 2);  // all busy: the one started first
  EXPECT_EQ(m.FreeVoice(0), 0);  // never one of another group
  Mixer none(1, 0, 1);
  EXPECT_EQ(none.FreeVoice(0), -1);
}

TEST(Mixer, SumsSaturateInsteadOfWrapping) {
  Mixer m(1, 2, 1);
  const int32_t hi = std::numeric_limits<int32_t>::max(), lo = std::numeric_limits<int32_t>::min();
  const std::vector<int32_t> up = {hi, lo}, more = {hi / 2, lo / 2};
  m.Play(0, up.data(), 2, false, 1.f);
  m.Play(1, more.data(), 2, false, 1.f);
  EXPECT_EQ(Mixed(m, 2), (std::vector<int32_t>{hi, lo}));
}

}  // namespace
}  // namespace df
