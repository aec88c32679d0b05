// board_bench.cpp — the merge board's costs: one headless frame with all three
// boards full and auto-merge scanning, and rebuilding full boards at start.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "board/items.h"
#include "core/data_manager.h"
#include "game/game.h"
#include "shop_game.h"
#include "shop/shop_manager.h"

namespace {

struct BoardGame : df::bench::ShopGame {
  using ShopGame::ShopGame;
  // Every board at its default maximum, each item a different level: the scan
  // goes over every pair and finds none, its most expensive case.
  void FillCounters() {
    const int cmax = shop->PossessMax();
    for (int c = 0; c < 3; ++c) {
      auto& counters = *dm->LevelCounters(c);
      counters.fill(0);
      for (int l = 0; l < cmax; ++l) counters[static_cast<size_t>(l)] = 1;
      dm->currentBeMadeItemNumber[static_cast<size_t>(c)] = cmax;
    }
  }
  void ClearBoards() {
    for (df::GameObject* board : shop->makingPanels)
      for (const auto& child : board->children()) game->scene().Destroy(child.get());
  }
};

void BM_FrameFullBoardsAutoMerge(benchmark::State& state) {
  BoardGame g("df_bench_board_frame");
  g.FillCounters();
  g.shop->InitCurrentBeMadeItemsOnTheBoard();
  g.dm->tutorialOrder = 11;
  g.shop->SetAutoMergeButton();
  g.shop->ActivateAutoMerge();
  for (int i = 0; i < 120; ++i) g.game->Frame(1.f / 60.f);
  for (auto _ : state) {
    // Keep the run going however long the benchmark measures.
    g.dm->autoMergeTimer = 100.f;
    g.game->Frame(1.f / 60.f);
  }
  state.counters["items"] = static_cast<double>(g.dm->currentBeMadeItemNumber[0] + g.dm->currentBeMadeItemNumber[1] +
                                                g.dm->currentBeMadeItemNumber[2]);
}
BENCHMARK(BM_FrameFullBoardsAutoMerge);

// The same frame without the board's work, to see what the board adds.
void BM_FrameEmptyBoards(benchmark::State& state) {
  BoardGame g("df_bench_board_idle");
  for (int i = 0; i < 120; ++i) g.game->Frame(1.f / 60.f);
  for (auto _ : state) g.game->Frame(1.f / 60.f);
}
BENCHMARK(BM_FrameEmptyBoards);

void BM_RebuildFullBoards(benchmark::State& state) {
  BoardGame g("df_bench_board_rebuild");
  g.FillCounters();
  for (auto _ : state) {
    g.shop->InitCurrentBeMadeItemsOnTheBoard();
    state.PauseTiming();
    g.ClearBoards();
    g.game->Frame(1.f / 60.f);
    state.ResumeTiming();
  }
  state.counters["items"] = 3.0 * g.shop->PossessMax();
}
BENCHMARK(BM_RebuildFullBoards)->Unit(benchmark::kMicrosecond);

}  // namespace
