// synth_test.cpp — the sound synthesiser: description errors, what the
// renderer makes of pitch, filters, timing and loops, the library loader,
// and the game's own clips in assets/sound.
//
// Set DF_SOUND_DUMP=/some/dir to also write every game clip there as a
// 16-bit WAV for listening, and DF_SOUND_DISTANCES=1 to print how far apart
// every two effects are (useful when adding a clip).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/content_error.h"
#include "engine/media/synth.h"

namespace df {
namespace {

using nlohmann::json;
// The sample windows in the tests below are written for this rate: 4410 samples are 0.1 s, and a
// 441 Hz tone has a period of exactly 100 samples.
constexpr int kRate = 44100;
const std::string kSoundDir = std::string(DF_SOURCE_DIR) + "/assets/sound";

// The text must be well-formed JSON, because json::parse reports syntax errors with its own
// exception type, which the ContentError handlers below would not catch. "test.json" is the label
// the expected messages start with.
SoundDesc Parse(const std::string& text) { return ParseSoundDesc(json::parse(text), "test.json"); }

std::vector<float> Render(const std::string& text, int rate = kRate) {
  return Synthesise(Parse(text), rate);
}

// Counts sign changes between neighbours in [from, to), with 0 counted as positive. A plain tone
// crosses twice a period, so crossings / seconds / 2 gives its frequency. Unlike Rms this does not
// clamp, so to must not exceed s.size().
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

// Root mean square over [from, to), with to clamped to the clip so that the default means "up to
// the end". An empty range gives 0 instead of dividing by zero. A steady sine of amplitude A gives
// A / sqrt(2), which is why callers multiply by sqrt(2) to get the amplitude back.
double Rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// ---- description errors ------------------------------------------------------

TEST(SynthParse, BadDescriptionsNameTheFieldAndTheProblem) {
  // The inside of a valid layer without its braces, so that a case can append one field and be
  // wrong in that field alone.
  const std::string ok = R"("wave": "sine", "duration": 0.2, "freq": 440)";
  // Some limits only show once the numbers are worked out. A pitch of 8 takes 440 Hz to 3520 and
  // then 28160, so copy 2, counted from 0, is the first above 20000 Hz. 64 copies 2 s apart start
  // the last one at 126 s, past the 120 s limit. The 4000 s are 100 s times 10 copies times 4
  // pitches, the base note and three chord notes.
  struct Case {
    std::string text;
    std::string message;  // the whole what() or a part of it
  } cases[] = {
      {"[1]", "test.json: must be an object"},
      {"{}", "test.json: needs exactly one of \"layers\" or \"sequence\""},
      {R"({"layers": []})", "test.json: layers: must be a non-empty list"},
      {R"({"layers": [{"duration": 0.2, "freq": 440}]})", "test.json: layers[0].wave: is required"},
      {R"({"layers": [{"wave": "pulse", "duration": 0.2, "freq": 440}]})", "layers[0].wave: unknown waveform \"pulse\""},
      {R"({"layers": [{"wave": "sine", "freq": 440}]})", "layers[0].duration: is required"},
      {R"({"layers": [{"wave": "sine", "duration": 0.2}]})", "layers[0].freq: is required"},
      {R"({"layers": [{)" + ok + R"(}, {"wave": "sine", "duration": -1, "freq": 440}]})",
       "test.json: layers[1].duration: must be between 0.001 and 120, got -1"},
      {R"({"layers": [{"wave": "sine", "duration": 0.2, "freq": "high"}]})", "layers[0].freq: must be a number"},
      {R"({"layers": [{"wave": "sine", "duration": 0.2, "freq": [440]}]})", "layers[0].freq: must be a number or [start, end]"},
      {R"({"layers": [{"wave": "sine", "duration": 0.2, "freq": [440, 0]}]})", "layers[0].freq[1]: must be between 1 and 20000"},
      {R"({"layers": [{)" + ok + R"(, "envelope": {"relase": 0.1}}]})", "test.json: layers[0].envelope.relase: unknown field"},
      {R"({"layers": [{)" + ok + R"(, "envelope": {"attack": 0.1, "release": 0.15}}]})",
       "layers[0].envelope: attack + decay + release (0.25 s) is longer than the duration (0.2 s)"},
      {R"({"layers": [{)" + ok + R"(, "envelope": {"sustain": 2}}]})", "layers[0].envelope.sustain: must be between 0 and 1"},
      {R"({"layers": [{)" + ok + R"(, "filter": {"type": "notch", "cutoff": 500}}]})", "layers[0].filter.type: must be"},
      {R"({"layers": [{)" + ok + R"(, "filter": {"type": "lowpass"}}]})", "layers[0].filter.cutoff: is required"},
      {R"({"layers": [{)" + ok + R"(, "filter": {"type": "bandpass", "order": 1, "cutoff": 500}}]})",
       "layers[0].filter.order: a band-pass needs order 2"},
      {R"({"layers": [{)" + ok + R"(, "fm": {"index": 2}}]})", "layers[0].fm.ratio: is required"},
      {R"({"layers": [{)" + ok + R"(, "repeat": {"count": 2.5, "interval": 0.1}}]})", "layers[0].repeat.count: must be a whole number"},
      {R"({"layers": [{)" + ok + R"(, "repeat": {"count": 64, "interval": 2}}]})", "layers[0]: ends after 120 s"},
      {R"({"layers": [{"wave": "noise", "duration": 0.2, "chord": [1.5]}]})", "layers[0].chord: noise has no pitch"},
      {R"({"layers": [{"wave": "noise", "duration": 0.2, "freq": [0, 800]}]})", "layers[0].freq: noise is either white"},
      {R"({"layers": [{)" + ok + R"(}], "sequence": {}})", "needs exactly one of"},
      {R"({"layers": [{)" + ok + R"(, "repeat": {"count": 4, "interval": 0.1, "pitch": 8}}]})",
       "layers[0].repeat: copy 2 goes above 20000 Hz"},
      {R"({"layers": [{"wave": "saw", "duration": 100, "freq": 50, "chord": [1.5, 2, 3], "repeat": {"count": 10, "interval": 1}}]})",
       "test.json: asks for 4000 s of oscillators, more than 3600 s"},
  };
  // Each text must be refused, and a text that is accepted is recorded without stopping the
  // remaining cases. The message is searched for as a substring, so an entry may leave out the
  // file name or the tail.
  for (const Case& c : cases) {
    try {
      Parse(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << "text: " << c.text << "\n got: " << e.what() << "\nwant: " << c.message;
    }
  }
}

TEST(SynthParse, BadSequencesNameTheBarOrVoice) {
  // Wraps voices in a valid 120 bpm sequence with one instrument, "keys". The extra text lands in
  // front of another field, so it has to end with a comma.
  auto seq = [](const std::string& voices, const std::string& extra = "") {
    return R"({"sequence": {"tempo": 120, )" + extra +
           R"("instruments": {"keys": {"wave": "sine", "envelope": {"attack": 0.01, "release": 0.1}}}, "voices": [)" +
           voices + "]}}";
  };
  // With no beatsPerBar given, a bar holds 4 beats, so "A4:3" is one short. Voices of 3 and 2 bars
  // clash because the shorter must fit the loop a whole number of times. One bar at 120 bpm loops
  // in 2 s, which a 4-beat note with a legato of 4 outlasts.
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {R"({"sequence": {"instruments": {}, "voices": []}})", "test.json: sequence.tempo: is required"},
      {seq(""), "sequence.voices: must be a non-empty list"},
      {seq(R"({"instrument": "harp", "bars": ["A4:4"]})"), "sequence.voices[0].instrument: unknown instrument \"harp\""},
      {seq(R"({"instrument": "keys", "bars": ["A4:3"]})"), "sequence.voices[0].bars[0]: holds 3 beats, the bar has 4"},
      {seq(R"({"instrument": "keys", "bars": ["A4:2 H4:2"]})"), "sequence.voices[0].bars[0]: \"H4\" is not a note"},
      {seq(R"({"instrument": "keys", "bars": ["A4:4", "A4"]})"), "sequence.voices[0].bars[1]: \"A4\" needs a length"},
      {seq(R"({"instrument": "keys", "bars": ["A4:x4"]})"), "bars[0]: \"A4:x4\" has a bad length"},
      {seq(R"({"instrument": "keys", "bars": ["A4:4", "A4:4", "A4:4"]}, {"instrument": "keys", "bars": ["A4:4", "r:4"]})"),
       "sequence.voices[1].bars: 2 bars do not divide the loop of 3 bars"},
      {seq(R"({"instrument": "keys", "bars": ["r:4"]})"), "sequence: has no notes"},
      {seq(R"({"instrument": "keys", "legato": 4, "bars": ["A4:4"]})"), "sounds longer than the loop"},
      {seq(R"({"instrument": "keys", "bars": ["A4:4"]})", R"("swing": 1, )"), "sequence.swing: unknown field"},
  };
  for (const Case& c : cases) {
    try {
      Parse(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << "text: " << c.text << "\n got: " << e.what() << "\nwant: " << c.message;
    }
  }
}

// ---- rendering ---------------------------------------------------------------

TEST(Synth, PitchAndSweepLandOnTheAskedFrequencies) {
  // 441 Hz is exactly 100 samples a period: 2 zero crossings per 100 samples.
  for (const char* wave : {"sine", "square", "saw", "triangle"}) {
    auto s = Render(std::string(R"({"layers": [{"wave": ")") + wave +
                    R"(", "duration": 1, "freq": 441, "envelope": {"attack": 0, "release": 0}}]})");
    // This has to stop the test on a mismatch, since the crossing count below reads up to sample
    // 41000 without a bounds check.
    ASSERT_EQ(s.size(), 44100u) << wave;
    // 40000 samples hold 400 periods, hence 800 crossings. The slack of 4 covers the window's
    // edges.
    EXPECT_NEAR(ZeroCrossings(s, 1000, 41000), 800, 4) << wave;
  }
  // A sweep 200 → 2000 Hz starts low and ends high, the exponential one spending
  // longer low than the linear one.
  auto expo = Render(R"({"layers": [{"wave": "sine", "duration": 1, "freq": [200, 2000]}]})");
  // With no "sweep" field the sweep is exponential, which is what expo relies on; the linear kind
  // has to be named.
  auto lin = Render(R"({"layers": [{"wave": "sine", "duration": 1, "freq": [200, 2000], "sweep": "linear"}]})");
  // 2205 samples are 0.05 s. A tenfold rise over 1 s multiplies the pitch by 10^0.05, about 1.12,
  // in that time, so the average is about 1.06 times the start, or 212 Hz. One crossing more or
  // less moves the result by 10 Hz, so the tolerance is about two crossings.
  EXPECT_NEAR(ZeroCrossings(expo, 0, 2205) / 0.05 / 2, 200 * 1.06, 25);  // first 50 ms
  EXPECT_NEAR(ZeroCrossings(expo, 41895, 44100) / 0.05 / 2, 2000 / 1.06, 100);
  // Over the first half the exponential sweep runs through about 188 periods and the linear one
  // through 325, a ratio near 0.58, well under the 0.8 allowed.
  EXPECT_LT(ZeroCrossings(expo, 0, 22050), ZeroCrossings(lin, 0, 22050) * 0.8);
}

