// synth.h — the sound synthesiser: clip descriptions and their rendering.
//
// The game ships no recorded audio. Each clip is a small JSON description
// (assets/sound/FORMAT.md) of oscillator layers, parsed into a SoundDesc and
// rendered to mono float samples at load. Music uses a note-sequence form that
// the parser expands into ordinary layers laid on a loop of fixed length.
//
// Layout: the description types, the parser and renderer, then SoundLibrary,
// which loads a directory of descriptions and caches what it has rendered.
//
// Why our own: Debian's synthesis libraries are instruments for music software
// (FluidSynth wants SoundFont banks, which are recorded samples we do not
// ship; csound and STK are whole languages or toolkits). The game needs a few
// oscillators, envelopes, noise and a note sequencer, rendered offline into
// clips, which is a few hundred lines and keeps every sound a readable file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/parallel.h"

namespace df {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };
enum class Sweep { Linear, Exponential };  // how frequencies and cutoffs travel start→end
enum class FilterType { LowPass, HighPass, BandPass };  // band-pass: biquad only

struct Envelope {
  double attack = 0.005;  // seconds, 0 → full level at once
  double decay = 0.0;     // seconds, from full level down to sustain
  double sustain = 1.0;   // level 0..1 held until the release
  double release = 0.05;  // seconds, ending exactly at the layer's end
  bool exponential = false;  // decay and release fall off like a struck string
};

struct Modulation {  // vibrato (pitch) or tremolo (level)
  double rate = 5.0;   // Hz
  double depth = 0.0;  // vibrato: semitones; tremolo: 0..1 of the level
};

struct Filter {
  FilterType type = FilterType::LowPass;
  int order = 2;           // 1 = one-pole, 2 = biquad
  double cutoff = 1000.0;  // Hz at the layer's start
  double cutoffEnd = 1000.0;  // Hz at the layer's end
  double q = 0.7071;       // biquad resonance (band-pass: narrower as it grows)
};

struct FmSpec {
  double ratio = 1.0;     // modulator frequency ÷ carrier frequency
  double index = 1.0;     // modulation index at the start (radians of phase)
  double indexEnd = 1.0;  // … and at the end
};

struct SynthLayer {
  Waveform wave = Waveform::Sine;
  double start = 0.0;     // seconds from the clip's start
  double duration = 0.1;  // seconds
  double freq = 440.0;    // Hz at the start (noise: sample-and-hold rate, 0 = white)
  double freqEnd = 440.0; // Hz at the end
  Sweep sweep = Sweep::Exponential;
  double curve = 1.0;     // sweep progress = t^curve (>1 lingers at the start)
  double duty = 0.5;      // square: fraction of the period spent high
  std::vector<double> chord;  // further oscillators at these multiples of freq, one envelope and filter
  double gain = 1.0;      // linear
  Envelope env;
  std::optional<Modulation> vibrato;
  std::optional<Modulation> tremolo;
  std::optional<Filter> filter;
  std::optional<FmSpec> fm;
  uint32_t seed = 1;      // noise source; fixed so a clip renders the same every run
};

struct SoundDesc {
  std::vector<SynthLayer> layers;
  double gain = 1.0;       // master gain after mixing
  double normalise = 0.0;  // > 0: scale the mix so its peak is this before the master gain
  double loop = 0.0;       // music: loop length in seconds; tails wrap to the start
  double length = 0.0;     // seconds rendered (the loop, or the end of the last layer)
  bool isMusic() const { return loop > 0.0; }
};

// Throws ContentError("file: field[index]: what") on anything malformed.
SoundDesc ParseSoundDesc(const nlohmann::json& j, const std::string& fileForErrors);

// Mono samples, every one in [-1, 1]. Same description and rate → same samples.
std::vector<float> Synthesise(const SoundDesc& desc, int sampleRate);

// Every description of a directory, by file stem ("click" for click.json).
class SoundLibrary {
 public:
  // Reads every *.json of dir; throws ContentError naming the first bad file.
  // errorPrefix is put before file names in errors ("sound/" → "sound/click.json").
  void LoadDirectory(const std::string& dir, const std::string& errorPrefix = "sound/");
  // Starts reading `dir` on a worker thread; the next LoadDirectory of the
  // same folder and prefix takes what it read, or throws what it met, as a
  // reading of its own would have.
  void Prefetch(const std::string& dir, const std::string& errorPrefix = "sound/");
  // What LoadDirectory adds; throws as it does.
  static std::map<std::string, SoundDesc> ReadDirectory(const std::string& dir, const std::string& errorPrefix);
  void Add(const std::string& name, SoundDesc desc);
  const SoundDesc* Find(const std::string& name) const;
  std::vector<std::string> Names() const;  // sorted
  // Renders on first use and keeps the samples; nullptr for an unknown name.
  const std::vector<float>* Samples(const std::string& name, int sampleRate);

 private:
  std::map<std::string, SoundDesc> descs_;
  std::map<std::pair<std::string, int>, std::vector<float>> cache_;
  Prefetched<std::pair<std::string, std::string>, std::map<std::string, SoundDesc>> prefetch_;  // by folder, prefix
};

}  // namespace df
