// item_lift.cpp — how a held item looks: lifted above the board while the
// finger holds it (drawn over every other item, a little larger, with a
// shadow), the item it would merge with lit up, and a short shake when it is
// let go on an item it cannot merge with, so the player sees nothing merged.
//
// Only the look changes here: where the item goes and what merges stay with
// Moving and CheckMergable.
#include "board/items.h"

#include "engine/scene/physics.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui.h"
#include "shop/shop_manager.h"

namespace df {

namespace {
constexpr float kLiftScale = 1.18f;                  // of the item's own size
constexpr Vec2 kShadowOffset{0.1f, -0.16f};          // world units, down and to the right
constexpr Color kShadowColor{0.f, 0.f, 0.f, 0.42f};
constexpr Vec2 kGlowSize{200.f, 200.f};             // reference pixels; an item is 128
constexpr float kShakeSeconds = 0.35f;               // real time: a paused board still answers
constexpr float kShakeDegrees = 14.f;
}  // namespace

Items* Items::ItemUnderCentre(bool matchingOnly) const {
  if (!coll) return nullptr;
  const auto hits = const_cast<Items*>(this)->scene().physics().OverlapCircleAll(gameObject().position(),
                                                                                0.01f * coll->worldRadius());
  for (Collider2D* c : hits) {
    GameObject& o = c->gameObject();
    if (o.tag != "Item" || &o == &gameObject() || o.destroyed()) continue;
    Items* other = o.GetComponent<Items>();
    if (!other) continue;
    if (!matchingOnly) return other;
    if (other->categoryNumber == categoryNumber && other->itemLevel == itemLevel) return other;
  }
  return nullptr;
}

void Items::Lift() {
  if (ShopManager::AutoMerging(ctx()) || lifted_) return;
  lifted_ = true;
  GameObject& self = gameObject();
  // Last among its siblings: drawn over every item, and stays on top once dropped.
  self.SetAsLastSibling();
  scene().tweens().KillAll(&self);  // a shake still running from the last drop
  restScale_ = self.transform.localScale;
  self.transform.localScale = restScale_ * kLiftScale;
  self.transform.localRotation = 0.f;
  Image* img = image();
  RectTransform* rt = self.GetComponent<RectTransform>();
  if (img && rt && self.parent()) {
    GameObject* s = scene().CreateObject("ItemShadow", self.parent());
    auto* srt = s->AddComponent<RectTransform>();
    srt->sizeDelta = rt->sizeDelta;
    auto* simg = s->AddComponent<Image>();
    simg->sprite = img->sprite;
    simg->color = kShadowColor;
    simg->raycastTarget = false;
    s->transform.localScale = self.transform.localScale;
    s->SetPosition(self.position() + kShadowOffset);
    // Just below the item in the drawing order.
    s->SetSiblingIndex(self.GetSiblingIndex());
    shadow_ = s->handle();
  }
  FollowLift();
}

void Items::FollowLift() {
  if (!lifted_) return;
  if (GameObject* s = shadow_.Get()) s->SetPosition(gameObject().position() + kShadowOffset);
  Items* target = ItemUnderCentre(true);
  GameObject* shown = litTarget_.Get();
  if (shown && (!target || &target->gameObject() != shown)) {
    UnlightTarget();
    shown = nullptr;
  }
  if (!target || shown) return;
  GameObject& t = target->gameObject();
  if (!t.parent()) return;
  // A ring below the partner, wider than the held item, so it shows around both.
  GameObject* glow = scene().CreateObject("MergeTargetGlow", t.parent());
  glow->AddComponent<RectTransform>()->sizeDelta = kGlowSize;
  auto* img = glow->AddComponent<Image>();
  img->sprite = "fx_merge_target";
  img->raycastTarget = false;
  glow->SetPosition(t.position());
  glow->SetSiblingIndex(t.GetSiblingIndex());
  litTarget_ = t.handle();
  glow_ = glow->handle();
}

void Items::UnlightTarget() {
  if (GameObject* g = glow_.Get()) scene().Destroy(g);
  glow_ = {};
  litTarget_ = {};
}

void Items::SetDown() {
  if (!lifted_) return;
  lifted_ = false;
  gameObject().transform.localScale = restScale_;
  if (GameObject* s = shadow_.Get()) scene().Destroy(s);
  shadow_ = {};
  UnlightTarget();
}

void Items::ShakeNo() {
  scene().tweens().KillAll(&gameObject());
  scene().tweens().ShakeRotation(&gameObject(), kShakeSeconds, kShakeDegrees, 6).SetRealTime(true).OnComplete(
      [h = gameObject().handle()] {
        if (GameObject* o = h.Get()) o->transform.localRotation = 0.f;
      });
}

void Items::OnPointerDown(const PointerEvent&) { Lift(); }

void Items::OnPointerUp(const PointerEvent&) {
  const bool wasLifted = lifted_;
  SetDown();
  if (ShopManager::AutoMerging(ctx())) return;
  // Dropped on an item it cannot merge with: say no, then stay put as the merge rules say.
  const bool refused = wasLifted && !ItemUnderCentre(true) && ItemUnderCentre(false);
  CheckMergable();
  if (refused && !gameObject().destroyed()) ShakeNo();
}

void Items::OnDestroy() {
  if (GameObject* s = shadow_.Get()) scene().Destroy(s);
  shadow_ = {};
  UnlightTarget();
}

}  // namespace df