TEST(Synth, FiltersKeepTheirBandAndCutTheOther) {
  // Loudness of a sine after the filter, measured from 0.1 s to 0.4 s of a 0.5 s clip so that
  // neither the filter settling at the start nor the fade at the end counts.
  auto level = [](double freq, const std::string& filter) {
    auto s = Render(R"({"layers": [{"wave": "sine", "duration": 0.5, "freq": )" + std::to_string(freq) +
                    R"(, "filter": )" + filter + "}]}");
    return Rms(s, 4410, 17640);
  };
  // The RMS of an unfiltered full-scale sine, about 0.707. The bounds below are fractions of it:
  // at least 0.64 to count as kept, at most 0.07 to count as cut.
  const double plain = 1 / std::sqrt(2.0);
  for (const char* order : {"1", "2"}) {
    std::string lp = std::string(R"({"type": "lowpass", "order": )") + order + R"(, "cutoff": 500})";
    std::string hp = std::string(R"({"type": "highpass", "order": )") + order + R"(, "cutoff": 2000})";
    EXPECT_GT(level(100, lp), 0.9 * plain) << order;
    // Order 1 falls off slowly, so the test tone has to lie far from the cutoff: an ideal
    // first-order low-pass at 500 Hz still leaves 500 / 8000, about 0.06, of an 8000 Hz tone. A
    // tone much nearer would fail the 0.1 bound.
    EXPECT_LT(level(8000, lp), 0.1 * plain) << order;
    EXPECT_GT(level(10000, hp), 0.9 * plain) << order;
    EXPECT_LT(level(100, hp), 0.1 * plain) << order;
  }
  std::string bp = R"({"type": "bandpass", "cutoff": 1000, "q": 2})";
  EXPECT_GT(level(1000, bp), 0.9 * plain);
  EXPECT_LT(level(100, bp), 0.1 * plain);
  EXPECT_LT(level(10000, bp), 0.1 * plain);
  // A cutoff that sweeps closed darkens the end of the sound.
  auto s = Render(R"({"layers": [{"wave": "noise", "duration": 1, "filter": {"type": "lowpass", "cutoff": [12000, 200]}}]})");
  // Crossings measure brightness independently of level, so the volume the closing filter takes
  // away does not affect the comparison of the first and last 0.1 s.
  EXPECT_GT(ZeroCrossings(s, 0, 4410), 5 * ZeroCrossings(s, 39690, 44100));
}

