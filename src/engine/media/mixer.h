// mixer.h — the sound mixer behind the SDL audio device: a fixed set of
// voices, each playing one clip (once or looping) at its own volume times its
// group's, summed into the device's 32-bit buffer.
//
// Why our own: the game plays clips it made itself, already in the device's
// format, on 17 voices with two groups. SDL_mixer would do it, but it brings
// decoders for every music format (17 libraries, a few MB of mappings and a
// millisecond of linking at every start) that the game never uses.
//
// Not thread-safe: the audio thread calls Mix() while the device lock is
// held, so the game changes voices only under that same lock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace df {

class Mixer {
 public:
  // `channels` interleaved samples a frame, in the clips as in the output.
  Mixer(int channels, int voices, int groups);

  // Starts `frames` frames of interleaved samples on `voice` (stopping what
  // it played). The samples must stay valid until the voice stops.
  void Play(int voice, const int32_t* samples, size_t frames, bool loop, float volume);
  void Stop(int voice);
  void StopGroup(int group);
  void StopAll();
  // Stops every voice playing from `samples` (a clip about to be freed).
  void StopClip(const int32_t* samples);

  void SetVolume(int voice, float volume);       // 0..1
  void SetGroup(int voice, int group);           // every voice starts in group 0
  void SetGroupVolume(int group, float volume);  // 0..1, for every voice of the group
  float volume(int voice) const;

  bool Playing(int voice) const;
  // An idle voice of the group, else the one of the group playing longest;
  // -1 for a group without voices.
  int FreeVoice(int group) const;

  // Overwrites `frames` frames of `out` with the sum of the playing voices,
  // saturated to the 32-bit range; silence when nothing plays.
  void Mix(int32_t* out, size_t frames);

 private:
  struct Voice {
    const int32_t* samples = nullptr;  // null: idle
    size_t frames = 0;
    size_t at = 0;  // next frame
    bool loop = false;
    float volume = 1.f;
    int group = 0;
    uint64_t started = 0;  // order of Play calls
  };
  static float Clamp01(float v);

  int channels_;
  std::vector<Voice> voices_;
  std::vector<float> groupVolume_;
  uint64_t plays_ = 0;
  std::array<int64_t, 4096> sum_{};  // one chunk of the output, unsaturated
};

}  // namespace df
