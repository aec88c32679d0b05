// persistence_bench.cpp — the game's save and load at full size.
//
// SaveData: every key of a record with all per-level counters in use and the
// save string, one synced transaction (at most 5 ms). LoadData: from the open
// store, and from the file as a new process does it (at most 5 ms).
// GetSaveString at most 20 µs. The data directory is $DF_BENCH_DIR, else the
// system temporary directory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/data_manager.h"
#include "game/game.h"
#include "persistence/save_and_load.h"

namespace {

struct BenchGame {
  BenchGame() {
    const char* base = std::getenv("DF_BENCH_DIR");
    dir = std::string(base ? base : std::filesystem::temp_directory_path().c_str()) + "/df-persist-bench-XXXXXX";
    if (!::mkdtemp(dir.data())) dir.clear();
    df::GameOptions o;
    o.dataDir = dir;
    o.skipTutorial = true;
    o.seed = 1;
    game = std::make_unique<df::Game>(o);
    d = df::DataManager::Instance(game->ctx());
    s = df::SaveAndLoad::Instance(game->ctx());
    d->currentGold = df::Money(123.456, 7);
    d->sumOfPlayTime = 12345678.f;
    for (int c = 0; c < 3; ++c)
      for (int& n : *d->LevelCounters(c)) n = 1;
    // Counts that match the counters: a load then measures the normal path, not a repair and its log line.
    d->currentBeMadeItemNumber.fill(df::kItemLevelSlots);
    d->skillCoolTimeUpgrade.fill(0.5f);
    d->skillCoolTime = {1.25f, 0, 33.3f, 7};
  }
  ~BenchGame() {
    game.reset();
    std::filesystem::remove_all(dir);
  }
  std::string dir;
  std::unique_ptr<df::Game> game;
  df::DataManager* d = nullptr;
  df::SaveAndLoad* s = nullptr;
};

void BM_SaveData(benchmark::State& state) {
  BenchGame g;
  int gen = 0;
  for (auto _ : state) {
    g.d->currentGem = ++gen;
    g.s->SaveData();
  }
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMillisecond);

void BM_LoadDataOpenStore(benchmark::State& state) {
  BenchGame g;
  g.s->SaveData();
  for (auto _ : state) g.s->LoadData();
}
BENCHMARK(BM_LoadDataOpenStore)->Unit(benchmark::kMicrosecond);

void BM_LoadDataFromFile(benchmark::State& state) {
  BenchGame g;
  g.s->SaveData();
  auto& statics = g.game->ctx().Get<df::PersistenceStatics>();
  for (auto _ : state) {
    statics.store.reset();  // as at a process start: open, check and unseal every row, then read
    g.s->LoadData();
  }
}
BENCHMARK(BM_LoadDataFromFile)->Unit(benchmark::kMillisecond);

void BM_GetSaveString(benchmark::State& state) {
  BenchGame g;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = g.s->GetSaveString();
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_GetSaveString)->Unit(benchmark::kMicrosecond);

void BM_LoadFromString(benchmark::State& state) {
  BenchGame g;
  const std::string text = g.s->GetSaveString();
  for (auto _ : state) g.s->LoadFromString(text);
}
BENCHMARK(BM_LoadFromString)->Unit(benchmark::kMicrosecond);

}  // namespace
