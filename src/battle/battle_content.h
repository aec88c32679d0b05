// battle_content.h — the battle's content (assets/content/enemies.json):
// enemy growth, the spawn table and mutation species per theme, the spawn
// lanes, and every enemy template's base values.
//
// Loaded and checked once per process; a fault stops the program with one
// line naming the file, the field and the index.
#pragma once

#include <string>
#include <vector>

#include "battle/enemy_spawner.h"
#include "core/money.h"
#include "engine/math.h"

#include <nlohmann/json.hpp>

namespace df {

class Context;
class PrefabLibrary;
class Scene;

struct EnemyGrowth {
  float strengthIncrement = 0.f;    // linear health/damage growth per stage
  float strengthExponential = 1.f;  // exponential health/damage base per stage
  float goldIncrement = 0.f;        // linear gold growth per stage
  float goldExponential = 1.f;      // exponential gold base per stage
  float strengthByTheme = 0.f;      // strength step per theme
};

// One enemy species: the pool tag, which template shape it takes, its art and base values.
struct EnemyTemplate {
  std::string tag;                  // pool tag
  std::string kind = "melee";       // "melee" or "player" (the final bosses)
  std::string art;                  // picture name of the body
  Money basicMaxHp = Money(10);     // health at stage 0
  Money basicDamage = Money(1);     // damage per contact at stage 0
  Money basicRewardGold;            // gold at stage 0
  int rewardGoldNumber = 2;         // least number of gold drops
  float rewardGemPossibility = 0.f; // chance that gems drop
  int rewardGem = 0;                // gem drops when they drop
  bool boss = false;
  std::string deathEffect;          // effect pool tag
  float jumpPower = 1.f;            // back-jump height scale
  float reAttackDelay = 0.3f;       // seconds of a re-dash
  float scale = 1.f;                // size of the body
  int poolSize = 4;                 // copies made at start
};

struct BattleContent {
  bool loaded = false;
  EnemyGrowth growth;
  std::vector<EnemyName> enemyNames;                 // one row per theme
  std::vector<MutationEnemyName> mutationEnemyNames; // one list per theme
  std::vector<Vec2> spawnLanes;                      // world positions of the lanes
  std::vector<EnemyTemplate> templates;              // every pooled enemy

  const EnemyTemplate* Template(const std::string& tag) const;
};

// Reads and checks enemies.json into ctx.Get<BattleContent>() and adds one
// prefab per enemy template ("enemy_<tag>") built from the shape prefabs.
void LoadBattleContent(Context& ctx);
// Once the scene is built, before anything wakes: every hit effect of the
// catalog and every death effect of the templates is the tag of a pool of
// "ParticleObjectPooler", or the effect would silently never show.
void CheckEffectNames(Context& ctx, Scene& scene);
// The same from a parsed document (tests); throws ContentError.
void ReadBattleContent(const nlohmann::json& doc, const std::string& file, BattleContent& out);

}  // namespace df
