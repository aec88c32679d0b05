// sdl_audio.cpp — the SDL audio backend: our mixer (engine/media/mixer.h)
// on SDL's audio callback.
//
// Voice 0 is kept for music; voices 1..16 play effects, a new effect taking
// the oldest one when all are busy. Clips are converted once from mono float
// to the device's own format and kept in buffers owned here: the mixer plays
// them in place without copying.
//
// Clips are rendered when needed, not before the first frame: a worker thread
// renders every registered clip in turn (the music first once it is asked
// for, and the music starts when it is ready); an effect asked for before the
// worker reached it is rendered on the spot. The float samples are dropped as
// soon as the device's copy exists. A clip with a fingerprint (its
// description's) is kept in the media cache after it is rendered, and a later
// run maps it from there instead: its pages are read in only as it plays, so
// neither the rendering nor the memory of the whole music is paid at start.
// Once kept, even the run that rendered it plays it from there.
//
// The device is opened with 32-bit stereo samples at 44.1 kHz (SDL converts
// for the hardware when it differs) and every clip is stored at
// 1/kMixHeadroom of full scale, so overlapping effects add up without
// clipping; a peak limiter after the mix brings the sum to the device's level
// (engine/media/limiter.h).
//
// Opening the device can fail (no sound card, a bad SDL_AUDIODRIVER); the game
// then plays muted through the recording null backend, never stops.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "engine/media/audio.h"
#include "engine/media/limiter.h"
#include "engine/media/media_cache.h"
#include "engine/media/mixer.h"

namespace df {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kEffectChannels = 16;
constexpr int kMusicGroup = 0;
constexpr int kEffectGroup = 1;
constexpr int kDeviceChannels = 2;
constexpr Uint16 kDeviceFormat = AUDIO_S32SYS;

// What the audio thread reads. Lives as long as the program: the device may
// be left open at exit, and its thread mixes until then.
struct Device {
  SDL_AudioDeviceID id = 0;
  Mixer mixer{kDeviceChannels, 1 + kEffectChannels, 2};
  PeakLimiter limiter;
};
Device& Dev() {
  static Device device;
  return device;
}
void MixCallback(void*, Uint8* stream, int len) {
  auto* out = reinterpret_cast<int32_t*>(stream);
  const size_t samples = static_cast<size_t>(len) / sizeof(int32_t);
  Dev().mixer.Mix(out, samples / kDeviceChannels);
  Dev().limiter.Process(out, samples, kDeviceChannels);
}
// The audio thread mixes under this lock: voices change only while it is held.
class DeviceLock {
 public:
  DeviceLock() { SDL_LockAudioDevice(Dev().id); }
  ~DeviceLock() { SDL_UnlockAudioDevice(Dev().id); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
};

struct Clip {
  std::vector<Uint8> bytes;  // device format; the mixer reads it in place
  std::unique_ptr<MediaCache::Mapping> mapped;  // or these, kept from an earlier run
  const int32_t* samples = nullptr;  // in one of the two; null: silent
  size_t frames = 0;
  void Point(const Uint8* data, size_t size) {
    samples = size >= sizeof(int32_t) * kDeviceChannels ? reinterpret_cast<const int32_t*>(data) : nullptr;
    frames = samples ? size / (sizeof(int32_t) * kDeviceChannels) : 0;
  }
};

// What the main thread and the worker share; the worker keeps it alive after
// the backend is gone, so that ending the game never waits for a render.
struct ClipTable {
  std::mutex m;
  std::condition_variable cv;
  struct Entry {
    std::function<std::vector<float>()> make;  // empty once taken
    std::string fingerprint;                   // what the media cache knows it by; empty: not kept
    std::unique_ptr<Clip> clip;                // set when rendered (samples may be null: silent)
  };
  std::map<std::string, Entry> entries;
  std::deque<std::string> order;  // registration order, what the worker walks
  std::string first;              // asked for: the worker's next
  std::string music;              // music waiting for its clip
  bool musicLoop = true;
  bool stop = false;
  int freq = 0;
  Uint16 format = 0;
  int channels = 0;
  // Mono float to the device's format, built once by the backend before any
  // render: SDL picks its converters on the first build, and two threads
  // building at once can find none (the clip then came out silent and was
  // never kept). Each conversion works on a copy; null: no conversion exists.
  std::optional<SDL_AudioCVT> cvt;
  MediaCache cache;  // rendered clips kept between runs
};

std::optional<SDL_AudioCVT> BuildConversion(int freq, Uint16 format, int channels) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, freq, format, static_cast<Uint8>(channels), freq) < 0) {
    std::fprintf(stderr, "audio: %s; clips play as silence\n", SDL_GetError());
    return std::nullopt;
  }
  return cvt;
}

