// melee_enemy.cpp — every normal enemy, mutation and stage boss: the contact
// exchange and the jump back after it.
#include "battle/game_manager.h"
#include "battle/melee_enemy.h"
#include "engine/context.h"
#include "engine/ui/ui.h"

namespace df {

void MeleeEnemy::Awake() {
  EnemyController::Awake();
  FindCyclePlaces();
}

void MeleeEnemy::OnObjectSpawn() {
  EnemyController::OnObjectSpawn();
  PlaceOnGround(initPosY);
  SetStartPos();
}

void MeleeEnemy::HitByBasicAttack() {
  if (!TradeBlows() || die) return;
  if (!boss && ctx().random.Range(0.f, 1.f) > 0.8f && bodyAnimator) bodyAnimator->SetTrigger("Beaten");
  JumpToBack();
}

void MeleeEnemy::JumpToBack() {
  if (!body) return;
  Random& rnd = ctx().random;
  // A boss never lands in front of the fall-back point.
  const float dx = boss ? rnd.Range(0.f, 0.5f) : rnd.Range(-0.5f, 0.5f);
  const float height = rnd.Range(0.7f, 1.3f) * jumpPower;
  actionTween = scene()
                    .tweens()
                    .Jump(body, reAttackPos + Vec2{dx, 0.f}, height, 1, 0.5f)
                    .SetEase(Ease::Linear)
                    .OnComplete([this] { ForceToBack(); });
}

}  // namespace df