TEST(Synth, TimingEnvelopeAndRepeatsPlaceTheSound) {
  // The first copy sounds from 0.1 to 0.3 s and the second, 0.3 s later at half gain, from 0.4 to
  // 0.6 s, where the clip ends.
  auto s = Render(R"({"layers": [
      {"wave": "sine", "start": 0.1, "duration": 0.2, "freq": 441,
       "envelope": {"attack": 0.05, "decay": 0.05, "sustain": 0.5, "release": 0.05},
       "repeat": {"count": 2, "interval": 0.3, "gain": 0.5}}]})");
  // Adding 0.5 rounds to the nearest sample; a product that came out just below 26460 would
  // otherwise lose one when truncated.
  ASSERT_EQ(s.size(), size_t(0.6 * kRate + 0.5));
  EXPECT_EQ(Rms(s, 0, 4410), 0);                       // before the start
  // Attack and decay are over at 0.2 s and the release begins at 0.25 s, so the window from 0.2 to
  // 0.24 s holds nothing but the sustain level.
  EXPECT_NEAR(Rms(s, 8820, 10584) * std::sqrt(2.0), 0.5, 0.02);  // sustain of the first copy
  EXPECT_EQ(Rms(s, 13230, 17640), 0);                  // the gap between copies
  // The same stretch of the second copy, 0.3 s later: sustain 0.5 times repeat gain 0.5 is 0.25.
  EXPECT_NEAR(Rms(s, 22050, 23814) * std::sqrt(2.0), 0.25, 0.02);  // the quieter second copy
  EXPECT_NEAR(s.back(), 0.0f, 1e-3);                   // every layer ends in silence
}

