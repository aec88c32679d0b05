// tutorial_finger.cpp — the pointing finger's tap: the hand's picture has its
// fingertip at its pivot, so pulling the hand back along its own axis and
// pressing it in again reads as a tap on whatever the tip rests on.
#include <cmath>
#include <numbers>

#include "engine/automation/registry.h"
#include "engine/context.h"
#include "engine/ui/ui.h"
#include "progression/tutorial_manager.h"

namespace df {

void FingerTapMotion::Update() {
  RectTransform* rt = gameObject().GetComponent<RectTransform>();
  const Animator* anim = gameObject().GetComponent<Animator>();
  if (!rt) return;
  if (!anim || !anim->GetBool("move") || period <= 0.f) {
    // Still: the tip rests on the target.
    phase_ = 0;
    rt->anchoredPosition = {0.f, 0.f};
    gameObject().transform.localScale = {1.f, 1.f};
    return;
  }
  phase_ = std::fmod(phase_ + ctx().time.unscaledDeltaTime, static_cast<double>(period));
  // 0 at the touch, 1 fully pulled back; a quick press and a slower lift.
  const float t = static_cast<float>(phase_ / period);
  const float back = t < 0.25f ? 1.f - t / 0.25f : 0.5f - 0.5f * std::cos((t - 0.25f) / 0.75f * std::numbers::pi_v<float>);
  rt->anchoredPosition = {0.f, -distance * back};
  const float s = pressScale + (1.f - pressScale) * back;
  gameObject().transform.localScale = {s, s};
}

void FingerTapMotion::Expose(Registry& r) {
  using F = FingerTapMotion;
  r.Component<F>(kTypeName)
      .Field("distance", &F::distance)
      .Field("period", &F::period)
      .Field("pressScale", &F::pressScale);
}

}  // namespace df
