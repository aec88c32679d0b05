// player_enemy.cpp — the demon-shaped final boss: its own nodes, the step
// back after a contact, and a death that ends the battle instead of paying.
#include "battle/game_manager.h"
#include "battle/melee_enemy.h"
#include "core/data_manager.h"
#include "battle/battle_links.h"
#include "engine/context.h"
#include "engine/scene/physics.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"

namespace df {

namespace {
// Runs the final boss that looks like the demon, standing a fixed offset above the ground line.
// Awake finds his nodes by name, and each spawn places him again at the raised height. A contact
// trades blows and then moves the body back towards the attack position, while a death makes it
// jump first and play the death afterwards. DieAnimation closes the battle through the manager's
// playerDead flag and starts the ending.
struct PlayerEnemyStatics {
  float yoffset = 0.5f;  // world units above the ground line
};
}  // namespace

// Returns a reference into the context's own storage, so a changed offset applies to later spawns
// in that context.
float& PlayerEnemy::Yoffset(Context& ctx) { return ctx.Get<PlayerEnemyStatics>().yoffset; }

void PlayerEnemy::Awake() {
  FindManagers();
  GameObject* root = &gameObject();
  hp = GameManager::FindDescendentTransform(root, "hp");
  hpBar = GameManager::FindDescendentTransform(root, "hpBar");
  shadow = GameManager::FindDescendentTransform(root, "shadow");
  body = GameManager::FindDescendentTransform(root, "heroSprite");
  if (body) bodyAnimator = body->GetComponent<Animator>();
  if (GameObject* head = GameManager::FindDescendentTransform(root, "head"))
    bodySprite = head->GetComponent<SpriteRenderer>();
  const float y = Yoffset(ctx());
  // Only the remembered start positions are raised here, not the nodes: a bar at local y 1.2 is
  // remembered at 1.7 with the offset of 0.5.
  if (hp) initHpbarLocalPos = hp->transform.localPosition + Vec2{0.f, y};
  if (shadow) initShadowLocalPos = shadow->transform.localPosition + Vec2{0.f, y};
  FindCyclePlaces();
  animator = root->GetComponentInChildren<Animator>(true);
}

void PlayerEnemy::OnObjectSpawn() {
  EnemyController::OnObjectSpawn();
  // Follows the base spawn so that the raised height has the last word before SetStartPos runs.
  PlaceOnGround(initPosY + Yoffset(ctx()));
  SetStartPos();
}

void PlayerEnemy::HitByBasicAttack() {
  if (!TradeBlows()) return;
  if (animator) animator->SetTrigger("attack");
  // Tested after the exchange, since a step back begun after a fatal blow would overwrite
  // actionTween, which holds the death jump.
  if (!die) Back();
}

void PlayerEnemy::Back() {
  if (!body) return;
  const float dx = ctx().random.Range(0.f, 0.5f);
  actionTween = scene()
                    .tweens()
                    .Move(body, reAttackPos + Vec2{dx, 0.f}, 0.5f)
                    .SetEase(Ease::Linear)
                    .OnComplete([this] { ForceToBack(); });
}

void PlayerEnemy::Killed(bool) { DiePlayerEnemy(); }

void PlayerEnemy::DiePlayerEnemy() {
  StopActionTweens();
  if (body) {
    Random& rnd = ctx().random;
    const float dx = rnd.Range(0.f, 0.5f);
    // With a jumpPower of 2 the jump is between 1.4 and 2.6 high.
    const float height = rnd.Range(0.7f, 1.3f) * jumpPower;
    actionTween = scene()
                      .tweens()
                      .Jump(body, reAttackPos + Vec2{dx, 0.f}, height, 1, 0.5f)
                      .SetEase(Ease::Linear)
                      .OnComplete([this] { DieAnimation(); });
  }
  // Contact ends as the jump begins, half a second before the death animation.
  if (coll) coll->SetEnabled(false);
  if (hp) hp->SetActive(false);
  // With no body there is no jump to call DieAnimation at its end, so it is called directly.
  if (!body) DieAnimation();
}

void PlayerEnemy::DieAnimation() {
  if (animator) animator->SetTrigger("die");
  GameManager* gm = gameManager;
  // If the demon died first, his death stands and no ending is shown.
  if (!gm || gm->playerDead) return;
  // The flag also stops the ordinary flow: ReduceEnemyCount returns early, so no stage is added,
  // and a later fatal hit on the demon does not call PlayerDead.
  gm->playerDead = true;
  battle_sound::PlayerDie(scene());
  StopActionTweens();
  if (DataManager* dm = DataManager::Instance(ctx())) dm->currentKillMonsterCount += 1;
  gm->ShowLastEnding();
}

void PlayerEnemy::WhenPlayerDieAction() {
  if (coll) coll->SetEnabled(false);
  if (animator) animator->SetTrigger("idle");
}

}  // namespace df