TEST(Synth, SameDescriptionSameSamplesAndSeedsChangeNoise) {
  // SEED is a bare placeholder, so this text is not valid JSON until with() replaces it. The
  // search is case-sensitive and passes over the "seed" key.
  const std::string noisy = R"({"normalise": 0.9, "layers": [
      {"wave": "noise", "duration": 0.3, "seed": SEED, "filter": {"type": "bandpass", "cutoff": [4000, 500]}},
      {"wave": "saw", "duration": 0.3, "freq": [300, 90], "fm": {"ratio": 1.4, "index": [3, 0]},
       "vibrato": {"rate": 6, "depth": 1}, "tremolo": {"rate": 9, "depth": 0.5}}]})";
  auto with = [&](const char* seed) {
    std::string t = noisy;
    t.replace(t.find("SEED"), 4, seed);
    return Render(t);
  };
  // Compares every float exactly, so rendering may not depend on the clock, on shared random state
  // or on what was rendered before.
  EXPECT_EQ(with("5"), with("5"));
  EXPECT_NE(with("5"), with("6"));
}

TEST(Synth, LoudMixesAreBentIntoRangeNotWrapped) {
  // Two full-scale squares with a gain of 4 can add up to 8, far outside the range a sample may
  // have.
  auto s = Render(R"({"gain": 4, "layers": [
      {"wave": "square", "duration": 0.2, "freq": 220},
      {"wave": "square", "duration": 0.2, "freq": 330}]})");
  float lo = *std::min_element(s.begin(), s.end()), hi = *std::max_element(s.begin(), s.end());
  EXPECT_GE(lo, -1.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_GT(hi, 0.95f);  // still loud: limited, not scaled down
  // Normalising sets the peak, whatever the layers' gains.
  auto n = Render(R"({"normalise": 0.5, "layers": [{"wave": "sine", "duration": 0.2, "freq": 440, "gain": 0.01}]})");
  float peak = 0;
  for (float x : n) peak = std::max(peak, std::abs(x));
  // The layer alone would peak near 0.01, so normalising has to raise it about fiftyfold as well
  // as being able to lower it.
  EXPECT_NEAR(peak, 0.5f, 1e-3f);
}

