// limiter.h — headroom and a peak limiter for the mixed sound.
//
// Overlapping effects (a burst of merges) add up past full scale, and a plain
// 16-bit mix clips them into a harsh buzz. So every clip is kept at
// 1/kMixHeadroom of full scale in a 32-bit mix, where even every channel at
// its loudest at once cannot overflow, and the limiter brings the sum back to
// the device's level: unchanged while it stays under the ceiling, turned down
// at once when a block would pass it, and back up smoothly afterwards.
#pragma once

#include <cstddef>
#include <cstdint>

namespace df {

// Clips are stored at this fraction of full scale; more than the mixer's
// 17 channels, so their sum never wraps or clamps.
constexpr float kMixHeadroom = 32.f;

class PeakLimiter {
 public:
  static constexpr float kCeiling = 0.89f;         // of full scale, about -1 dB
  static constexpr float kReleaseSeconds = 0.25f;  // from full reduction back to unity

  explicit PeakLimiter(int sampleRate = 44100);
  // In place: `count` interleaved 32-bit samples mixed at 1/kMixHeadroom of
  // full scale in, device-level samples out, none past the ceiling.
  void Process(int32_t* samples, size_t count, int channels);
  float gain() const { return gain_; }

 private:
  float gain_ = 1.f;
  float releasePerFrame_;
};

}  // namespace df
