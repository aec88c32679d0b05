// limiter.cpp — see limiter.h. The gain for a block is known before any of its
// samples is written (the block's own peak), so no sample passes the ceiling;
// only the recovery is gradual, which is what keeps it from pumping audibly.
#include "engine/media/limiter.h"

#include <algorithm>
#include <cmath>

namespace df {

namespace {
constexpr double kFull = 2147483647.0;
}

PeakLimiter::PeakLimiter(int sampleRate)
    : releasePerFrame_(1.f / (kReleaseSeconds * static_cast<float>(std::max(sampleRate, 1)))) {}

void PeakLimiter::Process(int32_t* samples, size_t count, int channels) {
  if (!samples || count == 0) return;
  const size_t ch = static_cast<size_t>(std::max(channels, 1));
  int64_t peak = 0;
  for (size_t i = 0; i < count; ++i) peak = std::max<int64_t>(peak, std::llabs(static_cast<int64_t>(samples[i])));
  const double level = static_cast<double>(peak) * kMixHeadroom / kFull;  // of full scale, before the gain
  const float limit = level > kCeiling ? static_cast<float>(kCeiling / level) : 1.f;
  gain_ = std::min(gain_, limit);
  for (size_t f = 0; f < count; f += ch) {
    for (size_t c = 0; c < ch && f + c < count; ++c) {
      const double v = static_cast<double>(samples[f + c]) * kMixHeadroom * gain_;
      samples[f + c] = static_cast<int32_t>(std::clamp(v, -kFull, kFull));
    }
    gain_ = std::min(limit, gain_ + releasePerFrame_);
  }
}

}  // namespace df
