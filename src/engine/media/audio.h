// audio.h — the two sound sources of the game and the backend behind them.
//
// The backend plays clips by name: the SDL backend mixes synthesised samples,
// the null backend (headless, tests) only records what it was asked to do.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace df {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Mono float samples at sampleRate(); the backend keeps its own copy.
  virtual void RegisterClip(const std::string& name, const std::vector<float>& samples) = 0;
  // A clip made on demand: a backend that plays may call make() later, from
  // another thread, once (so it must own what it reads); this one makes it now.
  virtual void RegisterClipSource(const std::string& name, std::function<std::vector<float>()> make) {
    RegisterClip(name, make());
  }
  // The same, for a clip that `fingerprint` tells apart from every other (the
  // description it is made from): a backend may keep what make() gave it
  // between runs and take it from there next time instead of calling make().
  virtual void RegisterClipSource(const std::string& name, std::function<std::vector<float>()> make,
                                  const std::string& fingerprint) {
    (void)fingerprint;
    RegisterClipSource(name, std::move(make));
  }
  virtual void PlayMusic(const std::string& clip, bool loop) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;                      // 0..1
  virtual void PlayEffect(const std::string& clip, float volume) = 0;  // 0..1, already scaled
  // Cuts every effect still sounding (the effect source's Stop).
  virtual void StopEffects() {}
  virtual int sampleRate() const { return 44100; }
  virtual bool muted() const { return true; }
};

// Records every request; what headless runs and tests use.
class NullAudio : public AudioBackend {
 public:
  struct Call {
    std::string what;  // "music", "stop", "volume", "effect", "stopfx"
    std::string clip;
    float volume = 0;
  };
  void RegisterClip(const std::string& name, const std::vector<float>&) override { clips.push_back(name); }
  void PlayMusic(const std::string& clip, bool) override { calls.push_back({"music", clip, musicVolume}); }
  void StopMusic() override { calls.push_back({"stop", "", 0}); }
  void SetMusicVolume(float v) override { musicVolume = v; }
  void PlayEffect(const std::string& clip, float v) override {
    if (calls.size() > 4096) calls.erase(calls.begin(), calls.begin() + 2048);
    calls.push_back({"effect", clip, v});
  }
  void StopEffects() override { calls.push_back({"stopfx", "", 0}); }
  std::vector<std::string> clips;
  std::vector<Call> calls;
  float musicVolume = 1.f;
};

std::unique_ptr<AudioBackend> MakeSdlAudio();  // null-like muted backend if the device fails

// A sound source component: one for music, one for effects.
class AudioSource : public Component {
 public:
  bool music = false;     // the music source streams its clip; the other plays one-shots
  std::string clip;
  bool loop = true;
  std::string_view TypeName() const override { return "AudioSource"; }

  float volume() const { return volume_; }
  void SetVolume(float v);
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Plays `clip` once at volume() × scale, overlapping anything playing.
  void PlayOneShot(const std::string& clip, float scale = 1.f);

 private:
  float volume_ = 1.f;
  bool playing_ = false;
};

}  // namespace df
