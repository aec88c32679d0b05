// drops_controller.cpp — a drop's toss, its landing on the ground line, the
// flight to its counter and the pay-out on arrival.
#include "battle/battle_links.h"
#include "battle/drops_controller.h"
#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "core/saturating.h"
#include "engine/context.h"
#include "engine/ui/events.h"
#include "engine/scene/physics.h"
#include "engine/ui/ui.h"

namespace df {

namespace {
// World position of a scene object; an element of a screen canvas is taken
// where it shows on the screen.
Vec2 WorldOf(Scene& s, GameObject* o) {
  if (!o) return {};
  if (auto* rt = o->GetComponent<RectTransform>(); rt && !rt->inWorld()) {
    EventSystem& ev = s.events();
    return ev.ScreenToWorld(rt->ScreenCenter(ev.screenSize));
  }
  return o->position();
}
}  // namespace

void DropsController::Awake() {
  Scene& s = scene();
  GameObject* gold = s.FindAny("goldImageUI");
  GameObject* gemUi = s.FindAny("gemImageUI");
  goldImage = gold ? gold->GetComponent<Animator>() : nullptr;
  gemImage = gemUi ? gemUi->GetComponent<Animator>() : nullptr;
  goldUIPos = WorldOf(s, gold);
  gemUIPos = WorldOf(s, gemUi);
  rigid2d = gameObject().GetComponent<Rigidbody2D>();
  if (rigid2d) gravityScale_ = rigid2d->gravityScale;
  if (GameObject* o = s.FindAny("GameManager")) gameManager = o->GetComponent<GameManager>();
}

void DropsController::OnObjectSpawn() {
  Random& rnd = ctx().random;
  const bool dead = gameManager && gameManager->playerDead;
  const float y = rnd.Range(1.f, 2.f);
  // Backwards with the scrolling world, or almost straight up while it stands still.
  const float x = dead ? rnd.Range(-0.2f, 0.2f) : rnd.Range(-3.5f, -1.5f);
  groundY_ = gameObject().position().y - landDepth;
  flying_ = false;
  flight_.Kill();
  if (rigid2d) {
    rigid2d->kinematic = false;
    rigid2d->gravityScale = gravityScale_;
    rigid2d->velocity = {};
    rigid2d->AddImpulse({x, y});
  }
  StartCoroutine(Flight());
}

Routine DropsController::Flight() {
  co_await WaitSeconds{1.7f};
  flying_ = true;
  if (rigid2d) {
    rigid2d->velocity = {};
    rigid2d->kinematic = true;
  }
  const Vec2 to = gem ? gemUIPos : goldUIPos;
  flight_ = scene()
                .tweens()
                .Move(&gameObject(), to, ctx().random.Range(0.5f, 0.65f))
                .SetEase(Ease::QuadIn)
                .OnComplete([this] {
                  if (gem) GetGem();
                  else GetCoin();
                });
}

void DropsController::Update() {
  // The ground line: a tossed drop lands and slides on with the world.
  if (flying_ || !rigid2d) return;
  Vec2 p = gameObject().position();
  if (p.y < groundY_ && rigid2d->velocity.y < 0.f) {
    p.y = groundY_;
    gameObject().SetPosition(p);
    rigid2d->velocity.y = 0.f;
    rigid2d->gravityScale = 0.f;  // resting: gravity no longer pulls it through the ground
  }
}

void DropsController::OnDisable() {
  StopAllCoroutines();
  flight_.Kill();
}

void DropsController::GetCoin() {
  battle_sound::GetCoin(scene());
  if (goldImage) goldImage->SetTrigger("Earn");
  if (gameManager) gameManager->GetGold(rewardGoldAmount);
  gameObject().SetActive(false);
}

void DropsController::GetGem() {
  battle_sound::GetGem(scene());
  if (gemImage) gemImage->SetTrigger("Earn");
  if (DataManager* dm = DataManager::Instance(ctx())) AddSaturating(dm->currentGem, rewardGemAmount);
  if (gameManager) gameManager->ResetText();
  gameObject().SetActive(false);
}

}  // namespace df