TEST(Synth, SequenceLoopsWithTailsWrappedToTheStart) {
  // Two bars at 120 bpm = 4 s. The only chord starts in bar 2 and its release
  // runs past the loop's end, so it must carry on at the start, exactly as the
  // same notes rendered on an open-ended buffer would go on.
  SoundDesc loop = Parse(R"({"sequence": {"tempo": 120, "beatsPerBar": 4,
      "instruments": {"keys": [{"wave": "sine"}, {"wave": "triangle", "ratio": 2, "detune": 5, "gain": 0.3}]},
      "voices": [{"instrument": "keys", "bars": ["r:4", "r:3 A4+C#5:1"]},
                 {"instrument": "keys", "gain": 0.5, "bars": ["r:4"]}]}})");
  ASSERT_TRUE(loop.isMusic());
  // 2 bars of 4 beats at 0.5 s a beat.
  EXPECT_DOUBLE_EQ(loop.length, 4.0);
  auto s = Synthesise(loop, kRate);
  ASSERT_EQ(s.size(), size_t(4 * kRate));

  // Changing only loop and length on a copy keeps the notes the same, so the two renders can be
  // compared sample by sample. The extra 0.2 s leaves room for the 0.05 s release.
  SoundDesc open = loop;
  open.loop = 0;
  open.length = 4.2;
  auto o = Synthesise(open, kRate);
  const size_t end = 4 * kRate, wrapped = size_t(0.05 * kRate);  // default release: 0.05 s
  // The chord enters on the last beat of bar 2, at 2 + 3 * 0.5 = 3.5 s, so this second covers half
  // a second of rest and then the chord. ASSERT stops at the first difference instead of reporting
  // thousands.
  for (size_t i = 3 * kRate; i < end; ++i) ASSERT_EQ(s[i], o[i]) << i;
  // The 100 samples beyond the release check that the tail stops at the same place in both
  // renders.
  for (size_t i = 0; i < wrapped + 100; ++i) ASSERT_EQ(s[i], o[end + i]) << i;
  // Without this, two silent buffers would pass the comparisons above.
  EXPECT_GT(Rms(s, 0, wrapped), 0.05);
  EXPECT_EQ(Rms(s, wrapped + 100, size_t(3.5 * kRate)), 0);  // the rests
}

