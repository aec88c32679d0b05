// enemy_controller.h — what every enemy on the strip shares: spawn set-up
// with stage scaling, the health bar and shadow under the moving body, damage
// with a floating number and a red flash, the death jump, rewards, and the
// retreat while the demon is dead. The relay EnemyCollisionDectection turns
// a touch of the demon into the contact exchange of the enemy's kind.
//
// Template shape: root (enemy component) → first child tagged "Enemy" with a
// trigger collider and EnemyCollisionDectection; below the root the nodes
// "body", "bodySprite" (SpriteRenderer + Animator), "hp", optional "hpBar"
// and "shadow". Definitions: battle/enemy_controller.cpp.
#pragma once

#include <string>

#include "core/money.h"
#include "core/object_pooler.h"
#include "engine/math.h"
#include "engine/scene/scene.h"
#include "engine/scene/tween.h"

namespace df {

class Registry;
class GameManager;
class EnemySpawner;
class Collider2D;
class Animator;
class SpriteRenderer;

class EnemyController : public Component, public IPooledObject {
 public:
  GameManager* gameManager = nullptr;     // found: "GameManager"
  EnemySpawner* enemySpawner = nullptr;   // found: "EnemySpawner"
  Collider2D* coll = nullptr;             // the hit collider, on the first child
  Money basicMaxHp = Money(10);           // health at stage 0
  Money finalMaxHp;                       // health at the current stage
  Money currentHp;                        // health left
  Money basicDamage = Money(1);           // damage per contact at stage 0
  Money finalDamage;                      // damage per contact at the current stage
  Money basicRewardGold;                  // gold at stage 0
  Money finalRewardGold;                  // gold at the current stage, split over the drops
  int rewardGoldNumber = 2;               // least number of gold drops
  float rewardGemPossibility = 0.f;       // chance, 0..1, that gems drop
  int rewardGem = 0;                      // gem drops when gems drop
  bool boss = false;                      // a stage boss
  GameObject* hp = nullptr;               // node "hp": the health bar group
  GameObject* hpBar = nullptr;            // node "hpBar": scaled by the health share; may be absent
  GameObject* shadow = nullptr;           // node "shadow": stays on the ground
  GameObject* body = nullptr;             // node "body": every movement animates it
  Animator* bodyAnimator = nullptr;       // on "bodySprite"
  SpriteRenderer* bodySprite = nullptr;   // on "bodySprite"; its bounds give the enemy's centre
  Vec2 initShadowLocalPos;                // template offsets from the body
  Vec2 initHpbarLocalPos;
  float initPosY = 0.f;                   // the ground line: world y when handed out
  bool die = false;                       // killed; further damage is ignored
  Vec2 whenPlayerDiePos;                  // where it gathers when the demon dies
  Tween actionTween;                      // the current movement
  std::string deathEffect;                // effect pool tag
  Tween colorTween;                       // the running hit flash

  // Shared by both kinds (their movement cycle, battle/melee_enemy.cpp).
  float jumpPower = 1.f;                  // back-jump height scale
  float waitDelay = 1.f;                  // seconds before a dash; drawn at every dash
  float firstAttackDelay = 0.6f;          // seconds of a dash; drawn at every dash
  float reAttackDelay = 0.3f;             // seconds of a re-dash
  Vec2 initStartPos;                      // "StartPosX"
  Vec2 startPos;                          // where the body walks first
  Vec2 fightPos;                          // the demon's place
  Vec2 reAttackPos;                       // "ReAttackPosX"

  // The creation hook; subclasses extend or replace it.
  void Awake() override;
  void OnObjectSpawn() override;
  virtual void TakeDamage(Money damage, bool dieMotion, bool critical);
  virtual void WhenPlayerDieAction();
  virtual void HitByBasicAttack() = 0;
  static void Expose(Registry& r);  // the shared base, by its own name

  void SetEnemyAbility();
  static Money CalculateExponentialFunc(float increaseAmount, int level);
  void ChangeHPBar();
  void DieMotion();
  void Die();
  void WhenPlayerDieActionNext();
  void StopActionTweens();

  void Update() override;
  void OnDisable() override;

  // The attack cycle both kinds share (battle/attack_cycle.cpp).
  void SetStartPos();
  void Dash();
  void ForceToBack();
  void ReDash();
  // Tests the demon's death at a step; true (and the retreat begun) when it is dead.
  bool RetreatIfDead();

  // Centre of the body picture's bounds in the world.
  Vec2 BodyCenter() const;
  // The demon's side of the contact exchange: the hit on this enemy, with its
  // sound and effect. Returns false (and retreats) when the demon is dead.
  bool ReceivePlayerHit();
  // Steps both kinds share when the demon touches them: retreat if the demon
  // is down (false), else stop the dash, take the demon's hit, swing the
  // demon's weapon and deal this enemy's blow (true).
  bool TradeBlows();

 protected:
  // Finds the managers and the hit collider (both kinds' creation hooks).
  void FindManagers();
  // The places of the attack cycle: "StartPosX", the demon, "ReAttackPosX".
  void FindCyclePlaces();
  // Puts the cycle's places on the ground line g.
  void PlaceOnGround(float g);
  // What a fatal hit leads to: the death jump or death at once.
  virtual void Killed(bool dieMotion);

 private:
  void PlaceHpAndShadow();
  void ShowFloatingNumber(const Money& damage, bool critical);
};

// Relays a touch of the demon to the enemy's contact exchange.
class EnemyCollisionDectection : public NamedComponent<EnemyCollisionDectection> {
 public:
  static constexpr const char* kTypeName = "EnemyCollisionDectection";
  EnemyController* enemyController = nullptr;  // of the parent object
  void Awake() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  static void Expose(Registry& r);
};

}  // namespace df
