// sdl_audio.cpp — the SDL_mixer audio backend.
//
// Channel 0 is kept for music; channels 1..16 play effects, a new effect
// taking the oldest one when all are busy. Clips are converted once, at
// registration, from mono float to the device's own format and kept in
// buffers owned here: SDL_mixer plays them in place without copying.
//
// Opening the device can fail (no sound card, a bad SDL_AUDIODRIVER); the game
// then plays muted through the recording null backend, never stops.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "engine/media/audio.h"

namespace df {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kEffectChannels = 16;
constexpr int kEffectGroup = 1;

class SdlAudio final : public AudioBackend {
 public:
  SdlAudio(int freq, Uint16 format, int channels) : freq_(freq), format_(format), channels_(channels) {
    Mix_AllocateChannels(1 + kEffectChannels);
    Mix_ReserveChannels(1);  // Mix_PlayChannel(-1, …) never takes the music channel
    Mix_GroupChannels(1, kEffectChannels, kEffectGroup);
  }
  ~SdlAudio() override {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    for (auto& [name, c] : clips_) Mix_FreeChunk(c.chunk);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void RegisterClip(const std::string& name, const std::vector<float>& samples) override;
  void PlayMusic(const std::string& clip, bool loop) override;
  void StopMusic() override { Mix_HaltChannel(kMusicChannel); }
  void SetMusicVolume(float volume) override {
    musicVolume_ = Clamp01(volume);
    Mix_Volume(kMusicChannel, ToMix(musicVolume_));
  }
  void PlayEffect(const std::string& clip, float volume) override;
  void StopEffects() override { Mix_HaltGroup(kEffectGroup); }
  int sampleRate() const override { return freq_; }
  bool muted() const override { return false; }

 private:
  struct Clip {
    std::vector<Uint8> bytes;  // device format; SDL_mixer reads it in place
    Mix_Chunk* chunk = nullptr;
  };
  static int ToMix(float v) { return static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME)); }
  static float Clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }
  const Clip* Find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
  }

  int freq_;
  Uint16 format_;
  int channels_;
  float musicVolume_ = 1.f;
  std::map<std::string, Clip> clips_;
};

void SdlAudio::RegisterClip(const std::string& name, const std::vector<float>& samples) {
  if (auto it = clips_.find(name); it != clips_.end()) {
    // A channel may still be reading the old buffer.
    for (int ch = 0; ch <= kEffectChannels; ++ch)
      if (Mix_GetChunk(ch) == it->second.chunk) Mix_HaltChannel(ch);
    Mix_FreeChunk(it->second.chunk);
    clips_.erase(it);
  }
  if (samples.empty()) return;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, freq_, format_, static_cast<Uint8>(channels_), freq_) < 0) return;
  Clip clip;
  cvt.len = static_cast<int>(samples.size() * sizeof(float));
  clip.bytes.resize(static_cast<size_t>(cvt.len) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  float* f = reinterpret_cast<float*>(clip.bytes.data());
  for (size_t i = 0; i < samples.size(); ++i) f[i] = std::isnan(samples[i]) ? 0.f : std::clamp(samples[i], -1.f, 1.f);
  cvt.buf = clip.bytes.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return;
  clip.bytes.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  clip.chunk = Mix_QuickLoad_RAW(clip.bytes.data(), static_cast<Uint32>(clip.bytes.size()));
  if (!clip.chunk) return;
  clips_.emplace(name, std::move(clip));  // moving the vector keeps its buffer where the chunk points
}

void SdlAudio::PlayMusic(const std::string& name, bool loop) {
  Mix_HaltChannel(kMusicChannel);
  const Clip* c = Find(name);
  if (!c) return;
  Mix_Volume(kMusicChannel, ToMix(musicVolume_));
  Mix_PlayChannel(kMusicChannel, c->chunk, loop ? -1 : 0);
}

void SdlAudio::PlayEffect(const std::string& name, float volume) {
  const Clip* c = Find(name);
  const int v = ToMix(volume);
  if (!c || v == 0) return;
  int ch = Mix_GroupAvailable(kEffectGroup);
  if (ch < 0) ch = Mix_GroupOldest(kEffectGroup);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  Mix_Volume(ch, v);  // set before it starts, so no sample plays at the last effect's volume
  Mix_PlayChannel(ch, c->chunk, 0);
}

}  // namespace

std::unique_ptr<AudioBackend> MakeSdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "audio: %s; playing muted\n", SDL_GetError());
    return std::make_unique<NullAudio>();
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::fprintf(stderr, "audio: %s; playing muted\n", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<NullAudio>();
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&freq, &format, &channels) == 0 || freq <= 0) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::fprintf(stderr, "audio: the device gave no format; playing muted\n");
    return std::make_unique<NullAudio>();
  }
  return std::make_unique<SdlAudio>(freq, format, channels);
}

}  // namespace df