std::unique_ptr<Clip> Convert(const std::vector<float>& samples, const std::optional<SDL_AudioCVT>& conversion,
                              Uint16 format) {
  auto clip = std::make_unique<Clip>();
  if (samples.empty() || !conversion) return clip;
  SDL_AudioCVT cvt = *conversion;
  cvt.len = static_cast<int>(samples.size() * sizeof(float));
  clip->bytes.resize(static_cast<size_t>(cvt.len) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  float* f = reinterpret_cast<float*>(clip->bytes.data());
  // The 32-bit mix keeps headroom (limiter.h); any other device format plays clips as they are.
  const float scale = format == AUDIO_S32SYS ? 1.f / kMixHeadroom : 1.f;
  for (size_t i = 0; i < samples.size(); ++i)
    f[i] = std::isnan(samples[i]) ? 0.f : std::clamp(samples[i], -1.f, 1.f) * scale;
  cvt.buf = clip->bytes.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    clip->bytes.clear();
    return clip;
  }
  clip->bytes.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  clip->bytes.shrink_to_fit();
  clip->Point(clip->bytes.data(), clip->bytes.size());
  return clip;
}

std::vector<float> Render(const std::function<std::vector<float>()>& make) {
  try {
    return make();
  } catch (...) {
    return {};  // a clip that cannot be rendered plays as silence
  }
}

// The clip in the device's format: mapped from the media cache when an
// earlier run kept it, else rendered, converted and kept for the next run.
std::unique_ptr<Clip> Make(const std::function<std::vector<float>()>& make, const std::string& fingerprint,
                           const MediaCache& cache, const std::optional<SDL_AudioCVT>& conversion, int freq,
                           Uint16 format, int channels) {
  const bool keep = !fingerprint.empty() && cache.enabled();
  MediaCache::Key key{};
  if (keep) {
    key = MediaCache::KeyMaker("clip").Text(fingerprint).Value(freq).Value(format).Value(channels)
              .Value(kMixHeadroom).Finish();
    const size_t frame = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    if (auto m = cache.Map("clip", key, MediaCache::Residence::AsTouched); m && frame && m->size() % frame == 0) {
      auto clip = std::make_unique<Clip>();
      clip->Point(m->data(), m->size());
      clip->mapped = std::move(m);
      return clip;
    }
  }
  std::unique_ptr<Clip> clip = Convert(Render(make), conversion, format);
  // A clip that failed to render or convert is not kept: the next run tries again.
  if (keep && clip->samples && cache.Write("clip", key, clip->bytes.data(), clip->bytes.size())) {
    // Kept: from now on it plays from the cache's pages, as in a later run,
    // and the first session does not hold every clip on the heap.
    if (auto m = cache.Map("clip", key, MediaCache::Residence::AsTouched); m && m->size() == clip->bytes.size()) {
      auto mapped = std::make_unique<Clip>();
      mapped->Point(m->data(), m->size());
      mapped->mapped = std::move(m);
      return mapped;
    }
  }
  return clip;
}

