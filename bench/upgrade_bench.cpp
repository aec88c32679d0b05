// upgrade_bench.cpp — buying a thousand levels of one line in a row, each
// purchase as a button press runs it: the price check and payment, the
// refreshed rows (prices, level and explanation texts) and the effects (the
// demon's abilities and head-up texts, or the stock text). Target: ≤ 5 ms.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/data_manager.h"
#include "game/game.h"
#include "shop_game.h"
#include "shop/shop_manager.h"
#include "shop/upgrade.h"

namespace {

using UpgradeGame = df::bench::ShopGame;

constexpr int kLevels = 1000;

// arg 0: the damage line (character rows, abilities); arg 1: the stock line (production rows).
void BM_BuyAThousandLevels(benchmark::State& state) {
  UpgradeGame g(state.range(0) ? "df_bench_upgrade_making" : "df_bench_upgrade_character");
  const bool making = state.range(0) != 0;
  const int line = making ? 1 : 0;
  df::Upgrade& a = making ? *g.shop->makingUpgradePro[line] : *g.shop->upgradePro[line];
  a.maxLevel = kLevels;
  for (auto _ : state) {
    state.PauseTiming();
    (making ? g.dm->makingUpgradeLevel[line] : g.dm->upgradeLevel[line]) = 0;
    making ? g.shop->SetMakingUpgradeProperty() : g.shop->SetUpgradeProperty();
    g.dm->currentGold = df::Money(1.0, 200u);  // enough for every level
    state.ResumeTiming();
    for (int i = 0; i < kLevels; ++i) making ? g.shop->PurchaseMakingUpgrade(line) : g.shop->PurchaseUpgrade(line);
  }
  if ((making ? g.dm->makingUpgradeLevel[line] : g.dm->upgradeLevel[line]) != kLevels)
    state.SkipWithError("not every level was bought");
}
BENCHMARK(BM_BuyAThousandLevels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
