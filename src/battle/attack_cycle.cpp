// attack_cycle.cpp — the movement cycle both enemy kinds share: walk in,
// dash at the demon, settle at the fall-back point, re-dash. Every movement
// animates the body and is kept in actionTween so that a contact can stop it.
#include "battle/enemy_controller.h"
#include "battle/game_manager.h"
#include "engine/context.h"

namespace df {

void EnemyController::FindCyclePlaces() {
  Scene& s = scene();
  if (GameObject* o = s.FindAny("StartPosX")) initStartPos = o->position();
  if (GameObject* o = s.FindWithTag("Player")) fightPos = o->position();
  if (GameObject* o = s.FindAny("ReAttackPosX")) reAttackPos = o->position();
}

void EnemyController::PlaceOnGround(float g) {
  startPos = {initStartPos.x + ctx().random.Range(-0.7f, 0.7f), g};
  fightPos = {fightPos.x, g};
  reAttackPos = {reAttackPos.x, g};
}

bool EnemyController::RetreatIfDead() {
  if (!gameManager || !gameManager->playerDead) return false;
  WhenPlayerDieAction();
  return true;
}

void EnemyController::SetStartPos() {
  if (!body || (gameManager && gameManager->playerDead)) return;
  actionTween = scene()
                    .tweens()
                    .Move(body, startPos, ctx().random.Range(0.9f, 1.1f))
                    .SetEase(Ease::Linear)
                    .OnComplete([this] { Dash(); });
}

void EnemyController::Dash() {
  if (RetreatIfDead() || !body) return;
  if (ctx().random.Range(0.f, 1.f) > 0.5f) {
    waitDelay = 1.5f;  // a pause, then a fast dash
    firstAttackDelay = 0.5f;
  } else {
    waitDelay = 0.f;  // a slow dash at once
    firstAttackDelay = 1.2f;
  }
  // No completion step: the dash ends in the contact.
  actionTween =
      scene().tweens().Move(body, fightPos, firstAttackDelay).SetDelay(waitDelay).SetEase(Ease::Linear);
}

void EnemyController::ForceToBack() {
  if (RetreatIfDead() || !body) return;
  actionTween = scene()
                    .tweens()
                    .Move(body, reAttackPos, 0.4f)
                    .SetEase(Ease::QuintOut)
                    .OnComplete([this] { ReDash(); });
}

void EnemyController::ReDash() {
  if (RetreatIfDead() || !body) return;
  actionTween = scene().tweens().Move(body, fightPos, reAttackDelay).SetEase(Ease::Linear);
}

}  // namespace df
