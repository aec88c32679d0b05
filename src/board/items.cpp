// items.cpp — an item's drag (follow the pointer inside the board) and its
// release (merge with a matching item under its centre, or stay put).
#include "board/items.h"

#include "core/data_manager.h"
#include "engine/ui/events.h"
#include "engine/scene/physics.h"
#include "engine/automation/registry.h"
#include "engine/ui/ui.h"
#include "shop/shop_manager.h"
#include "ui/sound_manager.h"

namespace df {

void Items::Awake() {
  coll = gameObject().GetComponent<Collider2D>();
  if (GameObject* s = scene().Find("ShopManager")) shopManager = s->GetComponent<ShopManager>();
  tutorialManager = scene().Find("TutorialManager");
}

ShopManager* Items::Shop() {
  if (!shopManager)
    if (GameObject* s = scene().FindAny("ShopManager")) shopManager = s->GetComponent<ShopManager>();
  return shopManager;
}

Image* Items::image() const { return gameObject().GetComponent<Image>(); }

Text* Items::levelBadge() const {
  GameObject* o = gameObject().Find("LevelText");
  return o ? o->GetComponent<Text>() : nullptr;
}

void Items::Moving() {
  if (ShopManager::AutoMerging(ctx())) return;
  ShopManager* shop = Shop();
  if (!shop) return;
  DataManager* dm = DataManager::Instance(ctx());
  if (dm && dm->tutorialOrder == 1) shop->TutorialHideFinger();
  const Vec2 p = scene().events().pointerWorld();
  gameObject().SetPosition({Clamp(p.x, shop->minX, shop->maxX), Clamp(p.y, shop->minY, shop->maxY)});
}

void Items::CheckMergable() {
  if (ShopManager::AutoMerging(ctx())) return;
  ShopManager* shop = Shop();
  if (!shop || !coll || gameObject().destroyed()) return;
  // A circle a hundredth of our own: in effect, the items whose circle holds our centre.
  const auto hits = scene().physics().OverlapCircleAll(gameObject().position(), 0.01f * coll->worldRadius());
  for (Collider2D* c : hits) {
    GameObject& o = c->gameObject();
    if (o.tag != "Item" || &o == &gameObject()) continue;
    Items* other = o.GetComponent<Items>();
    if (!other || other->categoryNumber != categoryNumber || other->itemLevel != itemLevel) continue;
    if (!ShopManager::CanMergeLevel(itemLevel)) {
      // The next level has no counter on the board: refuse rather than lose an item.
      if (SoundManager* sm = SoundManager::Instance(ctx())) sm->ErrorSound();
      return;
    }
    shop->Merge(this, other);
    return;
  }
}

void Items::Expose(Registry& r) {
  r.Component<Items>("Items")
      .Field("categoryNumber", &Items::categoryNumber)
      .Field("itemLevel", &Items::itemLevel)
      .Field("coll", &Items::coll)
      .Field("shopManager", &Items::shopManager)
      .Field("tutorialManager", &Items::tutorialManager)
      .Op("Moving", &Items::Moving)
      .Op("CheckMergable", &Items::CheckMergable);
}

}  // namespace df
