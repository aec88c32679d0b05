// synth.cpp — parsing and rendering of synthesised clips.
//
// Layout: field readers that throw ContentError with the field's path; the
// layer and sequence parsers (the sequence form expands into plain layers);
// the renderer (control values every few samples, oscillators, filters,
// mix, limiter); SoundLibrary.
#include "engine/media/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <initializer_list>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/content_error.h"
#include "engine/parallel.h"
#include "engine/scene/json_reader.h"

namespace df {

namespace {

using json = nlohmann::json;

// Caps the duration, start and repeat interval a layer may ask for, and the length of a sequence's
// loop, so the buffer Synthesise allocates stays bounded: at 44100 Hz, 120 s is 5,292,000 floats.
constexpr double kMaxSeconds = 120.0;  // no clip, music included, is longer: bounds allocation
constexpr int kMaxLayers = 20000;      // expanded layers of one description
constexpr double kMaxWork = 3600.0;    // seconds of oscillator output, all layers together
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// ---- field readers ---------------------------------------------------------

struct Ctx {
  // Held by reference, so the string passed to ParseSoundDesc has to outlive the whole parse.
  const std::string& file;
  // Throws every time. Being noreturn, it lets parsers such as ParseWave and ParseSweep end on a
  // Fail call without a return value after it.
  [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
    throw ContentError(file, field, what);
  }
};

// Builds the dotted field paths shown in errors: "layers[2]" and "freq" give "layers[2].freq". At
// the top level the path is empty and the key stands alone, with no leading dot.
std::string Join(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

// Stream formatting drops trailing zeros, so 120.0 reads "120" in a message, where std::to_string
// would give "120.000000". It keeps six significant digits, which suits messages but not storing a
// value.
std::string Fmt(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

void CheckObject(const Ctx& c, const json& j, const std::string& path) {
  if (!j.is_object()) c.Fail(path, "must be an object");
}

// Unknown keys are errors: a misspelt "relase" would otherwise be silently ignored.
void CheckKeys(const Ctx& c, const json& j, const std::string& path,
               std::initializer_list<const char*> allowed) {
  // The check comes first because the loop below asks the iterator for keys, which nlohmann::json
  // allows on objects alone.
  CheckObject(c, j, path);
  for (auto it = j.begin(); it != j.end(); ++it) {
    // A "comment" key is accepted in any object that is checked here, with any value, so content
    // authors can annotate their files.
    if (it.key() == "comment") continue;
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) c.Fail(Join(path, it.key()), "unknown field");
  }
}

// Both bounds are inclusive. The error quotes the range and the value found, so a new caller gets
// a full message just by passing its limits.
double Number(const Ctx& c, const json& v, const std::string& field, double lo, double hi) {
  if (!v.is_number()) c.Fail(field, "must be a number");
  double x = v.get<double>();
  if (!std::isfinite(x) || x < lo || x > hi)
    c.Fail(field, "must be between " + Fmt(lo) + " and " + Fmt(hi) + ", got " + Fmt(x));
  return x;
}

// A missing key gives def as it stands, without a range check, so a default may lie outside
// lo..hi. A key that is present has to be a number in range; a JSON null is an error, not a
// request for the default.
double Num(const Ctx& c, const json& j, const std::string& path, const char* key, double def,
           double lo, double hi) {
  auto it = j.find(key);
  if (it == j.end()) return def;
  return Number(c, *it, Join(path, key), lo, hi);
}

double RequiredNum(const Ctx& c, const json& j, const std::string& path, const char* key,
                   double lo, double hi) {
  // Tested before Num is called, so the 0 handed to Num as a default is never returned.
  if (!j.contains(key)) c.Fail(Join(path, key), "is required");
  return Num(c, j, path, key, 0, lo, hi);
}

// A value that may travel: either one number, or [start, end].
std::pair<double, double> Range(const Ctx& c, const json& j, const std::string& path,
                                const char* key, std::pair<double, double> def, double lo,
                                double hi) {
  auto it = j.find(key);
  if (it == j.end()) return def;
  std::string field = Join(path, key);
  if (it->is_array()) {
    if (it->size() != 2) c.Fail(field, "must be a number or [start, end]");
    // Each end is checked on its own and the order is free, so [800, 200] is a valid downward
    // sweep. The index in the field name tells the author which end is wrong.
    return {Number(c, (*it)[0], field + "[0]", lo, hi), Number(c, (*it)[1], field + "[1]", lo, hi)};
  }
  double v = Number(c, *it, field, lo, hi);
  return {v, v};
}

std::string Text(const Ctx& c, const json& j, const std::string& path, const char* key,
                 const std::string& def) {
  auto it = j.find(key);
  if (it == j.end()) return def;
  if (!it->is_string()) c.Fail(Join(path, key), "must be a string");
  return it->get<std::string>();
}

// ---- layers ----------------------------------------------------------------

Waveform ParseWave(const Ctx& c, const json& j, const std::string& path) {
  // Tested apart from Text, whose empty default would otherwise be reported as an unknown waveform
  // instead of a missing field.
  if (!j.contains("wave")) c.Fail(Join(path, "wave"), "is required");
  std::string w = Text(c, j, path, "wave", "");
  if (w == "sine") return Waveform::Sine;
  if (w == "square") return Waveform::Square;
  if (w == "saw") return Waveform::Saw;
  if (w == "triangle") return Waveform::Triangle;
  if (w == "noise") return Waveform::Noise;
  c.Fail(Join(path, "wave"), "unknown waveform \"" + w + "\" (sine, square, saw, triangle, noise)");
}

Sweep ParseSweep(const Ctx& c, const json& j, const std::string& path) {
  std::string s = Text(c, j, path, "sweep", "exp");
  if (s == "exp") return Sweep::Exponential;
  if (s == "linear") return Sweep::Linear;
  c.Fail(Join(path, "sweep"), "must be \"exp\" or \"linear\"");
}

// Without an "envelope" object the struct's own defaults apply, and each field left out of the
// object keeps its default too. Whether the three times fit the layer is not decided here:
// CheckEnvelopeFits does that for plain layers, and ParseSequence sizes its notes around the
// envelope.
Envelope ParseEnvelope(const Ctx& c, const json& j, const std::string& path) {
  Envelope e;
  auto it = j.find("envelope");
  if (it == j.end()) return e;
  std::string p = Join(path, "envelope");
  CheckKeys(c, *it, p, {"attack", "decay", "sustain", "release", "curve"});
  e.attack = Num(c, *it, p, "attack", e.attack, 0, kMaxSeconds);
  e.decay = Num(c, *it, p, "decay", e.decay, 0, kMaxSeconds);
  e.sustain = Num(c, *it, p, "sustain", e.sustain, 0, 1);
  e.release = Num(c, *it, p, "release", e.release, 0, kMaxSeconds);
  std::string curve = Text(c, *it, p, "curve", "linear");
  if (curve != "linear" && curve != "exp") c.Fail(Join(p, "curve"), "must be \"linear\" or \"exp\"");
  e.exponential = curve == "exp";
  return e;
}

// An empty optional means no modulation, which ControlAt then skips. Once the object is there,
// both rate and depth are required. The caller sets the depth limit because the unit differs:
// semitones for vibrato, a fraction of the level for tremolo.
std::optional<Modulation> ParseModulation(const Ctx& c, const json& j, const std::string& path,
                                          const char* key, double maxDepth) {
  auto it = j.find(key);
  if (it == j.end()) return std::nullopt;
  std::string p = Join(path, key);
  CheckKeys(c, *it, p, {"rate", "depth"});
  Modulation m;
  m.rate = RequiredNum(c, *it, p, "rate", 0, 100);
  m.depth = RequiredNum(c, *it, p, "depth", 0, maxDepth);
  return m;
}

std::optional<Filter> ParseFilter(const Ctx& c, const json& j, const std::string& path) {
  auto it = j.find("filter");
  if (it == j.end()) return std::nullopt;
  std::string p = Join(path, "filter");
  CheckKeys(c, *it, p, {"type", "order", "cutoff", "q"});
  Filter f;
  std::string type = Text(c, *it, p, "type", "lowpass");
  if (type == "lowpass") f.type = FilterType::LowPass;
  else if (type == "highpass") f.type = FilterType::HighPass;
  else if (type == "bandpass") f.type = FilterType::BandPass;
  else c.Fail(Join(p, "type"), "must be \"lowpass\", \"highpass\" or \"bandpass\"");
  double order = Num(c, *it, p, "order", 2, 1, 2);
  // The range check lets 1.5 through, so the order is compared as a double before the cast, which
  // would turn it into 1.
  if (order != 1 && order != 2) c.Fail(Join(p, "order"), "must be 1 or 2");
  // OnePole::Run tells low-pass from everything else and treats the rest as high-pass, so a
  // first-order band-pass has to be refused before it gets there.
  if (order == 1 && f.type == FilterType::BandPass) c.Fail(Join(p, "order"), "a band-pass needs order 2");
  f.order = static_cast<int>(order);
  if (!it->contains("cutoff")) c.Fail(Join(p, "cutoff"), "is required");
  // The {0, 0} default lies outside the range but cannot be returned, because the line above has
  // already insisted on the key.
  std::tie(f.cutoff, f.cutoffEnd) = Range(c, *it, p, "cutoff", {0, 0}, 10, 22000);
  f.q = Num(c, *it, p, "q", f.q, 0.1, 20);
  return f;
}

std::optional<FmSpec> ParseFm(const Ctx& c, const json& j, const std::string& path) {
  auto it = j.find("fm");
  if (it == j.end()) return std::nullopt;
  std::string p = Join(path, "fm");
  CheckKeys(c, *it, p, {"ratio", "index"});
  FmSpec f;
  f.ratio = RequiredNum(c, *it, p, "ratio", 0.01, 32);
  if (!it->contains("index")) c.Fail(Join(p, "index"), "is required");
  std::tie(f.index, f.indexEnd) = Range(c, *it, p, "index", {0, 0}, 0, 50);
  return f;
}

// Fields shared by a layer and an instrument template (everything but timing and pitch).
void ParseVoicing(const Ctx& c, const json& j, const std::string& path, SynthLayer& l) {
  l.wave = ParseWave(c, j, path);
  l.sweep = ParseSweep(c, j, path);
  l.curve = Num(c, j, path, "curve", 1, 0.05, 20);
  l.duty = Num(c, j, path, "duty", 0.5, 0.01, 0.99);
  l.gain = Num(c, j, path, "gain", 1, 0, 4);
  l.env = ParseEnvelope(c, j, path);
  l.vibrato = ParseModulation(c, j, path, "vibrato", 12);
  l.tremolo = ParseModulation(c, j, path, "tremolo", 1);
  l.filter = ParseFilter(c, j, path);
  l.fm = ParseFm(c, j, path);
  // 4294967295 is the largest uint32_t and a double holds it exactly, so the range check also
  // keeps the cast defined. A fractional seed loses its fraction.
  l.seed = static_cast<uint32_t>(Num(c, j, path, "seed", 1, 0, 4294967295.0));
}

// Keeps the release from starting before attack and decay are over, which EnvelopeAt relies on.
// The 1e-9 absorbs binary rounding: 0.1 + 0.2 comes out slightly above 0.3 and must still fit a
// duration of 0.3.
void CheckEnvelopeFits(const Ctx& c, const SynthLayer& l, const std::string& path) {
  double total = l.env.attack + l.env.decay + l.env.release;
  if (total > l.duration + 1e-9)
    c.Fail(Join(path, "envelope"), "attack + decay + release (" + Fmt(total) +
                                       " s) is longer than the duration (" + Fmt(l.duration) + " s)");
}

// Parses and checks one plain layer, then appends one copy per repeat to out, so the renderer
// needs no notion of repeats. One entry can add up to 64 layers, which is why ParseSoundDesc
// counts the expanded list.
void ParseLayer(const Ctx& c, const json& j, const std::string& path, std::vector<SynthLayer>& out) {
  CheckKeys(c, j, path,
            {"wave", "start", "duration", "freq", "sweep", "curve", "duty", "chord", "gain",
             "envelope", "vibrato", "tremolo", "filter", "fm", "seed", "repeat"});
  SynthLayer l;
  ParseVoicing(c, j, path, l);
  l.start = Num(c, j, path, "start", 0, 0, kMaxSeconds);
  l.duration = RequiredNum(c, j, path, "duration", 0.001, kMaxSeconds);
  if (l.wave == Waveform::Noise) {
    std::tie(l.freq, l.freqEnd) = Range(c, j, path, "freq", {0, 0}, 0, 22000);
    // Oscillate picks white or held noise from the sign of the frequency at each sample. Demanding
    // that both ends be zero or both non-zero keeps a sweep from switching kind halfway.
    if ((l.freq == 0) != (l.freqEnd == 0))
      c.Fail(Join(path, "freq"), "noise is either white (0) or held at a rate, not both");
  } else {
    if (!j.contains("freq")) c.Fail(Join(path, "freq"), "is required");
    std::tie(l.freq, l.freqEnd) = Range(c, j, path, "freq", {0, 0}, 1, 20000);
  }
  if (auto it = j.find("chord"); it != j.end()) {
    std::string p = Join(path, "chord");
    if (l.wave == Waveform::Noise) c.Fail(p, "noise has no pitch to make a chord of");
    if (!it->is_array() || it->empty() || it->size() > 16) c.Fail(p, "must be a list of 1 to 16 ratios");
    for (size_t i = 0; i < it->size(); ++i) {
      // The ratios come on top of the layer's own pitch, which Voice adds as ratio 1. A freq of
      // 440 with chord [1.25, 1.5] sounds 440, 550 and 660 Hz; listing 1 as well would double the
      // root.
      l.chord.push_back(Number(c, (*it)[i], p + "[" + std::to_string(i) + "]", 0.01, 32));
      if (std::max(l.freq, l.freqEnd) * l.chord.back() > 20000) c.Fail(p, "goes above 20000 Hz");
    }
  }
  CheckEnvelopeFits(c, l, path);

  // A repeat lays copies further on: echoes, coin jingles, crackles.
  int count = 1;
  double interval = 0, decay = 1, pitch = 1;
  if (auto it = j.find("repeat"); it != j.end()) {
    std::string p = Join(path, "repeat");
    CheckKeys(c, *it, p, {"count", "interval", "gain", "pitch"});
    // The count includes the original, so 1 means no extra copy.
    double n = RequiredNum(c, *it, p, "count", 1, 64);
    if (n != std::floor(n)) c.Fail(Join(p, "count"), "must be a whole number");
    count = static_cast<int>(n);
    interval = RequiredNum(c, *it, p, "interval", 0, kMaxSeconds);
    decay = Num(c, *it, p, "gain", 1, 0, 2);
    pitch = Num(c, *it, p, "pitch", 1, 0.1, 10);
  }
  for (int i = 0; i < count; ++i) {
    SynthLayer r = l;
    r.start = l.start + interval * i;
    // Gain and pitch compound from copy to copy while the start moves evenly. With count 3,
    // interval 0.1 and gain 0.5, a layer at 0 s with gain 1 gives copies at 0, 0.1 and 0.2 s with
    // gains 1, 0.5 and 0.25.
    r.gain = l.gain * std::pow(decay, i);
    r.freq = l.freq * std::pow(pitch, i);
    r.freqEnd = l.freqEnd * std::pow(pitch, i);
    // Each copy gets its own seed, so repeated noise does not play the same samples again. The sum
    // wraps modulo 2^32, which is well defined for unsigned values.
    r.seed = l.seed + 7919u * static_cast<uint32_t>(i);
    double top = std::max(r.freq, r.freqEnd);
    // The search starts from the layer's own pitch, since chord ratios may all be below 1 and the
    // root sounds as well.
    for (double ratio : r.chord) top = std::max(top, std::max(r.freq, r.freqEnd) * ratio);
    if (top > 20000) c.Fail(Join(path, "repeat"), "copy " + std::to_string(i) + " goes above 20000 Hz");
    if (r.start + r.duration > kMaxSeconds)
      c.Fail(path, "ends after " + Fmt(kMaxSeconds) + " s");
    out.push_back(r);
  }
}

// ---- sequence (music) ------------------------------------------------------

struct Instrument {
  SynthLayer voicing;     // timing and pitch filled per note
  double ratio = 1;       // of the note's frequency, at the note's start
  double ratioEnd = 1;    // … and at its end
};

// Accepts a single layer object or a list of them; with a list, every note of the instrument
// produces one SynthLayer per entry. The lambda keeps both forms under the same checks and differs
// just in the error path.
std::vector<Instrument> ParseInstrument(const Ctx& c, const json& j, const std::string& path) {
  std::vector<Instrument> out;
  auto one = [&](const json& t, const std::string& p) {
    CheckKeys(c, t, p,
              {"wave", "ratio", "detune", "sweep", "curve", "duty", "gain", "envelope", "vibrato",
               "tremolo", "filter", "fm", "seed"});
    Instrument ins;
    ParseVoicing(c, t, p, ins.voicing);
    std::tie(ins.ratio, ins.ratioEnd) = Range(c, t, p, "ratio", {1, 1}, 0.01, 32);
    double cents = Num(c, t, p, "detune", 0, -1200, 1200);
    // Detune is in cents, 1200 to the octave, and scales both ends alike so that a glide keeps its
    // interval. A detune of 1200 turns ratio 1 into 2.
    ins.ratio *= std::exp2(cents / 1200);
    ins.ratioEnd *= std::exp2(cents / 1200);
    out.push_back(ins);
  };
  if (j.is_array()) {
    if (j.empty()) c.Fail(path, "needs at least one layer");
    for (size_t i = 0; i < j.size(); ++i) one(j[i], path + "[" + std::to_string(i) + "]");
  } else {
    one(j, path);
  }
  return out;
}

// "A3", "C#4", "Bb2" → Hz; nullopt when malformed.
std::optional<double> NoteFrequency(const std::string& s) {
  static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return std::nullopt;
  // The letters start at A but octaves start at C, hence the table. "A4" gives 9 and then 12 * 5 +
  // 9 = 69, which is 440 Hz; "Bb2" gives 11 - 1 = 10 and then 12 * 3 + 10 = 46, about 116.5 Hz.
  int semi = kSemis[s[0] - 'A'];
  size_t i = 1;
  if (s[i] == '#') { ++semi; ++i; }
  else if (s[i] == 'b') { --semi; ++i; }
  if (i >= s.size()) return std::nullopt;
  int octave = 0;
  bool neg = s[i] == '-';
  if (neg) ++i;
  // Exactly one digit must remain, so "A10" and "A4x" are malformed. The length is tested first,
  // which stops "A-" before s[i] is read as a digit.
  if (i + 1 != s.size() || s[i] < '0' || s[i] > '9') return std::nullopt;
  octave = (s[i] - '0') * (neg ? -1 : 1);
  int midi = 12 * (octave + 1) + semi;
  return 440.0 * std::exp2((midi - 69) / 12.0);
}

// Expands the score into plain layers with absolute start times and sets d.loop. Instruments are
// parsed first and the loop length is settled before any note, because each voice's bars are
// repeated to fill that loop and note lengths are checked against it.
void ParseSequence(const Ctx& c, const json& j, SoundDesc& d) {
  const std::string path = "sequence";
  CheckKeys(c, j, path, {"tempo", "beatsPerBar", "instruments", "voices"});
  double tempo = RequiredNum(c, j, path, "tempo", 20, 400);
  double beatsPerBar = Num(c, j, path, "beatsPerBar", 4, 1, 16);
  double beat = 60.0 / tempo;

  auto insIt = j.find("instruments");
  if (insIt == j.end()) c.Fail(Join(path, "instruments"), "is required");
  CheckObject(c, *insIt, Join(path, "instruments"));
  std::map<std::string, std::vector<Instrument>> instruments;
  for (auto it = insIt->begin(); it != insIt->end(); ++it)
    instruments[it.key()] = ParseInstrument(c, it.value(), Join(path, "instruments." + it.key()));

  auto vIt = j.find("voices");
  if (vIt == j.end() || !vIt->is_array() || vIt->empty())
    c.Fail(Join(path, "voices"), "must be a non-empty list");
  size_t loopBars = 0;
  // The longest voice sets the loop. Voices of the wrong shape are passed over here, since the
  // main loop below reports them with their own path.
  for (const auto& v : *vIt)
    if (v.is_object() && v.contains("bars") && v["bars"].is_array())
      loopBars = std::max(loopBars, v["bars"].size());
  if (loopBars == 0) c.Fail(Join(path, "voices[0].bars"), "must be a non-empty list");
  // For example 8 bars of 4 beats at tempo 120: a beat is 0.5 s, so the loop is 8 * 4 * 0.5 = 16
  // s.
  d.loop = static_cast<double>(loopBars) * beatsPerBar * beat;
  if (d.loop > kMaxSeconds) c.Fail(path, "loop is longer than " + Fmt(kMaxSeconds) + " s");

  for (size_t vi = 0; vi < vIt->size(); ++vi) {
    const json& v = (*vIt)[vi];
    std::string vp = Join(path, "voices[" + std::to_string(vi) + "]");
    CheckKeys(c, v, vp, {"instrument", "gain", "octave", "legato", "bars"});
    std::string name = Text(c, v, vp, "instrument", "");
    auto ins = instruments.find(name);
    if (ins == instruments.end()) c.Fail(Join(vp, "instrument"), "unknown instrument \"" + name + "\"");
    double gain = Num(c, v, vp, "gain", 1, 0, 4);
    double octave = Num(c, v, vp, "octave", 0, -4, 4);
    double legato = Num(c, v, vp, "legato", 1, 0.05, 4);
    auto bIt = v.find("bars");
    if (bIt == v.end() || !bIt->is_array() || bIt->empty())
      c.Fail(Join(vp, "bars"), "must be a non-empty list");
    // Shorter voices repeat, so a one-bar ostinato can run under eight bars of chords.
    if (loopBars % bIt->size() != 0)
      c.Fail(Join(vp, "bars"), std::to_string(bIt->size()) + " bars do not divide the loop of " +
                                   std::to_string(loopBars) + " bars");
    // Counts the layers this voice has produced, across bars and repeats, to vary their seeds. It
    // restarts for each voice, so the seeds depend on the order of notes within the voice and stay
    // the same from run to run.
    uint32_t noteSeed = 0;
    for (size_t bi = 0; bi < bIt->size(); ++bi) {
      std::string bp = Join(vp, "bars[" + std::to_string(bi) + "]");
      if (!(*bIt)[bi].is_string()) c.Fail(bp, "must be a string of notes");
      std::istringstream tokens((*bIt)[bi].get<std::string>());
      std::string tok;
      double cursor = 0;  // beats into the bar
      while (tokens >> tok) {
        size_t colon = tok.find(':');
        if (colon == std::string::npos) c.Fail(bp, "\"" + tok + "\" needs a length (\"A3:1\")");
        std::string lenText = tok.substr(colon + 1);
        double beats = 0;
        try {
          size_t used = 0;
          beats = std::stod(lenText, &used);
          // stod stops at the first character it cannot use, so "1x" would pass as 1. Any leftover
          // text is turned into -1 and meets the same error as a negative length.
          if (used != lenText.size()) beats = -1;
        } catch (const std::exception&) {
          beats = -1;
        }
        // Written as !(beats > 0) so that the NaN stod returns for "nan" is refused too; infinity
        // fails the upper bound.
        if (!(beats > 0) || beats > 64) c.Fail(bp, "\"" + tok + "\" has a bad length");
        std::string pitches = tok.substr(0, colon);
        if (pitches != "r") {
          std::vector<double> hz;  // the chord's notes, lowest first
          std::istringstream notes(pitches);
          std::string note;
          while (std::getline(notes, note, '+')) {
            auto f = NoteFrequency(note);
            if (!f) c.Fail(bp, "\"" + note + "\" is not a note (\"A3\", \"C#4\", \"Bb2\", \"r\")");
            if (*f * std::exp2(octave) > 12000) c.Fail(bp, "\"" + note + "\" is too high");
            hz.push_back(*f * std::exp2(octave));
          }
          if (hz.empty() || hz.size() > 16) c.Fail(bp, "\"" + tok + "\" needs 1 to 16 notes");
          // The lowest note has to come first: it becomes the layer's freq, the others become
          // ratios of at least 1 to it, and hz.back() serves as the highest pitch in the limit
          // check below.
          std::sort(hz.begin(), hz.end());
          for (size_t rep = 0; rep < loopBars / bIt->size(); ++rep) {
            // Takes the bar's place in the whole loop, then the beats into the bar. In a 2-bar
            // voice of 4 beats at tempo 120, bar index 1 on repeat 2 is loop bar 5, so its first
            // note starts at 5 * 4 * 0.5 = 10 s.
            double start = (static_cast<double>(rep * bIt->size() + bi) * beatsPerBar + cursor) * beat;
            for (const Instrument& in : ins->second) {
              SynthLayer l = in.voicing;
              const Envelope& e = l.env;
              l.start = start;
              // The release is added after the held part, so it starts when the written length
              // ends. A beat of 0.5 s with a release of 0.2 s lasts 0.7 s. The max stretches short
              // notes until attack and decay fit, so CheckEnvelopeFits is not needed here.
              l.duration = std::max(beats * beat * legato, e.attack + e.decay) + e.release;
              l.freq = hz[0] * in.ratio;
              l.freqEnd = hz[0] * in.ratioEnd;
              // Noise has no pitch to stack, so a chord played on it stays a single oscillator.
              // Voice depends on this, as its oscillators share one hold phase.
              if (l.wave != Waveform::Noise)
                for (size_t k = 1; k < hz.size(); ++k) l.chord.push_back(hz[k] / hz[0]);
              l.gain *= gain;
              // Gives each layer its own noise sequence, repeats of a bar included. The
              // pre-increment moves even the first note off the instrument's seed, and the
              // arithmetic wraps modulo 2^32.
              l.seed += 104729u * ++noteSeed;
              if (std::max(l.freq, l.freqEnd) * hz.back() / hz[0] > 20000) c.Fail(bp, "\"" + tok + "\" is too high");
              // RenderLayer wraps a note's tail to the start of the loop; a note longer than the
              // loop would run over its own beginning.
              if (l.duration > d.loop) c.Fail(bp, "\"" + tok + "\" sounds longer than the loop");
              d.layers.push_back(l);
              if (d.layers.size() > kMaxLayers) c.Fail(path, "too many notes");
            }
          }
        }
        cursor += beats;
      }
      // Rests count as well, so a bar has to be filled exactly. The tolerance admits written
      // fractions: three notes of 1.3333333 make 3.9999999 beats, which passes in a bar of 4.
      if (std::abs(cursor - beatsPerBar) > 1e-6)
        c.Fail(bp, "holds " + Fmt(cursor) + " beats, the bar has " + Fmt(beatsPerBar));
    }
  }
}

// ---- rendering -------------------------------------------------------------

constexpr int kControlStep = 32;  // samples between control-rate updates (0.7 ms at 44.1 kHz)
// Has to stay a power of two, because Sine wraps its index with kSineSize - 1 as a bit mask.
constexpr int kSineSize = 4096;

// One entry more than a full cycle, so that interpolating from the last index, 4095, can read
// entry 4096. The static local is built once, and C++ makes that initialisation thread-safe.
const std::array<float, kSineSize + 1>& SineTable() {
  static const auto table = [] {
    std::array<float, kSineSize + 1> t{};
    for (int i = 0; i <= kSineSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kSineSize));
    return t;
  }();
  return table;
}

inline float Sine(const std::array<float, kSineSize + 1>& t, double phase) {  // phase in [0,1)
  double x = phase * kSineSize;
  int i = static_cast<int>(x);
  float f = static_cast<float>(x - i);
  i &= kSineSize - 1;  // a phase rounded up to exactly 1 reads sin(0), not past the table
  return t[i] + (t[i + 1] - t[i]) * f;
}

// Fractional part, for phases. Avoids std::floor, a library call on baseline x86-64.
inline double Wrap(double p) {
  // The cast truncates towards zero, so negative input needs the + 1.0: -0.25 truncates to 0 and
  // becomes 0.75, while 2.3 becomes 0.3. FM makes such negative phases. The value has to fit a
  // long.
  double i = static_cast<double>(static_cast<long>(p));
  return p < i ? p - i + 1.0 : p - i;
}

// Smooths a waveform's jump at phase 0 over one sample either side (less aliasing).
inline double PolyBlep(double t, double dt) {
  // t is the phase and dt the phase step per sample. The correction runs from 0 up to 1 just
  // before the jump and from -1 back to 0 just after it. The saw subtracts it, so its 1 and its -1
  // both become 0 at the jump. A dt of zero or less would make the divisions meaningless.
  if (dt <= 0) return 0;
  if (t < dt) { t /= dt; return t + t - t * t - 1.0; }
  if (t > 1.0 - dt) { t = (t - 1.0) / dt; return t * t + t + t + 1.0; }
  return 0;
}

struct Rng {  // xorshift32: tiny, fast and the same on every platform
  uint32_t s;
  // The multiply and add spread neighbouring seeds apart. Xorshift can never leave the state 0, so
  // that one value is replaced by 1.
  explicit Rng(uint32_t seed) : s(seed * 2654435761u + 0x6D2B79F5u) { if (s == 0) s = 1; }
  float Next() {  // [-1, 1)
    s ^= s << 13; s ^= s >> 17; s ^= s << 5;
    return static_cast<float>(s) * (2.0f / 4294967296.0f) - 1.0f;
  }
};

// Subtracting the tail and rescaling makes the curve end at exactly 0, where a bare exponential
// would stop at about 0.0067 and leave a step. Halfway, at p = 0.5, it is already down to about
// 0.076.
double ExpFall(double p) {  // 1 → 0 over p 0 → 1, fast at first
  static const double tail = std::exp(-5.0);
  return (std::exp(-5.0 * p) - tail) / (1.0 - tail);
}

double EnvelopeAt(const SynthLayer& l, double t) {
  const Envelope& e = l.env;
  auto held = [&](double x) {
    // A zero attack or decay makes its test false, so neither division can have a zero divisor.
    if (x < e.attack) return x / e.attack;
    if (x < e.attack + e.decay) {
      double p = (x - e.attack) / e.decay;
      return e.sustain + (1 - e.sustain) * (e.exponential ? ExpFall(p) : 1 - p);
    }
    return e.sustain;
  };
  double releaseStart = l.duration - e.release;
  double level;
  if (t < releaseStart) {
    level = held(t);
  } else {
    double q = e.release > 0 ? std::min(1.0, (t - releaseStart) / e.release) : 1.0;
    // The fall starts from the level held when the release begins, so the curve has no step there,
    // whatever the sustain is.
    level = held(releaseStart) * (e.exponential ? ExpFall(q) : 1 - q);
  }
  // A layer always ends at silence: no click when its release is zero.
  constexpr double declick = 0.002;
  if (l.duration - t < declick) level *= std::max(0.0, (l.duration - t) / declick);
  return level;
}

double Travel(double a, double b, double p, Sweep s) {
  if (a == b) return a;
  // Exponential travel covers equal ratios in equal steps: from 100 to 400, halfway is 200, where
  // linear gives 250. It needs both ends above zero; otherwise the linear form takes over.
  if (s == Sweep::Exponential && a > 0 && b > 0) return a * std::pow(b / a, p);
  return a + (b - a) * p;
}

// Second-order filter for layers of order 2. Set replaces the coefficients and leaves z1 and z2
// alone, so a sweeping cutoff can call it before every block without interrupting the signal.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double z1 = 0, z2 = 0;
  void Set(FilterType type, double fc, double q, double sr) {
    double w = kTwoPi * fc / sr;
    double cs = std::cos(w), alpha = std::sin(w) / (2 * q);
    double a0 = 1 + alpha;
    if (type == FilterType::LowPass) {
      b0 = (1 - cs) / 2 / a0; b1 = (1 - cs) / a0; b2 = b0;
    } else if (type == FilterType::BandPass) {
      b0 = alpha / a0; b1 = 0; b2 = -b0;
    } else {
      b0 = (1 + cs) / 2 / a0; b1 = -(1 + cs) / a0; b2 = b0;
    }
    a1 = -2 * cs / a0;
    a2 = (1 - alpha) / a0;
  }
  double Run(double x) {  // transposed direct form II
    double y = b0 * x + z1;
    // z1 takes the old z2, so these two updates cannot change places.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// One-pole by the bilinear transform ("topology-preserving"): exact gain at DC
// and Nyquist, and its high-pass is simply the input minus the low-pass.
struct OnePole {
  FilterType type = FilterType::LowPass;
  double g = 1, s = 0;
  void Set(FilterType t, double fc, double sr) {
    type = t;
    // The tangent grows without bound as fc nears half the sample rate and turns negative beyond
    // it. RenderLayer caps fc at 0.45 of the rate before calling.
    double k = std::tan(std::numbers::pi * fc / sr);
    g = k / (1 + k);
  }
  double Run(double x) {
    double v = (x - s) * g;
    double lp = v + s;
    s = lp + v;
    return type == FilterType::LowPass ? lp : x - lp;
  }
};

struct Control {  // a layer's slowly changing values at one instant
  double level = 0;  // envelope × tremolo × gain
  double freq = 0;   // Hz, vibrato included
  double cutoff = 0;
  double fmIndex = 0;
};

Control ControlAt(const SynthLayer& l, double t) {
  Control c;
  double u = std::clamp(t / l.duration, 0.0, 1.0);
  // The curve bends the pitch travel alone; cutoff and FM index below follow the plain u. A curve
  // of 2 has covered a quarter of the way at half time.
  double p = l.curve == 1.0 ? u : std::pow(u, l.curve);
  c.freq = Travel(l.freq, l.freqEnd, p, l.sweep);
  // Depth is in semitones either side of the pitch: at depth 12 the frequency swings between half
  // and double. As a factor it keeps a positive frequency positive and leaves white noise at 0.
  if (l.vibrato) c.freq *= std::exp2(l.vibrato->depth * std::sin(kTwoPi * l.vibrato->rate * t) / 12);
  c.level = EnvelopeAt(l, t) * l.gain;
  // Tremolo starts at full level and dips to 1 - depth half a cycle later, so it lowers the gain
  // and never raises it.
  if (l.tremolo) c.level *= 1 - l.tremolo->depth * (0.5 - 0.5 * std::cos(kTwoPi * l.tremolo->rate * t));
  if (l.filter) c.cutoff = Travel(l.filter->cutoff, l.filter->cutoffEnd, u, Sweep::Exponential);
  if (l.fm) c.fmIndex = l.fm->index + (l.fm->indexEnd - l.fm->index) * u;
  return c;
}

// Oscillator and filter state of one layer while it renders. A chord layer has
// several oscillators that share one envelope and one filter: the filter, the
// costly serial part, then runs once for the whole chord.
struct Voice {
  struct Osc {
    double ratio = 1;  // of the layer's frequency
    double phase = 0, modPhase = 0;
  };
  // A reference, so the layer has to outlive the Voice; RenderLayer builds one on its stack for
  // the length of one layer.
  const SynthLayer& l;
  const std::array<float, kSineSize + 1>& table;
  std::vector<Osc> oscs;
  Biquad bq;
  OnePole op;
  Rng rng;
  // Initialised from rng.Next(), and members are initialised in declaration order, so it must stay
  // below rng.
  float held;
  double holdPhase = 0;
  explicit Voice(const SynthLayer& layer)
      : l(layer), table(SineTable()), rng(layer.seed), held(rng.Next()) {
    // The first oscillator is the layer's own pitch at ratio 1; the chord's ratios join it.
    oscs.push_back({});
    for (double r : layer.chord) oscs.push_back({r, 0, 0});
  }

  // Adds one oscillator's raw waveform into acc while the frequency moves by df a sample.
  template <Waveform W, bool Fm>
  void Oscillate(Osc& o, double* acc, long n, double freq, double df, const Control& c0,
                 double di, double inv) {
    // Phases are worked on in locals and written back after the loop, so the next block continues
    // the waveform where this one stopped. Dropping the write-back would click every 32 samples.
    double phase = o.phase, modPhase = o.modPhase, index = c0.fmIndex;
    freq *= o.ratio;
    // The per-sample change scales with the ratio too, so the notes of a chord keep their
    // intervals during a sweep.
    df *= o.ratio;
    for (long i = 0; i < n; ++i, freq += df, index += di) {
      double dt = freq * inv;
      double ph = phase;
      if constexpr (Fm) {
        // The FM index is in radians and the phase in cycles, hence the division by two pi. The
        // carrier phase itself is left alone and the offset goes into ph, so modulation does not
        // pile up as drift.
        ph = Wrap(phase + index * Sine(table, modPhase) * (1.0 / kTwoPi));
        modPhase = Wrap(modPhase + dt * l.fm->ratio);
      }
      double v;
      if constexpr (W == Waveform::Sine) {
        v = Sine(table, ph);
      } else if constexpr (W == Waveform::Square) {
        v = ph < l.duty ? 1.0 : -1.0;
        // A square jumps up at phase 0 and down at phase duty. The second term shifts the phase so
        // that the falling edge lies at 0 and is smoothed with the opposite sign.
        v += PolyBlep(ph, dt) - PolyBlep(Wrap(ph - l.duty + 1.0), dt);
      } else if constexpr (W == Waveform::Saw) {
        v = 2.0 * ph - 1.0 - PolyBlep(ph, dt);
      } else if constexpr (W == Waveform::Triangle) {
        v = 1.0 - 4.0 * std::abs(ph - 0.5);
      } else {
        if (freq <= 0) {
          v = rng.Next();
        } else {
          holdPhase += dt;
          // A new random value is drawn once per cycle of freq and held between. At 44100 Hz, a
          // freq of 4410 holds each value for about ten samples.
          if (holdPhase >= 1) { holdPhase = Wrap(holdPhase); held = rng.Next(); }
          v = held;
        }
      }
      acc[i] += v;
      phase += dt;
      if (phase >= 1) phase = Wrap(phase);
    }
    o.phase = phase;
    o.modPhase = modPhase;
  }

  // One control block: level, frequency and FM index move linearly from c0 to c1.
  // Templated so that each waveform / filter / FM mix gets a branch-free loop.
  template <Waveform W, int FilterOrder, bool Fm>
  void Block(float* dst, long n, const Control& c0, const Control& c1, double inv) {
    // Sized for one control block, so n must not exceed kControlStep; RenderLayer cuts its blocks
    // to that. The oscillators add into it, so it has to start at zero.
    double acc[kControlStep] = {};
    double df = (c1.freq - c0.freq) / n, di = (c1.fmIndex - c0.fmIndex) / n;
    for (Osc& o : oscs) Oscillate<W, Fm>(o, acc, n, c0.freq, df, c0, di, inv);
    // The filter runs before the level is applied, so its ringing is shaped by the envelope too
    // and fades to silence with the layer.
    double level = c0.level, dl = (c1.level - c0.level) / n;
    for (long i = 0; i < n; ++i, level += dl) {
      double v = acc[i];
      if constexpr (FilterOrder == 2) v = bq.Run(v);
      else if constexpr (FilterOrder == 1) v = op.Run(v);
      dst[i] = static_cast<float>(v * level);
    }
  }

  using BlockFn = void (Voice::*)(float*, long, const Control&, const Control&, double);
  // Turns the run-time order and FM flag into one compiled loop. RenderLayer asks once per layer,
  // which keeps these tests out of the sample loop. A new filter order needs a branch here and in
  // Block.
  template <Waveform W>
  static BlockFn Pick(int order, bool fm) {
    if (order == 2) return fm ? &Voice::Block<W, 2, true> : &Voice::Block<W, 2, false>;
    if (order == 1) return fm ? &Voice::Block<W, 1, true> : &Voice::Block<W, 1, false>;
    return fm ? &Voice::Block<W, 0, true> : &Voice::Block<W, 0, false>;
  }
  BlockFn Pick() const {
    int order = l.filter ? l.filter->order : 0;
    bool fm = l.fm.has_value();
    switch (l.wave) {
      case Waveform::Sine: return Pick<Waveform::Sine>(order, fm);
      case Waveform::Square: return Pick<Waveform::Square>(order, fm);
      case Waveform::Saw: return Pick<Waveform::Saw>(order, fm);
      case Waveform::Triangle: return Pick<Waveform::Triangle>(order, fm);
      case Waveform::Noise: break;
    }
    return Pick<Waveform::Noise>(order, fm);
  }
};

// Adds one layer into out; with wrap the layer's tail continues at the buffer's start.
// scratch is reused between layers to spare an allocation per note.
void RenderLayer(const SynthLayer& l, int sr, std::vector<float>& out, bool wrap,
                 std::vector<float>& scratch) {
  const long size = static_cast<long>(out.size());
  const long first = std::lround(l.start * sr);
  long count = std::max(1L, std::lround(l.duration * sr));
  // Start and duration are rounded separately and can add up to one sample more than the buffer,
  // which was rounded from their sum. For example 0.5 + 0.5 samples round to 1 + 1, yet the length
  // is 1. With wrap the extra sample goes round to the start instead.
  if (!wrap) count = std::min(count, size - first);
  if (count <= 0) return;
  // Samples of the previous layer may still be in here. That does no harm, because Block assigns
  // each sample and the blocks cover the full count.
  scratch.resize(static_cast<size_t>(count));

  Voice v(l);
  // Cutoffs up to 22000 Hz are accepted whatever the output rate, so they are capped below half of
  // it: 19845 Hz at 44100, 3600 Hz at 8000.
  const double nyquistSafe = 0.45 * sr;
  const bool sweeping = l.filter && l.filter->cutoff != l.filter->cutoffEnd;
  auto setFilter = [&](double fc) {
    fc = std::min(fc, nyquistSafe);
    if (l.filter->order == 2) v.bq.Set(l.filter->type, fc, l.filter->q, sr);
    else v.op.Set(l.filter->type, fc, sr);
  };
  const Voice::BlockFn block = v.Pick();
  const double inv = 1.0 / sr;
  Control c0 = ControlAt(l, 0);
  // Sets the coefficients once for a fixed cutoff; the loop recomputes them when the cutoff moves.
  if (l.filter) setFilter(c0.cutoff);
  for (long b = 0; b < count; b += kControlStep) {
    long n = std::min<long>(kControlStep, count - b);
    Control c1 = ControlAt(l, static_cast<double>(b + n) * inv);
    if (sweeping) setFilter(c0.cutoff);
    (v.*block)(scratch.data() + b, n, c0, c1, inv);
    // The end of one block is the start of the next, so level and pitch join without a step and
    // ControlAt runs once per block.
    c0 = c1;
  }
  // The modulo covers a start that rounds to the buffer's end. In a loop of 1000 samples, a layer
  // of 300 starting at 900 fills 900 to 999 and then 0 to 199.
  for (long i = 0, at = first % size; i < count; ++i) {
    out[static_cast<size_t>(at)] += scratch[static_cast<size_t>(i)];
    if (++at == size) at = 0;
  }
}

// Linear up to the knee, then bends smoothly towards ±1 so nothing ever clips hard.
inline float Limit(float x) {
  // The bent part is over / (1 + over) of the room left above the knee: an input of 1.0 gives 0.9
  // and 1.8 gives about 0.967. Up to 0.8 a sample passes unchanged.
  constexpr float knee = 0.8f, room = 1.0f - knee;
  float a = std::abs(x);
  if (a <= knee) return x;
  float over = (a - knee) / room;
  float y = knee + room * over / (1.0f + over);  // slope 1 at the knee, → 1 far above it
  return std::copysign(y, x);
}

}  // namespace

// Checks one description in full and returns it as a flat list of layers, or throws ContentError
// naming the field. The limits on length, layers and work are all applied here and in the parsers
// it calls, before Synthesise allocates or renders anything.
SoundDesc ParseSoundDesc(const nlohmann::json& j, const std::string& fileForErrors) {
  Ctx c{fileForErrors};
  CheckKeys(c, j, "", {"gain", "normalise", "layers", "sequence"});
  SoundDesc d;
  d.gain = Num(c, j, "", "gain", 1, 0, 4);
  d.normalise = Num(c, j, "", "normalise", 0, 0, 1);
  bool hasLayers = j.contains("layers"), hasSequence = j.contains("sequence");
  // The comparison is true both when the two are present and when neither is.
  if (hasLayers == hasSequence) c.Fail("", "needs exactly one of \"layers\" or \"sequence\"");
  if (hasLayers) {
    const json& ls = j["layers"];
    if (!ls.is_array() || ls.empty()) c.Fail("layers", "must be a non-empty list");
    for (size_t i = 0; i < ls.size(); ++i) {
      ParseLayer(c, ls[i], "layers[" + std::to_string(i) + "]", d.layers);
      if (d.layers.size() > kMaxLayers) c.Fail("layers", "too many layers");
    }
    // The clip ends with its last layer to finish, which need not be the last one listed.
    for (const SynthLayer& l : d.layers) d.length = std::max(d.length, l.start + l.duration);
  } else {
    ParseSequence(c, j["sequence"], d);
    if (d.layers.empty()) c.Fail("sequence", "has no notes");
    // A sequence is exactly as long as its loop; tails that run past the end are wrapped by
    // RenderLayer, so they do not lengthen it.
    d.length = d.loop;
  }
  // Bounds the time a start-up can spend on one file, whatever it asks for.
  double work = 0;
  // A chord costs one oscillator per ratio besides the root, so 2 s with two extra ratios counts
  // as 6 s.
  for (const SynthLayer& l : d.layers) work += l.duration * static_cast<double>(1 + l.chord.size());
  if (work > kMaxWork)
    c.Fail("", "asks for " + Fmt(work) + " s of oscillators, more than " + Fmt(kMaxWork) + " s");
  return d;
}

// Mixes all layers into one mono buffer, then applies gain, normalisation and the limiter, in that
// order. Throws std::invalid_argument for a rate outside 8000 to 192000. The same description and
// rate use the same seeds, so noise repeats from call to call.
std::vector<float> Synthesise(const SoundDesc& desc, int sampleRate) {
  if (sampleRate < 8000 || sampleRate > 192000)
    throw std::invalid_argument("Synthesise: sample rate " + std::to_string(sampleRate) + " is out of range");
  size_t size = static_cast<size_t>(std::max(1L, std::lround(desc.length * sampleRate)));
  std::vector<float> out(size, 0.0f);
  std::vector<float> scratch;
  for (const SynthLayer& l : desc.layers) RenderLayer(l, sampleRate, out, desc.isMusic(), scratch);

  double scale = desc.gain;
  if (desc.normalise > 0) {
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    // Brings the loudest sample to normalise, and desc.gain then applies on top. A silent clip has
    // a peak of 0 and is left alone, as there is nothing to divide by. Targets above 0.8 still
    // pass through Limit's bend.
    if (peak > 0) scale *= desc.normalise / peak;
  }
  for (float& s : out) s = Limit(static_cast<float>(s * scale));
  return out;
}

// ---- SoundLibrary ----------------------------------------------------------

void SoundLibrary::Prefetch(const std::string& dir, const std::string& errorPrefix) {
  // The lambda copies both strings, so it does not depend on the caller's arguments staying alive.
  // The same pair is the key LoadDirectory passes to Take.
  prefetch_.Start({dir, errorPrefix}, [dir, errorPrefix] { return ReadDirectory(dir, errorPrefix); });
}

void SoundLibrary::LoadDirectory(const std::string& dir, const std::string& errorPrefix) {
  std::map<std::string, SoundDesc> loaded =
      prefetch_.Take({dir, errorPrefix}, [&] { return ReadDirectory(dir, errorPrefix); });
  // Reached once the whole folder has been read, since a fault in ReadDirectory throws first.
  // Going through Add replaces an earlier sound of the same name and drops its rendered clips.
  for (auto& [name, desc] : loaded) Add(name, std::move(desc));
}

std::map<std::string, SoundDesc> SoundLibrary::ReadDirectory(const std::string& dir, const std::string& errorPrefix) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw ContentError(errorPrefix, "", "sound folder not found: " + dir);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory iteration has no defined order. Sorting fixes which file's fault is reported when
  // several are bad.
  std::sort(files.begin(), files.end());
  // Nothing is added before every file has parsed (a bad file leaves the
  // library as it was). The files are parsed on several threads and their
  // faults taken in listing order.
  std::vector<SoundDesc> parsed(files.size());
  const std::vector<std::exception_ptr> faults = ForEachParallel(files.size(), [&](size_t i) {
    const fs::path& p = files[i];
    // Errors name the prefix and the file name, not the folder's path on disk.
    std::string shown = errorPrefix + p.filename().string();
    std::string text;
    if (!ReadWholeFile(p.string(), text)) throw ContentError(shown, "", "cannot be read");
    json j;
    try {
      j = ParseJson(text);  // the quick reader's tree, or the general reader's tree or error
    } catch (const json::parse_error& e) {
      throw ContentError(shown, "", std::string("not valid JSON: ") + e.what());
    }
    // Each call writes its own element of a vector sized beforehand, so the threads need no lock.
    parsed[i] = ParseSoundDesc(j, shown);
  }, 2);  // small files, needed after the pictures and the content
  std::map<std::string, SoundDesc> loaded;
  for (size_t i = 0; i < files.size(); ++i) {
    // Faults are looked at in sorted order, so the first bad file by name is the one reported,
    // whichever thread finished first.
    if (faults[i]) std::rethrow_exception(faults[i]);
    loaded[files[i].stem().string()] = std::move(parsed[i]);
  }
  return loaded;
}

// Clips are cached per name and sample rate, so every rate of this name is erased; otherwise
// Samples would go on returning the old sound. Pointers that Samples gave out for this name must
// not be used after this call.
void SoundLibrary::Add(const std::string& name, SoundDesc desc) {
  for (auto it = cache_.begin(); it != cache_.end();)
    it = it->first.first == name ? cache_.erase(it) : std::next(it);
  descs_[name] = std::move(desc);
}

const SoundDesc* SoundLibrary::Find(const std::string& name) const {
  auto it = descs_.find(name);
  return it == descs_.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, desc] : descs_) names.push_back(name);
  return names;
}

// Returns null for an unknown name. The first request for a name and rate renders the clip, which
// takes time; later ones return the cached samples. The cache is changed without a lock here, so
// calls from several threads need one outside.
const std::vector<float>* SoundLibrary::Samples(const std::string& name, int sampleRate) {
  const SoundDesc* d = Find(name);
  if (!d) return nullptr;
  auto key = std::make_pair(name, sampleRate);
  auto it = cache_.find(key);
  // Synthesise runs before emplace, so a rate it refuses throws out of here and leaves no entry in
  // the cache.
  if (it == cache_.end()) it = cache_.emplace(key, Synthesise(*d, sampleRate)).first;
  return &it->second;
}

}  // namespace df
