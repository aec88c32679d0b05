// One headless frame of the whole game scene, idle (no input).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/game.h"

namespace {

void BM_HeadlessIdleFrame(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "df_bench_frame";
  std::filesystem::remove_all(dir);
  df::GameOptions o;
  o.dataDir = dir.string();
  o.skipTutorial = true;
  o.seed = 1;
  df::Game game(o);
  for (int i = 0; i < 120; ++i) game.Frame(1.f / 60.f);  // past start-up
  for (auto _ : state) game.Frame(1.f / 60.f);
  game.Quit();
}
BENCHMARK(BM_HeadlessIdleFrame);

}  // namespace