void Work(std::shared_ptr<ClipTable> t) {
  std::unique_lock lock(t->m);
  for (;;) {
    t->cv.wait(lock, [&] { return t->stop || !t->order.empty() || !t->first.empty(); });
    if (t->stop) return;
    std::string name;
    if (!t->first.empty()) name = std::exchange(t->first, {});
    else {
      name = t->order.front();
      t->order.pop_front();
    }
    auto it = t->entries.find(name);
    if (it == t->entries.end() || !it->second.make) continue;
    auto make = std::move(it->second.make);
    it->second.make = nullptr;
    const std::string fingerprint = it->second.fingerprint;
    const int freq = t->freq, channels = t->channels;
    const Uint16 format = t->format;
    lock.unlock();
    std::unique_ptr<Clip> clip = Make(make, fingerprint, t->cache, t->cvt, freq, format, channels);
    lock.lock();
    if (t->stop) return;
    it = t->entries.find(name);
    if (it == t->entries.end()) continue;
    it->second.clip = std::move(clip);
    if (t->music == name) {
      t->music.clear();
      if (const Clip* c = it->second.clip.get(); c->samples) {
        DeviceLock device;
        Dev().mixer.Play(kMusicChannel, c->samples, c->frames, t->musicLoop, 1.f);
      }
    }
    t->cv.notify_all();
  }
}

class SdlAudio final : public AudioBackend {
 public:
  SdlAudio(int freq, Uint16 format, int channels) : t_(std::make_shared<ClipTable>()) {
    t_->freq = freq;
    t_->format = format;
    t_->channels = channels;
    t_->cvt = BuildConversion(freq, format, channels);
    DeviceLock device;
    Dev().mixer.StopAll();
    Dev().mixer.SetGroup(kMusicChannel, kMusicGroup);  // an effect never takes the music's voice
    for (int ch = 1; ch <= kEffectChannels; ++ch) Dev().mixer.SetGroup(ch, kEffectGroup);
    Dev().mixer.SetGroupVolume(kMusicGroup, 1.f);
    Dev().mixer.SetGroupVolume(kEffectGroup, 1.f);
  }
  ~SdlAudio() override {
    {
      std::lock_guard lock(t_->m);
      t_->stop = true;
      t_->music.clear();
    }
    t_->cv.notify_all();
    // A render under way finishes on its own and frees what it made.
    if (worker_.joinable()) worker_.detach();
    {
      DeviceLock device;
      Dev().mixer.StopAll();  // after this no voice reads a clip's buffer
    }
    {
      std::lock_guard lock(t_->m);
      t_->entries.clear();
    }
    SDL_CloseAudioDevice(Dev().id);
    Dev().id = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void RegisterClip(const std::string& name, const std::vector<float>& samples) override {
    std::unique_ptr<Clip> clip = Convert(samples, t_->cvt, t_->format);
    std::lock_guard lock(t_->m);
    Replace(name);
    t_->entries[name].clip = std::move(clip);
  }
  void RegisterClipSource(const std::string& name, std::function<std::vector<float>()> make) override {
    RegisterClipSource(name, std::move(make), std::string());
  }
  void RegisterClipSource(const std::string& name, std::function<std::vector<float>()> make,
                          const std::string& fingerprint) override {
    {
      std::lock_guard lock(t_->m);
      Replace(name);
      t_->entries[name].make = std::move(make);
      t_->entries[name].fingerprint = fingerprint;
      t_->order.push_back(name);
      if (!worker_.joinable()) worker_ = std::thread(Work, t_);
    }
    t_->cv.notify_all();
  }
  void PlayMusic(const std::string& clip, bool loop) override;
  void StopMusic() override {
    std::lock_guard lock(t_->m);
    t_->music.clear();
    DeviceLock device;
    Dev().mixer.Stop(kMusicChannel);
  }
  void SetMusicVolume(float volume) override {
    musicVolume_ = Clamp01(volume);
    DeviceLock device;
    Dev().mixer.SetGroupVolume(kMusicGroup, musicVolume_);
  }
  void PlayEffect(const std::string& clip, float volume) override;
  void StopEffects() override {
    DeviceLock device;
    Dev().mixer.StopGroup(kEffectGroup);
  }
  int sampleRate() const override { return t_->freq; }
  bool muted() const override { return false; }

 private:
  static float Clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }
  // Drops a clip of that name; a channel may still be reading its buffer. Lock held.
  void Replace(const std::string& name) {
    auto it = t_->entries.find(name);
    if (it == t_->entries.end()) return;
    if (it->second.clip && it->second.clip->samples) {
      DeviceLock device;
      Dev().mixer.StopClip(it->second.clip->samples);
    }
    t_->entries.erase(it);
  }
  // The clip, rendered here and now unless the worker has it or is on it
  // (then waits for it). Null for an unknown name. Lock held.
  const Clip* Ready(std::unique_lock<std::mutex>& lock, const std::string& name) {
    auto it = t_->entries.find(name);
    if (it == t_->entries.end()) return nullptr;
    if (!it->second.clip && it->second.make) {
      auto make = std::move(it->second.make);
      it->second.make = nullptr;
      const std::string fingerprint = it->second.fingerprint;
      lock.unlock();
      std::unique_ptr<Clip> clip = Make(make, fingerprint, t_->cache, t_->cvt, t_->freq, t_->format, t_->channels);
      lock.lock();
      it = t_->entries.find(name);
      if (it == t_->entries.end()) return nullptr;
      it->second.clip = std::move(clip);
      t_->cv.notify_all();
    }
    t_->cv.wait(lock, [&] {
      it = t_->entries.find(name);
      return it == t_->entries.end() || it->second.clip;
    });
    return it == t_->entries.end() ? nullptr : it->second.clip.get();
  }

