// making_button_feel.cpp — the hammer's strike and the speed-up gain.
#include "shop/making_button_feel.h"

#include <cmath>
#include <cstdio>

#include "core/data_manager.h"
#include "engine/automation/registry.h"
#include "engine/context.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "shop/shop_manager.h"

namespace df {

std::string MakingButtonFeel::GainWords(float seconds, int languageNum) {
  char n[32];
  // Whole seconds without a point; anything else with one decimal.
  if (std::fabs(seconds - std::round(seconds)) < 1e-3f) std::snprintf(n, sizeof n, "%d", static_cast<int>(std::lround(seconds)));
  else std::snprintf(n, sizeof n, "%.1f", static_cast<double>(seconds));
  return std::string("-") + n + (languageNum == 1 ? "초" : "秒");
}

void MakingButtonFeel::Start() {
  if (hammer) {
    restRotation_ = hammer->transform.localRotation;
    if (auto* anim = hammer->GetComponent<Animator>()) anim->OnTrigger("Earn", [this] {
        Knock();
        ShowGain();
      });
  }
  if (gainText) gainText->gameObject().SetActive(false);
  if (const DataManager* dm = DataManager::Instance(ctx())) seenMade_ = dm->totalMakingItemCount;
}

void MakingButtonFeel::Update() {
  const DataManager* dm = DataManager::Instance(ctx());
  if (!dm) return;
  if (dm->totalMakingItemCount != seenMade_) {
    // A count that only grew means items were made; a loaded game resets it without a strike.
    if (dm->totalMakingItemCount > seenMade_ && seenMade_ >= 0) Strike();
    seenMade_ = dm->totalMakingItemCount;
  }
}

void MakingButtonFeel::Strike() {
  if (!hammer) return;
  Tweens& tw = scene().tweens();
  tw.KillAll(hammer);
  // Raised back, brought down past the rest, and settled: real time, so it
  // answers at once whatever the battle's speed.
  hammer->transform.localRotation = restRotation_ + 38.f;
  tw.Rotate(hammer, restRotation_ - 22.f, 0.07f).SetEase(Ease::QuadIn).SetRealTime().OnComplete([this] {
    if (hammer) scene().tweens().Rotate(hammer, restRotation_, 0.16f).SetEase(Ease::OutBack).SetRealTime();
  });
}

void MakingButtonFeel::Knock() {
  if (!hammer) return;
  Tweens& tw = scene().tweens();
  tw.KillAll(hammer);
  hammer->transform.localRotation = restRotation_ + 16.f;
  tw.Rotate(hammer, restRotation_, 0.12f).SetEase(Ease::QuadOut).SetRealTime();
}

void MakingButtonFeel::ShowGain() {
  if (!gainText) return;
  GameObject& o = gainText->gameObject();
  auto* rt = o.GetComponent<RectTransform>();
  if (!rt) return;
  gainText->text = GainWords(ShopManager::kSpeedUpTapSeconds, SaveAndLoad::LanguageNum(ctx()));
  Vec2 from = rt->anchoredPosition;
  if (makingButton) {
    // Just above the button's top edge, wherever the layout put it.
    const Rect r = makingButton->CanvasRect();
    from = {r.x + r.w * 0.5f, r.y + r.h * 0.92f};
  }
  rt->anchorMin = rt->anchorMax = {0.f, 0.f};
  rt->anchoredPosition = from;
  o.SetActive(true);
  gainText->color.a = 1.f;
  gainMove_.Kill();
  Tweens& tw = scene().tweens();
  gainMove_ = tw.Custom(&o, gainSeconds, [](bool) {}, [this, rt, from](float p) {
                  rt->anchoredPosition = {from.x, from.y + gainRise * p};
                  if (gainText) gainText->color.a = p < 0.6f ? 1.f : 1.f - (p - 0.6f) / 0.4f;
                })
                  .SetEase(Ease::QuadOut)
                  .SetRealTime()
                  .OnComplete([&o] { o.SetActive(false); });
}

void MakingButtonFeel::Expose(Registry& r) {
  using M = MakingButtonFeel;
  r.Component<M>(kTypeName)
      .Field("hammer", &M::hammer)
      .Field("makingButton", &M::makingButton)
      .Field("gainText", &M::gainText)
      .Field("gainRise", &M::gainRise)
      .Field("gainSeconds", &M::gainSeconds)
      .Op("Strike", &M::Strike)
      .Op("ShowGain", &M::ShowGain);
}

}  // namespace df