// ---- library -----------------------------------------------------------------

class TempDir {
 public:
  // Must be constructed inside a running test, because current_test_info() is null outside one.
  // The test's name keeps the directories of different tests apart, and a directory left over from
  // an earlier run is reused.
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("df-synth-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(path_);
  }
  // Runs on every way out of the test body, including the early return of a failed ASSERT.
  ~TempDir() { std::filesystem::remove_all(path_); }
  // The temporary stream is closed at the end of the statement, so the file is complete before a
  // loader opens it. An existing file is replaced, which is how the library test swaps one
  // broken.json for another.
  void Write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name) << text; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

TEST(SoundLibrary, LoadsByStemRendersOnceAndRefusesBadFilesWhole) {
  TempDir dir;
  dir.Write("beep.json", R"({"layers": [{"wave": "sine", "duration": 0.1, "freq": 880}]})");
  dir.Write("notes.md", "not a sound");
  SoundLibrary lib;
  lib.LoadDirectory(dir.str());
  // The name is the file name without .json, and notes.md is passed over without an error.
  EXPECT_EQ(lib.Names(), std::vector<std::string>{"beep"});
  ASSERT_NE(lib.Find("beep"), nullptr);
  EXPECT_EQ(lib.Find("boop"), nullptr);
  EXPECT_EQ(lib.Samples("boop", kRate), nullptr);
  const std::vector<float>* first = lib.Samples("beep", kRate);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->size(), 4410u);
  // The same address, not merely equal samples, shows that the second request did not render
  // again.
  EXPECT_EQ(lib.Samples("beep", kRate), first);  // cached
  // The cache has to tell rates apart: 0.1 s at 22050 Hz is 2205 samples, not the 4410 already
  // held for this name.
  EXPECT_EQ(lib.Samples("beep", 22050)->size(), 2205u);

  dir.Write("aaa.json", R"({"layers": [{"wave": "sine", "duration": 0.1, "freq": 440}]})");
  // The outer closing brace is missing, so this fails in the JSON parser. The later broken.json
  // parses but lacks freq, and fails in the description check instead.
  dir.Write("broken.json", R"({"layers": [{"wave": "sine", "duration": 0.1, "freq": 440}])");
  try {
    lib.LoadDirectory(dir.str());
    ADD_FAILURE() << "accepted broken JSON";
  } catch (const ContentError& e) {
    // rfind with position 0 is a prefix test; the JSON library's own wording after the prefix is
    // free to vary. The path shown is "sound/" plus the file name, not the temporary directory.
    EXPECT_EQ(std::string(e.what()).rfind("sound/broken.json: not valid JSON", 0), 0u) << e.what();
  }
  EXPECT_EQ(lib.Find("aaa"), nullptr);  // nothing of a failed load is kept

  dir.Write("broken.json", R"({"layers": [{"wave": "sine", "duration": 0.1}]})");
  // The inner handler checks the exact text and throws again, so that EXPECT_THROW still sees the
  // exception and its type.
  EXPECT_THROW(
      {
        try {
          lib.LoadDirectory(dir.str());
        } catch (const ContentError& e) {
          EXPECT_STREQ(e.what(), "sound/broken.json: layers[0].freq: is required");
          throw;
        }
      },
      ContentError);
  EXPECT_THROW(lib.LoadDirectory(dir.str() + "/missing"), ContentError);
}

// ---- the game's clips ----------------------------------------------------------

