// skill_shop_bench.cpp — the skill side's two recurring costs: a skill
// level-up as its button runs it (payment, all eleven rows rewritten with
// their prices, titles and explanations), and a frame of the battle with all
// four slots counting their cooldowns down (ring, whole-second text).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/data_manager.h"
#include "game/game.h"
#include "shop_game.h"
#include "shop/shop_manager.h"
#include "shop/skill.h"

namespace {

// Every skill learned at level 0, its rows drawn.
struct SkillGame : df::bench::ShopGame {
  explicit SkillGame(const char* name) : ShopGame(name) {
    dm->skillUpgradeLevel.fill(0);
    shop->SetSkillUpgradeProperty();
  }
};

// One hundred level-ups of the shadow missile, every one redrawing the panel.
void BM_SkillLevelUps(benchmark::State& state) {
  SkillGame g("df_bench_skill_levels");
  df::Skill& a = *g.shop->skillUpgradePro[0];
  a.maxLevel = 100;
  for (auto _ : state) {
    state.PauseTiming();
    g.dm->skillUpgradeLevel[0] = 0;
    g.shop->SetSkillUpgradeProperty();
    g.dm->currentGold = df::Money(1.0, 200u);
    state.ResumeTiming();
    for (int i = 0; i < 100; ++i) g.shop->PurchaseSkillUpgrade(0);
  }
  if (g.dm->skillUpgradeLevel[0] != 100) state.SkipWithError("not every level was bought");
}
BENCHMARK(BM_SkillLevelUps)->Unit(benchmark::kMillisecond);

// A headless frame with the four slots cooling; arg 1 fires them first, arg 0 leaves them ready.
void BM_FrameWithSlotsCooling(benchmark::State& state) {
  SkillGame g(state.range(0) ? "df_bench_slots_cooling" : "df_bench_slots_ready");
  g.dm->equippedSkillNumber = {6, 7, 9, 10};  // no damage skills: the strip stays the same
  g.shop->SetAvailableSkillList();
  for (auto _ : state) {
    state.PauseTiming();
    if (state.range(0))
      for (int i = 0; i < 4; ++i)
        if (!(g.dm->skillCoolTime[i] > 0.f)) g.shop->ClickSkillButton(i);
    state.ResumeTiming();
    g.game->Frame(1.f / 60.f);
  }
}
BENCHMARK(BM_FrameWithSlotsCooling)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
