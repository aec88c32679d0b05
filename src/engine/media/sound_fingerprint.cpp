// sound_fingerprint.cpp — every field of a SoundDesc fed to a cache key.
#include "engine/media/sound_fingerprint.h"

#include "engine/media/media_cache.h"

namespace df {
namespace {

// A field added to the description must be added here too, or two sounds that
// differ only in it would share a cached clip.
static_assert(sizeof(SynthLayer) == 264 && sizeof(SoundDesc) == 56 && sizeof(Envelope) == 40 &&
                  sizeof(Filter) == 32 && sizeof(FmSpec) == 24 && sizeof(Modulation) == 16,
              "a sound description changed: feed the new field to SoundFingerprint");

template <class T>
void Feed(MediaCache::KeyMaker& k, const std::optional<T>& v, void (*each)(MediaCache::KeyMaker&, const T&)) {
  k.Value(v.has_value());
  if (v) each(k, *v);
}

void FeedModulation(MediaCache::KeyMaker& k, const Modulation& m) { k.Value(m.rate).Value(m.depth); }
void FeedFilter(MediaCache::KeyMaker& k, const Filter& f) {
  k.Value(static_cast<int>(f.type)).Value(f.order).Value(f.cutoff).Value(f.cutoffEnd).Value(f.q);
}
void FeedFm(MediaCache::KeyMaker& k, const FmSpec& f) { k.Value(f.ratio).Value(f.index).Value(f.indexEnd); }

}  // namespace

std::string SoundFingerprint(const SoundDesc& d) {
  MediaCache::KeyMaker k("sound");
  k.Value(d.gain).Value(d.normalise).Value(d.loop).Value(d.length).Value(static_cast<uint64_t>(d.layers.size()));
  for (const SynthLayer& l : d.layers) {
    k.Value(static_cast<int>(l.wave)).Value(l.start).Value(l.duration).Value(l.freq).Value(l.freqEnd);
    k.Value(static_cast<int>(l.sweep)).Value(l.curve).Value(l.duty).Value(static_cast<uint64_t>(l.chord.size()));
    for (double c : l.chord) k.Value(c);
    k.Value(l.gain).Value(l.env.attack).Value(l.env.decay).Value(l.env.sustain).Value(l.env.release);
    k.Value(l.env.exponential);
    Feed(k, l.vibrato, FeedModulation);
    Feed(k, l.tremolo, FeedModulation);
    Feed(k, l.filter, FeedFilter);
    Feed(k, l.fm, FeedFm);
    k.Value(l.seed);
  }
  const MediaCache::Key key = k.Finish();
  return std::string(key.begin(), key.end());
}

}  // namespace df