  std::shared_ptr<ClipTable> t_;
  std::thread worker_;
  float musicVolume_ = 1.f;
};

void SdlAudio::PlayMusic(const std::string& name, bool loop) {
  std::unique_lock lock(t_->m);
  {
    DeviceLock device;
    Dev().mixer.Stop(kMusicChannel);
  }
  t_->music.clear();
  auto it = t_->entries.find(name);
  if (it == t_->entries.end()) return;
  if (!it->second.clip) {
    // Still to render: the worker takes it next and starts it when done.
    t_->music = name;
    t_->musicLoop = loop;
    if (it->second.make) t_->first = name;
    lock.unlock();
    t_->cv.notify_all();
    return;
  }
  if (const Clip* c = it->second.clip.get(); c->samples) {
    DeviceLock device;
    Dev().mixer.Play(kMusicChannel, c->samples, c->frames, loop, 1.f);
  }
}

void SdlAudio::PlayEffect(const std::string& name, float volume) {
  const float v = Clamp01(volume);
  if (v < 0.5f / 128.f) return;  // inaudible: not worth a voice
  std::unique_lock lock(t_->m);
  const Clip* c = Ready(lock, name);
  if (!c || !c->samples) return;
  DeviceLock device;
  const int ch = Dev().mixer.FreeVoice(kEffectGroup);
  if (ch >= 0) Dev().mixer.Play(ch, c->samples, c->frames, false, v);
}

}  // namespace

std::unique_ptr<AudioBackend> MakeSdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "audio: %s; playing muted\n", SDL_GetError());
    return std::make_unique<NullAudio>();
  }
  Device& d = Dev();
  if (d.id) {  // one left open by an earlier backend: this one takes over
    SDL_CloseAudioDevice(d.id);
    d.id = 0;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = kDeviceFormat;
  want.channels = kDeviceChannels;
  want.samples = 1024;
  want.callback = MixCallback;
  SDL_AudioSpec have{};
  // Opened paused: nothing mixes before the backend is set up.
  d.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (d.id == 0) {
    std::fprintf(stderr, "audio: %s; playing muted\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<NullAudio>();
  }
  d.limiter = PeakLimiter(have.freq);
  auto audio = std::make_unique<SdlAudio>(have.freq, have.format, have.channels);
  SDL_PauseAudioDevice(d.id, 0);
  return audio;
}

}  // namespace df
