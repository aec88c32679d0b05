// battle_expose.cpp — the one description of each battle component (other
// than GameManager) for scene data and automation.
#include "battle/art_motion.h"
#include "battle/drops_controller.h"
#include "battle/enemy_controller.h"
#include "battle/enemy_spawner.h"
#include "battle/eyes_blink.h"
#include "battle/game_manager.h"
#include "battle/melee_enemy.h"
#include "battle/missile_controller.h"
#include "core/money_json.h"
#include "engine/scene/engine_types.h"
#include "engine/scene/physics.h"
#include "engine/automation/registry.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"
#include "shop/shop_manager.h"

namespace df {

namespace {
// The fields and operations both enemy kinds share.
template <class T>
Registry::Builder<T>& Shared(Registry::Builder<T>& b) {
  using E = EnemyController;
  b.Field("gameManager", &E::gameManager)
      .Field("enemySpawner", &E::enemySpawner)
      .Field("coll", &E::coll)
      .Field("basicMaxHp", &E::basicMaxHp)
      .Field("finalMaxHp", &E::finalMaxHp)
      .Field("currentHp", &E::currentHp)
      .Field("basicDamage", &E::basicDamage)
      .Field("finalDamage", &E::finalDamage)
      .Field("basicRewardGold", &E::basicRewardGold)
      .Field("finalRewardGold", &E::finalRewardGold)
      .Field("rewardGoldNumber", &E::rewardGoldNumber)
      .Field("rewardGemPossibility", &E::rewardGemPossibility)
      .Field("rewardGem", &E::rewardGem)
      .Field("boss", &E::boss)
      .Field("hp", &E::hp)
      .Field("hpBar", &E::hpBar)
      .Field("shadow", &E::shadow)
      .Field("body", &E::body)
      .Field("bodyAnimator", &E::bodyAnimator)
      .Field("bodySprite", &E::bodySprite)
      .Field("initShadowLocalPos", &E::initShadowLocalPos)
      .Field("initHpbarLocalPos", &E::initHpbarLocalPos)
      .Field("initPosY", &E::initPosY)
      .Field("die", &E::die)
      .Field("whenPlayerDiePos", &E::whenPlayerDiePos)
      .Field("deathEffect", &E::deathEffect)
      .Field("jumpPower", &E::jumpPower)
      .Field("waitDelay", &E::waitDelay)
      .Field("firstAttackDelay", &E::firstAttackDelay)
      .Field("reAttackDelay", &E::reAttackDelay)
      .Field("initStartPos", &E::initStartPos)
      .Field("startPos", &E::startPos)
      .Field("fightPos", &E::fightPos)
      .Field("reAttackPos", &E::reAttackPos)
      .OpFn("OnObjectSpawn", [](T& e) { e.OnObjectSpawn(); })
      .OpFn("TakeDamage", [](T& e, Money d, bool dieMotion, bool critical) { e.TakeDamage(d, dieMotion, critical); })
      .OpFn("WhenPlayerDieAction", [](T& e) { e.WhenPlayerDieAction(); })
      .OpFn("HitByBasicAttack", [](T& e) { e.HitByBasicAttack(); })
      .OpFn("SetEnemyAbility", [](T& e) { e.SetEnemyAbility(); })
      .Static("CalculateExponentialFunc", &EnemyController::CalculateExponentialFunc)
      .OpFn("ChangeHPBar", [](T& e) { e.ChangeHPBar(); })
      .OpFn("DieMotion", [](T& e) { e.DieMotion(); })
      .OpFn("Die", [](T& e) { e.Die(); })
      .OpFn("WhenPlayerDieActionNext", [](T& e) { e.WhenPlayerDieActionNext(); })
      .OpFn("StopActionTweens", [](T& e) { e.StopActionTweens(); })
      .OpFn("SetStartPos", [](T& e) { e.SetStartPos(); })
      .OpFn("Dash", [](T& e) { e.Dash(); })
      .OpFn("ForceToBack", [](T& e) { e.ForceToBack(); })
      .OpFn("ReDash", [](T& e) { e.ReDash(); });
  return b;
}
}  // namespace

void EnemyController::Expose(Registry& r) {
  // Both enemy kinds share this base; its name reaches the first enemy of either kind
  // (and its static CalculateExponentialFunc, which needs no particular enemy).
  auto b = r.Base<EnemyController>("EnemyController");
  Shared(b);
}

void MeleeEnemy::Expose(Registry& r) {
  auto b = r.Component<MeleeEnemy>(kTypeName);
  Shared(b).Op("JumpToBack", &MeleeEnemy::JumpToBack);
}

void PlayerEnemy::Expose(Registry& r) {
  auto b = r.Component<PlayerEnemy>(kTypeName);
  Shared(b)
      .Field("animator", &PlayerEnemy::animator)
      .FieldFn("yoffset", [](PlayerEnemy& p) -> float& { return PlayerEnemy::Yoffset(p.ctx()); })
      .Op("Back", &PlayerEnemy::Back)
      .Op("DiePlayerEnemy", &PlayerEnemy::DiePlayerEnemy)
      .Op("DieAnimation", &PlayerEnemy::DieAnimation);
}

void EnemyCollisionDectection::Expose(Registry& r) {
  r.Component<EnemyCollisionDectection>(kTypeName).Field("enemyController", &EnemyCollisionDectection::enemyController);
}

void EnemyName::Expose(Registry& r) {
  r.Struct<EnemyName>("EnemyName")
      .Field("names", &EnemyName::names)
      .Field("b0", &EnemyName::b0)
      .Field("b1", &EnemyName::b1)
      .Field("minSpecies", &EnemyName::minSpecies)
      .Field("maxSpecies", &EnemyName::maxSpecies)
      .Field("minWaveSpawnAmount", &EnemyName::minWaveSpawnAmount)
      .Field("maxWaveSpawnAmount", &EnemyName::maxWaveSpawnAmount);
}

void MutationEnemyName::Expose(Registry& r) {
  r.Struct<MutationEnemyName>("MutationEnemyName").Field("names", &MutationEnemyName::names);
}

void EnemySpawner::Expose(Registry& r) {
  using S = EnemySpawner;
  r.Component<S>(kTypeName)
      .Field("enemyObjectPooler", &S::enemyObjectPooler)
      .Field("gameManager", &S::gameManager)
      .Field("shopManager", &S::shopManager)
      .Field("currentPosUI", &S::currentPosUI)
      .Field("initWavePosUI", &S::initWavePosUI)
      .Field("spawnPos", &S::spawnPos)
      .Field("warningGB", &S::warningGB)
      .Field("totalWaveNumber", &S::totalWaveNumber)
      .Field("currentWaveNumber", &S::currentWaveNumber)
      .Field("lastWave", &S::lastWave)
      .Field("firstWave", &S::firstWave)
      .Field("waveProgressing", &S::waveProgressing)
      .Field("enemyNames", &S::enemyNames)
      .Field("mutationEnemyNames", &S::mutationEnemyNames)
      .Field("currentSpawnedNumber", &S::currentSpawnedNumber)
      .Field("basicMutationSpawnPossibility", &S::basicMutationSpawnPossibility)
      .Field("multipleMutationSpawnPossibilityByTheme", &S::multipleMutationSpawnPossibilityByTheme)
      .Field("currentMutationSpawnPossibility", &S::currentMutationSpawnPossibility)
      .Op("StartWave", &S::StartWave)
      .Op("CalculateMutationSpawnPossibilty", &S::CalculateMutationSpawnPossibilty)
      .OpFn("SpawnOneWaveEnemy", [](S& s) { s.StartCoroutine(s.SpawnOneWaveEnemy()); })
      .Op("ReduceEnemyCount", &S::ReduceEnemyCount)
      .Op("DecideNextWave", &S::DecideNextWave)
      .Op("MoveNextWave", &S::MoveNextWave)
      .Op("ResetWavePos", &S::ResetWavePos)
      .Op("ResetSpawner", &S::ResetSpawner)
      .Op("StopAllCoroutineInSpawner", &S::StopAllCoroutineInSpawner)
      .OpFn("StartNewStage", [](S& s, bool changeTheme, float delay) {
        s.StartCoroutine(s.StartNewStage(changeTheme, delay));
      });
}

void DropsController::Expose(Registry& r) {
  using D = DropsController;
  r.Component<D>(kTypeName)
      .Field("goldImage", &D::goldImage)
      .Field("gemImage", &D::gemImage)
      .Field("goldUIPos", &D::goldUIPos)
      .Field("gemUIPos", &D::gemUIPos)
      .Field("rigid2d", &D::rigid2d)
      .Field("gameManager", &D::gameManager)
      .Field("rewardGoldAmount", &D::rewardGoldAmount)
      .Field("rewardGemAmount", &D::rewardGemAmount)
      .Field("gem", &D::gem)
      .Field("landDepth", &D::landDepth)
      .OpFn("OnObjectSpawn", [](D& d) { d.OnObjectSpawn(); })
      .Op("GetCoin", &D::GetCoin)
      .Op("GetGem", &D::GetGem);
}

void MissileController::Expose(Registry& r) {
  using M = MissileController;
  r.Component<M>(kTypeName)
      .Field("damage", &M::damage)
      .Field("explosionName", &M::explosionName)
      .Field("particleObjectPooler", &M::particleObjectPooler)
      .Field("coll", &M::coll)
      .OpFn("OnObjectSpawn", [](M& m) { m.OnObjectSpawn(); })
      .Op("PlayExplosionSound", &M::PlayExplosionSound)
      .Op("DisableParticle", &M::DisableParticle);
}

void BackgroundController::Expose(Registry& r) { r.Component<BackgroundController>(kTypeName); }

void WarningSFX::Expose(Registry& r) {
  r.Component<WarningSFX>(kTypeName)
      .Op("WarningSound", &WarningSFX::WarningSound)
      .Op("DisableItself", &WarningSFX::DisableItself);
}

}  // namespace df
