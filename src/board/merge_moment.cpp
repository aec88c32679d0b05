// merge_moment.cpp — the flash from the board to the demon's hand and the
// new-item panel's pop-in and turning sunburst (see merge_moment.h).
#include "board/merge_moment.h"

#include <vector>

#include "battle/game_manager.h"
#include "engine/scene/render_components.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui.h"
#include "shop/shop_manager.h"

namespace df::merge_moment {

namespace {
constexpr float kFlashStartScale = 0.5f;  // of the 1.6-unit merge flash picture
constexpr float kFlashEndScale = 0.3f;
constexpr float kFlashBurstScale = 0.9f;
constexpr int kFlashSortingOrder = 60;    // over the battle strip and the board
const char* const kFlashName = "NewItemFlash";

GameObject* HandOf(ShopManager& shop, int category) {
  GameManager* gm = shop.gameManager;
  if (!gm) return nullptr;
  SpriteRenderer* sr = category == 0   ? gm->playerWeaponSpriteRenderer
                       : category == 1 ? gm->playerShieldSpriteRenderer
                                       : gm->playerPortionSpriteRenderer;
  return sr ? &sr->gameObject() : nullptr;
}

void Graphics(GameObject& o, std::vector<Graphic*>& out) {
  for (auto& c : o.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get())) out.push_back(g);
  for (auto& ch : o.children())
    if (!ch->destroyed()) Graphics(*ch, out);
}
}  // namespace

void FlashToHand(ShopManager& shop, int category, Vec2 from) {
  GameObject* hand = HandOf(shop, category);
  if (!hand) return;
  Scene& scene = shop.scene();
  GameObject* flash = scene.CreateObject(kFlashName);
  auto* sr = flash->AddComponent<SpriteRenderer>();
  sr->sprite = "fx_merge";
  sr->sortingOrder = kFlashSortingOrder;
  flash->SetPosition(from);
  flash->transform.localScale = {kFlashStartScale, kFlashStartScale};
  Tweens& tw = scene.tweens();
  const ObjectHandle h = flash->handle();
  // The hand may swing while the flash flies: aim at where it is on arrival.
  tw.Move(flash, hand->position(), kFlashSeconds).SetEase(Ease::QuadIn).SetRealTime();
  tw.Scale(flash, {kFlashEndScale, kFlashEndScale}, kFlashSeconds).SetEase(Ease::QuadIn).SetRealTime().OnComplete(
      [h, handH = hand->handle(), &scene] {
        GameObject* f = h.Get();
        if (!f) return;
        if (GameObject* at = handH.Get()) f->SetPosition(at->position());
        Tweens& t = scene.tweens();
        t.Scale(f, {kFlashBurstScale, kFlashBurstScale}, kFlashBurstSeconds).SetRealTime();
        if (auto* s = f->GetComponent<SpriteRenderer>()) t.Fade(s, 0.f, kFlashBurstSeconds).SetRealTime();
        t.Float(f, 0.f, 1.f, kFlashBurstSeconds, [](float) {}).SetRealTime().OnComplete([h, &scene] {
          if (GameObject* g = h.Get()) scene.Destroy(g);
        });
      });
}

void PopInPanel(ShopManager& shop, float delay) {
  GameObject* panel = shop.itemInfoPanel;
  if (!panel) return;
  Scene& scene = shop.scene();
  Tweens& tw = scene.tweens();
  std::vector<Graphic*> graphics;
  Graphics(*panel, graphics);
  // Finish an earlier pop first, so every graphic is back at its own colour.
  for (Graphic* g : graphics) tw.KillAll(&g->gameObject(), true);
  GameObject* box = panel->Find("InfoBox");
  if (!box) box = panel;
  tw.KillAll(box, true);
  for (Graphic* g : graphics) {
    const float rest = g->color.a;
    g->color.a = 0.f;
    tw.Float(&g->gameObject(), 0.f, rest, kPanelPopSeconds * 0.7f, [g](float a) { g->color.a = a; })
        .SetDelay(delay)
        .SetEase(Ease::QuadOut)
        .SetRealTime();
  }
  const Vec2 rest = box->transform.localScale;
  box->transform.localScale = rest * kPanelStartScale;
  tw.Scale(box, rest, kPanelPopSeconds).SetDelay(delay).SetEase(Ease::OutBack).SetRealTime();
  if (GameObject* burst = shop.newItemParticle) {
    burst->transform.localRotation = 0.f;
    tw.Rotate(burst, -360.f, kSunburstTurnSeconds).SetRelative().SetEase(Ease::Linear).SetLoops(-1).SetRealTime();
  }
}

void StopSunburst(ShopManager& shop) {
  if (GameObject* burst = shop.newItemParticle) {
    // Only its turn: its fade (if the panel closes mid-pop) finishes at once.
    shop.scene().tweens().KillAll(burst, true);
    burst->transform.localRotation = 0.f;
  }
}

}  // namespace df::merge_moment
