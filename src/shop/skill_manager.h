// skill_manager.h — the skill executor: what each of the eleven skills does
// in battle when its slot fires (missiles, lightning, meteors, fire, heal,
// shield, rage, the money fountain, item charging, cooldown decrease).
//
// The slots (ShopManager) decide when a skill fires and count its cooldown;
// this component only carries the skill out. Every timed part of a skill
// (ticks, delayed ends, the hiding of an effect) is a routine of its own on
// this component, so overlapping activations never share a timer.
//
// Definitions, by behaviour:
//   shop/skill_effects.cpp        activation, the strength of a skill, the five attacks
//   shop/skill_support_effects.cpp  heal, shield, rage, money fountain, item charging,
//                                 cooldown decrease, and the effect objects' holds
//   shop/skill_manager_expose.cpp   the automation / scene-data description
#pragma once

#include <array>

#include "core/money.h"
#include "engine/math.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"

namespace df {

class Registry;
class GameManager;
class ShopManager;
class ObjectPooler;

class SkillManager : public NamedComponent<SkillManager> {
 public:
  static constexpr const char* kTypeName = "SkillManager";
  // Physics layer of the missiles and meteors: a volley waits in one place
  // before it leaves, and its projectiles have nothing to say to each other.
  static constexpr int kProjectileLayer = 10;

  // ---- references and places, found at creation ---------------------------------
  GameManager* gameManager = nullptr;            // "GameManager": the demon
  ShopManager* shopManager = nullptr;            // "ShopManager": skill assets, production formulas
  ObjectPooler* particleObjectPooler = nullptr;  // "ParticleObjectPooler": effects and projectiles
  Vec2 LinearMissileDestPos;                     // "MissileDestinationPos": shadow missiles' aim
  Vec2 skillSpawnPos;                            // "SkillSpawnPos": where meteors start
  Vec2 playerPos;                                // the object tagged "Player": missiles' start

  // ---- effect objects of the supporting skills (scene) ------------------------------
  GameObject* heal = nullptr;                    // skill 5
  GameObject* invincibleShield = nullptr;        // skill 6
  GameObject* rageMode = nullptr;                // skill 7
  GameObject* moneyFountain = nullptr;           // skill 8
  GameObject* itemCharging = nullptr;            // skill 9
  GameObject* skillCooltimeDecreaser = nullptr;  // skill 10

  // ---- tuning (code defaults; the scene may override) --------------------------------
  int shadowMissileCount = 5;        // missiles of one shadow volley
  float shadowMissileInterval = 0.2f;  // seconds between two missiles
  int meteorCount = 20;              // meteors of one shower
  float meteorInterval = 0.1f;       // seconds between two meteors
  Vec2 groundFirePos{0.f, 1.8f};     // where the ground fire burns
  Vec2 flameBurstPos{0.f, 2.5f};     // where the flame burst rises
  Vec2 bigLightningPos{0.3f, 3.5f};  // where the big lightning charges
  float fireTickInterval = 0.15f;    // seconds between two ground-fire ticks
  float moneyTickInterval = 0.1f;    // seconds between two fountain payments

  // ---- operations -------------------------------------------------------------------
  // Carries out skill `skillNum` (0–10) once; refused while the demon is dead.
  void ActivateSkill(int skillNum);
  // The money fountain's base per tick: the stage's reward base × 0.5.
  Money CalculateGetMoney();
  // A(s, n) at the skill's current level, in single precision (0 without its asset).
  float SkillAmountNow(int skillNum) const;

  // The ground fire's ticks: every enemy burns each 0.15 s until durationTime has passed.
  Routine FireTickDamage(float durationTime, Money damage, ObjectHandle fire);
  // The big lightning's discharge on every enemy.
  void LighteningExplosion(GameObject* origin, Money damage);
  // The money fountain: pays `money` at once and every 0.1 s until durationTime has passed.
  Routine IncreaseMoney(Money money, float durationTime);
  // Waits `duration` seconds of game time, then lets go of `effect` (hidden when nobody holds it).
  Routine DisableEffect(ObjectHandle effect, float duration);
  void DisableInvincible();
  void DisableRagemode();

  // Activations of the shield and of rage whose end has not come yet.
  int RunningShields() const { return runningShields_; }
  int RunningRages() const { return runningRages_; }

  void Awake() override;
  static void Expose(Registry& r);

 private:
  // Skill bodies (activation step 3).
  void ShadowMissile(const Money& k);
  void Lightning(const Money& k);
  void Meteor(const Money& k);
  void Flame(const Money& k);
  void BigLightning(const Money& k);
  void Heal(const Money& k);
  void InvincibleShield(float seconds);
  void RageMode(float seconds);
  void MoneyFountain(const Money& k);
  void ItemCharging(const Money& k);
  void CoolTimeDecrease(float fraction);

  // Shows an effect object and takes a hold on it for `seconds`; the object is
  // hidden when its last hold ends, so a second activation keeps it shown.
  void ShowEffectFor(GameObject* effect, float seconds);
  int& HoldsOf(GameObject* effect);
  Routine EndShieldLater(float seconds);
  Routine EndRageLater(float seconds);

  std::array<GameObject*, 6> effects_{};  // the six effect objects, in field order
  std::array<int, 6> holds_{};            // running holds per effect object
  int spareHolds_ = 0;                    // holds of an object that is none of the six
  int runningShields_ = 0;
  int runningRages_ = 0;
};

}  // namespace df
