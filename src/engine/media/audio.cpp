// audio.cpp — the sound source component over the process's audio backend.
#include "engine/media/audio.h"

#include <algorithm>

#include "engine/context.h"

namespace df {

// Turns a source's settings into backend calls: music volume is pushed on each change, while an
// effect takes its volume once, when it starts.
void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.f, 1.f);
  if (music) ctx().audio().SetMusicVolume(volume_);
}

void AudioSource::Play() {
  playing_ = true;
  if (music) {
    ctx().audio().SetMusicVolume(volume_);
    ctx().audio().PlayMusic(clip, loop);
  } else if (!clip.empty()) {
    ctx().audio().PlayEffect(clip, volume_);
  }
}

void AudioSource::Stop() {
  playing_ = false;
  if (music) ctx().audio().StopMusic();
  else ctx().audio().StopEffects();
}

void AudioSource::PlayOneShot(const std::string& c, float scale) {
  // Clamped again because scale may exceed 1: 0.8 × 1.5 gives 1.2, sent as 1.
  ctx().audio().PlayEffect(c, std::clamp(volume_ * scale, 0.f, 1.f));
}

}  // namespace df
