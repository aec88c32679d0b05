// battle_bench.cpp — the battle's cost: one headless frame of a crowded strip
// (40 live enemies, 120 drops, 60 floating numbers), and ten simulated
// minutes of battle (the figure to read is the simulated:wall ratio).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/drops_controller.h"
#include "battle/enemy_controller.h"
#include "battle/enemy_spawner.h"
#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "core/object_pooler.h"
#include "engine/scene/scene.h"
#include "game/game.h"

namespace {

df::GameOptions Options(const char* name) {
  const auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  df::GameOptions o;
  o.dataDir = dir.string();
  o.skipTutorial = true;
  o.seed = 1;
  return o;
}

template <class T>
int LiveCount(df::Scene& s) {
  int n = 0;
  for (df::Component* c : s.components())
    if (dynamic_cast<T*>(c) && c->gameObject().activeInHierarchy()) ++n;
  return n;
}

int LiveNumbers(df::Scene& s) {
  int n = 0;
  for (const auto& ch : s.FindAny("MainCanvas")->children()) n += ch->name == "t0" && ch->activeSelf();
  return n;
}

// Keeps the strip at its crowd: enemies that cannot die, fresh drops and numbers.
void TopUp(df::Game& game) {
  df::Scene& s = game.scene();
  auto* enemies = s.FindAny("EnemyObjectPooler")->GetComponent<df::ObjectPooler>();
  auto* drops = s.FindAny("DropsObjectPooler")->GetComponent<df::ObjectPooler>();
  auto* fx = s.FindAny("ParticleObjectPooler")->GetComponent<df::ObjectPooler>();
  auto* spawner = s.FindComponent<df::EnemySpawner>();
  static const char* tags[] = {"e0_0", "e0_1", "e0_2", "e0_3", "m0_0", "m0_1"};
  for (int i = LiveCount<df::EnemyController>(s), k = 0; i < 40; ++i, ++k) {
    df::GameObject* e = enemies->GetPooledObject(tags[k % 6], spawner->spawnPos[static_cast<size_t>(k % 3)]->position());
    auto* ec = e->GetComponent<df::EnemyController>();
    ec->currentHp = df::Money(1e30);
  }
  for (int i = LiveCount<df::DropsController>(s); i < 120; ++i)
    drops->GetPooledObject(i % 10 ? "d0" : "d1", {0.5f + 0.01f * static_cast<float>(i), 3.f});
  for (int i = LiveNumbers(s); i < 60; ++i) {
    // The way a hit shows its number: through an enemy's damage, which also flashes it.
    (void)fx;
    for (df::Component* c : s.components())
      if (auto* ec = dynamic_cast<df::EnemyController*>(c); ec && ec->gameObject().activeInHierarchy()) {
        ec->TakeDamage(df::Money(1), false, false);
        break;
      }
  }
}

void BM_CrowdedBattleFrame(benchmark::State& state) {
  df::Game game(Options("df_bench_battle_frame"));
  df::DataManager::Instance(game.ctx())->tutorialOrder = 11;
  game.Frame(1.f / 60.f);
  auto* gm = df::GameManager::Find(game.scene());
  gm->invincible = true;
  game.scene().FindComponent<df::EnemySpawner>()->StopAllCoroutineInSpawner();
  for (int i = 0; i < 3; ++i) {  // pools grown to the crowd before timing
    TopUp(game);
    for (int f = 0; f < 30; ++f) game.Frame(1.f / 60.f);
  }
  TopUp(game);
  int frames = 0;
  for (auto _ : state) {
    game.Frame(1.f / 60.f);
    if (++frames % 20 == 0) {
      state.PauseTiming();
      TopUp(game);
      state.ResumeTiming();
    }
  }
  state.counters["enemies"] = LiveCount<df::EnemyController>(game.scene());
  state.counters["drops"] = LiveCount<df::DropsController>(game.scene());
  state.counters["numbers"] = LiveNumbers(game.scene());
  game.Quit();
}
BENCHMARK(BM_CrowdedBattleFrame)->Unit(benchmark::kMicrosecond);

// Ten simulated minutes of a normal battle from a fresh start (deaths,
// restarts and stage changes included).
void BM_TenMinutesOfBattle(benchmark::State& state) {
  double ratio = 0;
  for (auto _ : state) {
    state.PauseTiming();
    df::Game game(Options("df_bench_battle_run"));
    df::DataManager::Instance(game.ctx())->tutorialOrder = 11;
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < 60 * 600; ++f) game.Frame(1.f / 60.f);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ratio = 600.0 / wall;
    state.PauseTiming();
    game.Quit();
    state.ResumeTiming();
  }
  state.counters["simulated_to_wall"] = ratio;
}
BENCHMARK(BM_TenMinutesOfBattle)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
