// melee_enemy.h — the two kinds of enemy: MeleeEnemy (every normal enemy,
// mutation and stage boss: walk in, dash, trade blows, jump back, re-dash)
// and PlayerEnemy (the demon-shaped final boss: steps back instead of
// jumping, drops nothing, and its death ends the battle).
//
// Definitions: battle/attack_cycle.cpp (the shared steps), battle/melee_enemy.cpp,
// battle/player_enemy.cpp.
#pragma once

#include "battle/enemy_controller.h"

namespace df {

class MeleeEnemy : public EnemyController {
 public:
  static constexpr const char* kTypeName = "MeleeEnemy";
  std::string_view TypeName() const override { return kTypeName; }

  void Awake() override;
  void OnObjectSpawn() override;
  void HitByBasicAttack() override;
  void JumpToBack();

  static void Expose(Registry& r);
};

class PlayerEnemy : public EnemyController {
 public:
  static constexpr const char* kTypeName = "PlayerEnemy";
  std::string_view TypeName() const override { return kTypeName; }

  Animator* animator = nullptr;  // plays "attack", "die" and "idle"
  // Height added to the ground line for this kind (shared by the class; per process).
  static float& Yoffset(Context& ctx);

  void Awake() override;
  void OnObjectSpawn() override;
  void HitByBasicAttack() override;
  void WhenPlayerDieAction() override;
  void Back();
  void DiePlayerEnemy();
  void DieAnimation();

  static void Expose(Registry& r);

 protected:
  void Killed(bool dieMotion) override;
};

}  // namespace df
