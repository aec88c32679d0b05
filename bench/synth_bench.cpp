// synth_bench.cpp — rendering the game's sound library at start-up.
//
// Every clip of assets/sound is synthesised at 44.1 kHz when the game starts,
// so the whole library must render well under 300 ms. Three figures: the whole
// library, the music loop alone (the bulk of it) and all effects together.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/media/synth.h"

namespace {

const df::SoundLibrary& Library() {
  static const df::SoundLibrary lib = [] {
    df::SoundLibrary l;
    l.LoadDirectory(std::string(DF_SOURCE_DIR) + "/assets/sound");
    return l;
  }();
  return lib;
}

void Render(benchmark::State& state, bool music, bool effects) {
  const df::SoundLibrary& lib = Library();
  double seconds = 0;
  for (auto _ : state) {
    seconds = 0;
    for (const std::string& name : lib.Names()) {
      const df::SoundDesc& d = *lib.Find(name);
      if (d.isMusic() ? !music : !effects) continue;
      std::vector<float> s = df::Synthesise(d, 44100);
      benchmark::DoNotOptimize(s.data());
      seconds += d.length;
    }
  }
  state.counters["audio_s"] = seconds;
}

void BM_RenderWholeLibrary(benchmark::State& state) { Render(state, true, true); }
void BM_RenderMusic(benchmark::State& state) { Render(state, true, false); }
void BM_RenderEffects(benchmark::State& state) { Render(state, false, true); }

BENCHMARK(BM_RenderWholeLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderMusic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderEffects)->Unit(benchmark::kMillisecond);

}  // namespace