// Every clip the sound manager plays; the arrays' variants are numbered from 0.
std::vector<std::string> GameClipNames() {
  std::vector<std::string> names = {
      "click", "error", "buy", "success", "critical", "new_item", "making_click", "skill_equip",
      "activate", "boss_die", "player_die", "player_die1", "player_restart", "lightning",
      "shadow_missile_explosion", "meteor_explosion", "flame", "big_lightning_waiting",
      "big_lightning", "coin", "gem", "potion", "heal", "shield", "rage", "item_charging",
      "cooltime_decrease", "warning"};
  // This bound is inclusive, giving weapon0 to weapon20, while the loops below stop before theirs.
  for (int i = 0; i <= 20; ++i) names.push_back("weapon" + std::to_string(i));
  for (int i = 0; i < 3; ++i) names.push_back("merge" + std::to_string(i));
  for (int i = 0; i < 3; ++i) names.push_back("produce" + std::to_string(i));
  for (int i = 0; i < 4; ++i) names.push_back("enemy_die" + std::to_string(i));
  return names;
}

// A cheap picture of a clip: its length, its loudness over 12 slices and its
// brightness (zero crossings) over the same slices, so that two clips that
// sound alike land close together.
std::vector<double> Fingerprint(const std::vector<float>& s) {
  // The result has 25 numbers in a fixed order: the length in seconds, 12 loudness values, then 12
  // brightness values. The order matters because prints are compared entry by entry.
  std::vector<double> f = {s.size() / double(kRate)};
  // Samples left over by the division are ignored: 4410 samples make 12 slices of 367 and leave
  // out the last 6. The minimum step of 1 serves clips shorter than 12 samples, whose later slices
  // come out empty and count as 0.
  const size_t slices = 12, step = std::max<size_t>(1, s.size() / slices);
  // Starts just above 0 so that a silent clip does not divide by zero below.
  double loudest = 1e-9;
  std::vector<double> rms, zcr;
  for (size_t k = 0; k < slices; ++k) {
    size_t a = std::min(s.size(), k * step), b = std::min(s.size(), a + step);
    rms.push_back(Rms(s, a, b));
    zcr.push_back(b > a ? ZeroCrossings(s, a, b) / double(b - a) : 0);
    loudest = std::max(loudest, rms.back());
  }
  // Loudness is relative to the clip's own loudest slice, so a copy that differs only in volume
  // gets the same values.
  for (double r : rms) f.push_back(r / loudest);
  // The weight lifts brightness to a scale where it counts next to loudness: a 1000 Hz tone
  // crosses on about 0.045 of its samples, which becomes 0.18.
  for (double z : zcr) f.push_back(4 * z);
  return f;
}

// Writes a mono 16-bit PCM WAV at kRate, so s must have been rendered at that rate.
void WriteWav(const std::string& path, const std::vector<float>& s) {
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus 2
  // bytes a sample.
  f.write("RIFF", 4); u32(uint32_t(36 + s.size() * 2)); f.write("WAVEfmt ", 8);
  // In order: format block size, PCM, one channel, samples a second, bytes a second, bytes a
  // frame, bits a sample. The values depend on each other, so a change of channels or sample width
  // touches several of them.
  u32(16); u16(1); u16(1); u32(kRate); u32(kRate * 2); u16(2); u16(16);
  f.write("data", 4); u32(uint32_t(s.size() * 2));
  // Expects samples within -1 to 1. A value of 1.5 would become 49151, which does not fit in 16
  // bits and would come out negative.
  for (float x : s) u16(uint16_t(int16_t(std::lround(x * 32767))));
}

class GameSounds : public ::testing::Test {
 protected:
  // One library serves the whole suite, so the files are read once and a clip rendered for one
  // test is reused from the cache by the next.
  static void SetUpTestSuite() {
    lib_ = new SoundLibrary;
    lib_->LoadDirectory(kSoundDir);
  }
  static void TearDownTestSuite() { delete lib_; }
  static SoundLibrary* lib_;
};
SoundLibrary* GameSounds::lib_ = nullptr;

