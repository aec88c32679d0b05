// mixer.cpp — see mixer.h. The output is summed in 64 bits a chunk at a
// time and saturated once at the end, so the order of the voices never
// changes the result.
#include "engine/media/mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace df {

// Plays clips by keeping, for each voice, a pointer into samples the caller owns and a frame
// position that moves on only in Mix. A null sample pointer is the one mark of an idle voice, so
// stopping just clears it and volume and group stay for the next clip. The control methods ignore
// a voice or group out of range. FreeVoice picks a voice but does not reserve it; Play then takes
// it over.
Mixer::Mixer(int channels, int voices, int groups)
    : channels_(std::clamp(channels, 1, 8)),
      voices_(static_cast<size_t>(std::max(voices, 0))),
      groupVolume_(static_cast<size_t>(std::max(groups, 1)), 1.f) {}

// NaN needs its own test because std::clamp would hand it back unchanged and it would reach the
// gain in Mix.
float Mixer::Clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

void Mixer::Play(int voice, const int32_t* samples, size_t frames, bool loop, float volume) {
  if (voice < 0 || static_cast<size_t>(voice) >= voices_.size()) return;
  Voice& v = voices_[static_cast<size_t>(voice)];
  // A clip of no frames leaves the voice idle: if looped, it would give Mix runs of length 0 and
  // its inner loop would never end.
  v.samples = frames > 0 ? samples : nullptr;
  v.frames = frames;
  v.at = 0;
  v.loop = loop;
  v.volume = Clamp01(volume);
  v.started = ++plays_;
}

void Mixer::Stop(int voice) {
  if (voice >= 0 && static_cast<size_t>(voice) < voices_.size()) voices_[static_cast<size_t>(voice)].samples = nullptr;
}

void Mixer::StopGroup(int group) {
  for (Voice& v : voices_)
    if (v.group == group) v.samples = nullptr;
}

void Mixer::StopAll() {
  for (Voice& v : voices_) v.samples = nullptr;
}

void Mixer::StopClip(const int32_t* samples) {
  if (!samples) return;
  for (Voice& v : voices_)
    if (v.samples == samples) v.samples = nullptr;
}

void Mixer::SetVolume(int voice, float volume) {
  if (voice >= 0 && static_cast<size_t>(voice) < voices_.size())
    voices_[static_cast<size_t>(voice)].volume = Clamp01(volume);
}

// The range check here is what lets Mix index groupVolume_ by a voice's group unchecked.
void Mixer::SetGroup(int voice, int group) {
  if (voice >= 0 && static_cast<size_t>(voice) < voices_.size() && group >= 0 &&
      static_cast<size_t>(group) < groupVolume_.size())
    voices_[static_cast<size_t>(voice)].group = group;
}

void Mixer::SetGroupVolume(int group, float volume) {
  if (group >= 0 && static_cast<size_t>(group) < groupVolume_.size())
    groupVolume_[static_cast<size_t>(group)] = Clamp01(volume);
}

float Mixer::volume(int voice) const {
  return voice >= 0 && static_cast<size_t>(voice) < voices_.size() ? voices_[static_cast<size_t>(voice)].volume : 0.f;
}

bool Mixer::Playing(int voice) const {
  return voice >= 0 && static_cast<size_t>(voice) < voices_.size() && voices_[static_cast<size_t>(voice)].samples;
}

int Mixer::FreeVoice(int group) const {
  int oldest = -1;
  for (size_t i = 0; i < voices_.size(); ++i) {
    const Voice& v = voices_[i];
    if (v.group != group) continue;
    if (!v.samples) return static_cast<int>(i);
    // The lowest start number is the oldest: with 5, 3 and 9 playing, the second voice is given.
    if (oldest < 0 || v.started < voices_[static_cast<size_t>(oldest)].started) oldest = static_cast<int>(i);
  }
  return oldest;
}

void Mixer::Mix(int32_t* out, size_t frames) {
  const size_t ch = static_cast<size_t>(channels_);
  // Rounded down to whole frames: 3 channels give 1365 frames, using 4095 of the 4096 sums.
  const size_t chunk = sum_.size() / ch;  // frames
  for (size_t done = 0; done < frames;) {
    const size_t n = std::min(chunk, frames - done);
    std::fill_n(sum_.begin(), n * ch, int64_t{0});
    for (Voice& v : voices_) {
      if (!v.samples) continue;
      const double gain = static_cast<double>(v.volume) * groupVolume_[static_cast<size_t>(v.group)];
      for (size_t f = 0; f < n && v.samples;) {
        // A looping clip of 100 frames fills a chunk of 256 in runs of 100, 100 and 56, and the
        // next chunk resumes at frame 56.
        const size_t run = std::min(n - f, v.frames - v.at);
        const int32_t* src = v.samples + v.at * ch;
        int64_t* dst = sum_.data() + f * ch;
        // At zero gain only the adding is skipped; the position still advances, so a muted voice
        // keeps its time and a clip played once still ends.
        if (gain > 0)
          for (size_t i = 0; i < run * ch; ++i) dst[i] += std::llround(static_cast<double>(src[i]) * gain);
        f += run;
        v.at += run;
        if (v.at >= v.frames) {
          if (v.loop) v.at = 0;
          else v.samples = nullptr;  // ended: the voice is free
        }
      }
    }
    constexpr int64_t kLo = std::numeric_limits<int32_t>::min(), kHi = std::numeric_limits<int32_t>::max();
    int32_t* o = out + done * ch;
    for (size_t i = 0; i < n * ch; ++i) o[i] = static_cast<int32_t>(std::clamp(sum_[i], kLo, kHi));
    done += n;
  }
}

}  // namespace df
