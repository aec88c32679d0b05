// skill_effects_bench.cpp — the skills' cost: one headless frame of a strip
// of 40 enemies while the meteor shower, a volley of five shadow missiles
// and the ground fire hit them, against the same strip with no skill running.
// The figure to read is the difference of the two.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>

#include "battle/enemy_controller.h"
#include "battle/enemy_spawner.h"
#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "core/object_pooler.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "game/game.h"
#include "shop/shop_manager.h"
#include "shop/skill.h"
#include "shop/skill_manager.h"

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

int LiveEnemies(df::Scene& s) {
  int n = 0;
  for (df::Component* c : s.components())
    if (dynamic_cast<df::EnemyController*>(c) && c->gameObject().activeInHierarchy()) ++n;
  return n;
}

// Keeps 40 enemies on the strip that no skill can kill.
void TopUp(df::Game& game) {
  df::Scene& s = game.scene();
  auto* enemies = s.FindAny("EnemyObjectPooler")->GetComponent<df::ObjectPooler>();
  auto* spawner = s.FindComponent<df::EnemySpawner>();
  static const char* tags[] = {"e0_0", "e0_1", "e0_2", "e0_3", "m0_0", "m0_1"};
  for (int i = LiveEnemies(s), k = 0; i < 40; ++i, ++k) {
    df::GameObject* e = enemies->GetPooledObject(tags[k % 6], spawner->spawnPos[static_cast<size_t>(k % 3)]->position());
    e->GetComponent<df::EnemyController>()->currentHp = df::Money(1e30);
  }
}

// The three attacks fired again whenever the last of them has ended, so that
// every timed frame has all of them under way (the shower lasts 2.6 s, the fire 3.7 s).
void Fire(df::SkillManager& sk) {
  for (int s : {0, 2, 3}) sk.ActivateSkill(s);
}

void Run(benchmark::State& state, bool withSkills) {
  df::Game game(Options(withSkills ? "df_bench_skills_on" : "df_bench_skills_off"));
  df::DataManager* dm = df::DataManager::Instance(game.ctx());
  dm->tutorialOrder = 11;
  game.Frame(1.f / 60.f);
  df::Scene& s = game.scene();
  auto* gm = df::GameManager::Find(s);
  gm->invincible = true;
  s.FindComponent<df::EnemySpawner>()->StopAllCoroutineInSpawner();
  std::array<df::Skill, df::kSkillCount> skills{};
  auto* shop = s.FindComponent<df::ShopManager>();
  shop->skillUpgradePro.clear();
  for (int i = 0; i < df::kSkillCount; ++i) {
    skills[static_cast<size_t>(i)].basicAmount = 1.f;
    dm->skillUpgradeLevel[static_cast<size_t>(i)] = 0;
    shop->skillUpgradePro.push_back(&skills[static_cast<size_t>(i)]);
  }
  auto* sk = s.FindComponent<df::SkillManager>();
  // Pools grown to two overlapping rounds before timing.
  TopUp(game);
  if (withSkills) {
    Fire(*sk);
    for (int f = 0; f < 120; ++f) game.Frame(1.f / 60.f);
    Fire(*sk);
    for (int f = 0; f < 120; ++f) game.Frame(1.f / 60.f);
  }
  int frames = 0;
  for (auto _ : state) {
    // Frames 0..155 of a round: the fire burns and the shower falls throughout.
    if (frames % 156 == 0) {
      state.PauseTiming();
      TopUp(game);
      if (withSkills) Fire(*sk);
      state.ResumeTiming();
    }
    game.Frame(1.f / 60.f);
    ++frames;
  }
  state.counters["enemies"] = LiveEnemies(s);
  state.counters["components"] = static_cast<double>(s.components().size());
  state.counters["numbers"] = s.FindAny("ParticleObjectPooler")->GetComponent<df::ObjectPooler>()->PoolCount("t0");
  state.counters["routines"] = static_cast<double>(s.routines().count());
  game.Quit();
}

void BM_StripOf40Enemies(benchmark::State& state) { Run(state, false); }
void BM_StripOf40EnemiesUnderMeteorsMissilesAndFire(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_StripOf40Enemies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StripOf40EnemiesUnderMeteorsMissilesAndFire)->Unit(benchmark::kMicrosecond);

}  // namespace