TEST_F(GameSounds, EveryClipExistsAndEveryFileRendersInRange) {
  for (const std::string& name : GameClipNames()) EXPECT_NE(lib_->Find(name), nullptr) << name;
  const char* dump = std::getenv("DF_SOUND_DUMP");
  int music = 0;
  for (const std::string& name : lib_->Names()) {
    const SoundDesc& d = *lib_->Find(name);
    const std::vector<float>& s = *lib_->Samples(name, kRate);
    // Written before the checks, so a clip that fails them can still be listened to.
    if (dump) WriteWav(std::string(dump) + "/" + name + ".wav", s);
    float peak = 0;
    bool inRange = true;
    for (float x : s) {
      peak = std::max(peak, std::abs(x));
      // The peak alone would miss a NaN, since std::max keeps the old value when the comparison is
      // false. Gathering the result in one flag gives one failure a clip rather than one a sample.
      inRange = inRange && std::isfinite(x) && x >= -1.f && x <= 1.f;
    }
    EXPECT_TRUE(inRange) << name;
    EXPECT_GT(peak, 0.2f) << name << " is nearly silent";
    // Music is spared the silent-ending check because its end runs on into its start; the seam
    // test below covers that instead.
    if (d.isMusic()) {
      ++music;
      EXPECT_GE(d.length, 20.0) << name;
      EXPECT_LE(d.length, 40.0) << name;
    } else {
      EXPECT_LE(d.length, 1.5) << name;
      EXPECT_NEAR(s.back(), 0.0f, 1e-3) << name << " ends with a click";
    }
  }
  // Adding a second looping clip means changing this count.
  EXPECT_EQ(music, 1);
  EXPECT_NE(lib_->Find("music_main"), nullptr);
}

TEST_F(GameSounds, MusicLoopSeamIsNoLouderThanItsOwnSteps) {
  const std::vector<float>& s = *lib_->Samples("music_main", kRate);
  // The checks below read the last two samples and need at least one step to rank.
  ASSERT_GT(s.size(), 2u);
  std::vector<float> steps;
  for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
  // Puts the 99th percentile step at its sorted place without sorting the rest, so only that index
  // may be read as a rank afterwards. The wrap from last sample to first then has to be no bigger
  // than all but the largest 1% of the music's own steps.
  std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
  float p99 = steps[steps.size() * 99 / 100];
  EXPECT_LE(std::abs(s.front() - s.back()), p99) << "the loop clicks where it wraps";
  // The seam also keeps the slope: the first sample is where the last two point.
  EXPECT_LE(std::abs(s.front() - (2 * s.back() - s[s.size() - 2])), p99);
}

TEST_F(GameSounds, EveryEffectSoundsDifferentFromEveryOther) {
  std::vector<std::pair<std::string, std::vector<double>>> prints;
  for (const std::string& name : lib_->Names())
    if (!lib_->Find(name)->isMusic()) prints.emplace_back(name, Fingerprint(*lib_->Samples(name, kRate)));
  // Visits each pair once and never compares a clip with itself.
  for (size_t a = 0; a < prints.size(); ++a)
    for (size_t b = a + 1; b < prints.size(); ++b) {
      double d = 0;
      for (size_t k = 0; k < prints[a].second.size(); ++k)
        d += std::pow(prints[a].second[k] - prints[b].second[k], 2);
      // Printed before the check, so the listing includes the pairs that pass and shows how much
      // room a new clip has.
      if (std::getenv("DF_SOUND_DISTANCES")) std::printf("%.3f %s %s\n", std::sqrt(d), prints[a].first.c_str(), prints[b].first.c_str());
      // The distance is the root of the summed squares over all 25 entries. Two clips alike in all
      // but length need to differ by more than 0.15 s to pass.
      EXPECT_GT(std::sqrt(d), 0.15) << prints[a].first << " and " << prints[b].first << " sound alike";
    }
}

}  // namespace
}  // namespace df
