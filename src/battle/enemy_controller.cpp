// enemy_controller.cpp — the behaviour every enemy shares: spawn set-up and
// stage scaling, the health bar and shadow, damage with its floating number
// and flash, the death jump, rewards, the retreat, and the contact relay.
#include <algorithm>
#include <cmath>

#include "battle/art_motion.h"
#include "battle/battle_links.h"
#include "battle/drops_controller.h"
#include "battle/enemy_controller.h"
#include "battle/enemy_spawner.h"
#include "battle/floating_numbers.h"
#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "core/item_info_manager.h"
#include "core/saturating.h"
#include "engine/context.h"
#include "engine/ui/events.h"
#include "engine/scene/physics.h"
#include "engine/media/picture.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"

namespace df {

namespace {
const Color kRed{1.f, 0.f, 0.f, 1.f};
const Color kWhiteColor{1.f, 1.f, 1.f, 1.f};
Money Widen(float f) { return Money(static_cast<double>(f)); }
}  // namespace

// ---- creation and spawn ---------------------------------------------------------

void EnemyController::FindManagers() {
  Scene& s = scene();
  if (GameObject* o = s.FindAny("GameManager")) gameManager = o->GetComponent<GameManager>();
  if (GameObject* o = s.FindAny("EnemySpawner")) enemySpawner = o->GetComponent<EnemySpawner>();
  coll = gameObject().childCount() > 0 ? gameObject().GetChild(0)->GetComponent<Collider2D>() : nullptr;
}

void EnemyController::Awake() {
  FindManagers();
  GameObject* root = &gameObject();
  hp = GameManager::FindDescendentTransform(root, "hp");
  hpBar = GameManager::FindDescendentTransform(root, "hpBar");
  shadow = GameManager::FindDescendentTransform(root, "shadow");
  body = GameManager::FindDescendentTransform(root, "body");
  if (GameObject* bs = GameManager::FindDescendentTransform(root, "bodySprite")) {
    bodyAnimator = bs->GetComponent<Animator>();
    bodySprite = bs->GetComponent<SpriteRenderer>();
  }
  if (hp) initHpbarLocalPos = hp->transform.localPosition;
  if (shadow) initShadowLocalPos = shadow->transform.localPosition;
}

void EnemyController::OnObjectSpawn() {
  if (body) body->transform.localPosition = {0.f, 0.f};
  // A copy back from the pool may still carry its last life's movements.
  StopActionTweens();
  colorTween.Kill();
  PlaceHpAndShadow();
  if (coll) coll->SetEnabled(true);
  if (hp) hp->SetActive(true);
  if (bodySprite) bodySprite->color = kWhiteColor;
  die = false;
  initPosY = gameObject().position().y;
  whenPlayerDiePos = {ctx().random.Range(0.43f, 0.57f), initPosY};
  SetEnemyAbility();
  currentHp = finalMaxHp;
  if (body) body->transform.localRotation = 0.f;
  ChangeHPBar();
}

void EnemyController::SetEnemyAbility() {
  const DataManager* dm = DataManager::Instance(ctx());
  const int s = dm ? std::max(0, dm->currentStage) : 0;  // a hand-set negative plays as 0
  const GameManager* gm = gameManager;
  const float strengthExp = gm ? gm->enemyStrengthExponentialIncreaseRatio : 1.f;
  const float strengthLin = gm ? gm->enemyStrengthIncrementIncreaseRatio : 0.f;
  const float goldExp = gm ? gm->enemyGetGoldExponentialIncreaseRatio : 1.f;
  const float goldLin = gm ? gm->enemyGetGoldIncrementIncreaseRatio : 0.f;
  const float theme = (gm ? gm->IncreaseEnemyAbilityByTheme() : 0.f) + 1.f;
  const Money strength =
      CalculateExponentialFunc(strengthExp, s) * Widen(strengthLin * static_cast<float>(s) + 1.f) * Widen(theme);
  finalMaxHp = basicMaxHp * strength;
  finalDamage = basicDamage * strength;
  finalRewardGold = basicRewardGold * CalculateExponentialFunc(goldExp, s) *
                    Widen(goldLin * static_cast<float>(s) + 1.f);
}

Money EnemyController::CalculateExponentialFunc(float x, int n) {
  // In chunks of 30 so that no single-precision power overflows; Money keeps the magnitude.
  Money result(1.0);
  if (n >= 30) {
    const Money chunk = Widen(std::pow(x, 30.f));
    for (int i = 0; i < n / 30; ++i) result = result * chunk;
  }
  return result * Widen(std::pow(x, static_cast<float>(n % 30)));
}

// ---- per frame ---------------------------------------------------------------------

void EnemyController::PlaceHpAndShadow() {
  if (!body) return;
  const Vec2 b = body->position();
  // All three hang below this object: its parents are walked once for them.
  GameObject* objects[3];
  Vec2 world[3];
  size_t n = 0;
  if (hp) objects[n] = hp, world[n++] = b + initHpbarLocalPos;
  if (shadow) objects[n] = shadow, world[n++] = Vec2{b.x, initPosY} + initShadowLocalPos;
  // The hit collider follows the body.
  if (coll) objects[n] = &coll->gameObject(), world[n++] = b;
  gameObject().SetChildPositions(objects, world, n);
}

void EnemyController::Update() { PlaceHpAndShadow(); }

void EnemyController::OnDisable() {
  StopAllCoroutines();
  // Back in the pool: a movement still running would otherwise finish later
  // and call Die() for an enemy the restart has already cleared.
  StopActionTweens();
  colorTween.Kill();
  if (body) scene().tweens().KillAll(body);
}

void EnemyController::ChangeHPBar() {
  if (!hpBar) return;
  const float share = static_cast<float>(static_cast<double>(currentHp / finalMaxHp));
  hpBar->transform.localScale = {share < 0.f ? 0.f : share, 1.f};
}

Vec2 EnemyController::BodyCenter() const {
  if (!bodySprite) return body ? body->position() : gameObject().position();
  const GameObject& o = bodySprite->gameObject();
  const Vec2 at = o.position();
  const Picture* pic = const_cast<EnemyController*>(this)->ctx().Get<PictureLibrary>().Find(bodySprite->sprite);
  if (!pic) return at;
  const Vec2 size = pic->WorldSize();
  const Vec2 scale = o.lossyScale();
  // The pivot is a fraction of the box from its top-left corner, y down.
  return {at.x + (0.5f - pic->pivot.x) * size.x * scale.x, at.y + (pic->pivot.y - 0.5f) * size.y * scale.y};
}

// ---- damage and death ------------------------------------------------------------------

void EnemyController::ShowFloatingNumber(const Money& damage, bool critical) {
  GameManager* gm = gameManager;
  if (!gm || !gm->particleObjectPooler) return;
  const Vec2 world = BodyCenter();
  GameObject* number = gm->particleObjectPooler->GetPooledObject("t0", world, 0.f);
  if (!number) return;
  const std::string words = damage.ToString("0.##");
  // A critical number is 1.4 times the size of a normal one.
  const float scale = critical ? 1.4f : 1.f;
  if (gm->mainCanvas) {
    number->SetParent(gm->mainCanvas, false);
    number->SetAsFirstSibling();
    // Kept at the same place on the screen: the canvas works in reference pixels.
    if (auto* rt = number->GetComponent<RectTransform>()) {
      EventSystem& ev = scene().events();
      rt->anchorMin = rt->anchorMax = {0.f, 0.f};
      // A burst of hits fans out instead of piling into one column, and no
      // number starts on top of one still rising from a neighbour.
      const int slot = NextFloatingNumberSlot(ctx());
      rt->anchoredPosition = ClearOfOtherNumbers(*gm->particleObjectPooler, number,
                                                 ev.ScreenToCanvas(ev.WorldToScreen(world)) + FloatingNumberSpread(slot),
                                                 words, scale);
      if (auto* f = number->GetComponent<FloatingNumber>()) f->driftX = FloatingNumberDrift(slot);
    }
  }
  if (Text* t = number->GetComponentInChildren<Text>(true)) {
    t->text = words;
    t->color = critical ? kRed : kWhiteColor;
  }
  number->transform.localScale = {scale, scale};
  gm->particleObjectPooler->DisableParticleSystem(number, 1.f);
}

void EnemyController::TakeDamage(Money damage, bool dieMotion, bool critical) {
  if (die) return;
  ShowFloatingNumber(damage, critical);
  colorTween.Kill();
  if (bodySprite) {
    bodySprite->color = kRed;
    colorTween = scene().tweens().Color(bodySprite, kWhiteColor, 0.35f).SetEase(Ease::CubicIn);
  }
  currentHp = currentHp - damage;
  ChangeHPBar();
  if (currentHp <= Money(0)) {
    die = true;
    Killed(dieMotion);
  }
}

void EnemyController::Killed(bool dieMotion) {
  if (dieMotion) DieMotion();
  else Die();
}

void EnemyController::DieMotion() {
  StopActionTweens();
  if (body) {
    Tweens& tw = scene().tweens();
    tw.ShakeRotation(body, 0.35f, 45.f, 10);
    actionTween = tw.Jump(body, {1.5f, 0.8f}, 1.f, 1, 0.45f).SetRelative().SetEase(Ease::Linear).OnComplete([this] {
      Die();
    });
  }
  if (coll) coll->SetEnabled(false);
  if (hp) hp->SetActive(false);
  if (!body) Die();
}

void EnemyController::Die() {
  Random& rnd = ctx().random;
  GameManager* gm = gameManager;
  const Vec2 at = BodyCenter();
  ObjectPooler* drops = gm ? gm->dropsObjectPooler : nullptr;
  const int n = rewardGoldNumber + rnd.Range(0, 2);
  if (drops && n > 0) {
    const Money share = finalRewardGold / Money(static_cast<double>(n));
    for (int i = 0; i < n; ++i)
      if (GameObject* d = drops->GetPooledObject("d0", at, 0.f))
        if (auto* dc = d->GetComponent<DropsController>()) dc->rewardGoldAmount = share;
  }
  DataManager* dm = DataManager::Instance(ctx());
  // A boss pays gems only on the first clear of its stage.
  if (!boss || (dm && dm->farthestStage == dm->currentStage)) {
    if (rewardGemPossibility > rnd.Range(0.f, 1.f) && drops) {
      for (int i = 0; i < rewardGem; ++i)
        if (GameObject* d = drops->GetPooledObject("d1", at, 0.f))
          if (auto* dc = d->GetComponent<DropsController>()) dc->rewardGemAmount = 1;
    }
  }
  if (boss) battle_sound::EnemyBossDie(scene());
  else battle_sound::EnemyDie(scene());
  if (gm && gm->particleObjectPooler && !deathEffect.empty())
    if (GameObject* fx = gm->particleObjectPooler->GetPooledObject(deathEffect, at, 0.f))
      gm->particleObjectPooler->DisableParticleSystem(fx, 1.f);
  StopActionTweens();
  if (enemySpawner) enemySpawner->ReduceEnemyCount();
  if (dm) AddSaturating(dm->currentKillMonsterCount, 1);
  gameObject().SetActive(false);
}

void EnemyController::StopActionTweens() { actionTween.Kill(); }

// ---- the retreat while the demon is dead ------------------------------------------------

void EnemyController::WhenPlayerDieAction() {
  if (coll) coll->SetEnabled(false);
  // A dash still running would carry the body back to the fallen demon once the retreat ends.
  StopActionTweens();
  if (!body) return;
  scene()
      .tweens()
      .Move(body, whenPlayerDiePos, ctx().random.Range(0.3f, 0.4f))
      .SetEase(Ease::Linear)
      .OnComplete([this] { WhenPlayerDieActionNext(); });
}

void EnemyController::WhenPlayerDieActionNext() {
  if (!body) return;
  scene()
      .tweens()
      .Move(body, {-10.f, 0.f}, ctx().random.Range(1.6f, 1.8f))
      .SetRelative()
      .SetDelay(1.f)
      .SetEase(Ease::Linear);
}

// ---- the demon's side of the contact exchange --------------------------------------------

bool EnemyController::ReceivePlayerHit() {
  GameManager* gm = gameManager;
  if (!gm) return false;
  const bool critical = ctx().random.Range(0.f, 1.f) < gm->criticalRatio;
  const Vec2 at = BodyCenter();
  const std::string& effect = critical ? gm->criticalAttackEffect : gm->normalAttackEffect;
  if (critical) {
    battle_sound::PlayerCriticalAttack(scene());
  } else {
    const DataManager* dm = DataManager::Instance(ctx());
    const ItemInfoManager* items = ItemInfoManager::Instance(ctx());
    const ItemInfo* w = items && dm ? items->EntryFor(0, dm->currentEquippedItemNumber[0]) : nullptr;
    battle_sound::PlayerAttack(scene(), w ? w->sfxNumber : 0);
  }
  if (gm->particleObjectPooler && !effect.empty())
    if (GameObject* fx = gm->particleObjectPooler->GetPooledObject(effect, at, 0.f))
      gm->particleObjectPooler->DisableParticleSystem(fx, 1.f);
  TakeDamage(critical ? gm->finalDamage * Money(2.0) : gm->finalDamage, true, critical);
  return true;
}

bool EnemyController::TradeBlows() {
  GameManager* gm = gameManager;
  if (!gm) return false;
  if (gm->playerDead) {
    WhenPlayerDieAction();
    return false;
  }
  StopActionTweens();
  ReceivePlayerHit();
  if (!gm->playerDead && gm->playerAnimator) gm->playerAnimator->SetTrigger("attack");
  // The demon takes the blow even when its own hit has just killed this enemy.
  gm->TakeDamage(finalDamage);
  return true;
}

// ---- contact relay ---------------------------------------------------------------------------

void EnemyCollisionDectection::Awake() {
  GameObject* p = gameObject().parent();
  enemyController = p ? p->GetComponent<EnemyController>() : nullptr;
}

void EnemyCollisionDectection::OnTriggerEnter2D(Collider2D& other) {
  if (other.gameObject().tag != "Player" || !enemyController) return;
  enemyController->HitByBasicAttack();
}

}  // namespace df
