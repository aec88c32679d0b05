// art_motion.cpp — the procedural clips of the battle's art.
#include "battle/art_motion.h"

#include <cmath>

#include "battle/missile_controller.h"
#include "engine/context.h"
#include "engine/automation/registry.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"

namespace df {

// ---- effect burst -------------------------------------------------------------------

void EffectBurst::OnEnable() {
  // Each showing starts from the same state, because the previous one left the object grown,
  // turned and faded out.
  GameObject& o = gameObject();
  Tweens& tw = scene().tweens();
  // Tweens still running from an earlier showing would go on writing the scale and rotation that
  // are reset next.
  tw.KillAll(&o);
  o.transform.localScale = {startScale, startScale};
  o.transform.localRotation = 0.f;
  tw.Scale(&o, {endScale, endScale}, duration).SetEase(Ease::QuadOut);
  if (spin != 0.f) tw.Rotate(&o, spin, duration).SetEase(Ease::Linear);
  // An object without a SpriteRenderer still grows and spins, but does not fade.
  if (auto* sr = o.GetComponent<SpriteRenderer>()) {
    sr->color.a = 1.f;
    tw.Fade(sr, 0.f, duration).SetEase(Ease::QuadIn);
  }
}

void EffectBurst::Expose(Registry& r) {
  r.Component<EffectBurst>(kTypeName)
      .Field("startScale", &EffectBurst::startScale)
      .Field("endScale", &EffectBurst::endScale)
      .Field("duration", &EffectBurst::duration)
      .Field("spin", &EffectBurst::spin);
}

// ---- floating number ------------------------------------------------------------------

void FloatingNumber::Update() {
  // The lookup repeats each frame until it finds a RectTransform; without one the object stays
  // where it is.
  if (!rect_) rect_ = gameObject().GetComponent<RectTransform>();
  if (RectTransform* rt = rect_) {
    rt->anchoredPosition.y += riseSpeed * ctx().time.deltaTime;
    rt->anchoredPosition.x += driftX * ctx().time.deltaTime;
  }
}

void FloatingNumber::Expose(Registry& r) {
  r.Component<FloatingNumber>(kTypeName)
      .Field("riseSpeed", &FloatingNumber::riseSpeed)
      .Field("driftX", &FloatingNumber::driftX);
}

// ---- auto hide ------------------------------------------------------------------------

void AutoHide::OnEnable() { StartCoroutine(HideLater()); }

Routine AutoHide::HideLater() {
  // The wait starts over at each showing, since OnEnable starts this routine.
  co_await WaitSeconds{seconds};
  gameObject().SetActive(false);
}

void AutoHide::Expose(Registry& r) { r.Component<AutoHide>(kTypeName).Field("seconds", &AutoHide::seconds); }

// ---- warning --------------------------------------------------------------------------

void WarningAnimation::OnEnable() { StartCoroutine(Play()); }

Routine WarningAnimation::Play() {
  GameObject& o = gameObject();
  scene().tweens().KillAll(&o);
  o.transform.localScale = {1.f, 1.f};
  // Eight legs of 0.25 s, alternately out and back, take 2 s. The even count ends the pulse at
  // scale 1, ahead of the default hideAt of 2.2 s.
  scene().tweens().Scale(&o, {1.12f, 1.12f}, 0.25f).SetEase(Ease::SineInOut).SetLoops(8, true);
  co_await WaitSeconds{soundAt};
  if (auto* w = o.GetComponent<WarningSFX>()) w->WarningSound();
  // Both times count from the showing, so the part already waited is taken off: 2.2 - 0.1 leaves
  // 2.1 s. This needs hideAt to be no less than soundAt.
  co_await WaitSeconds{hideAt - soundAt};
  if (auto* w = o.GetComponent<WarningSFX>()) w->DisableItself();
}

void WarningAnimation::Expose(Registry& r) {
  r.Component<WarningAnimation>(kTypeName)
      .Field("soundAt", &WarningAnimation::soundAt)
      .Field("hideAt", &WarningAnimation::hideAt);
}

// ---- the demon ----------------------------------------------------------------------------

void DemonMotion::Awake() {
  GameObject& root = gameObject();
  body_ = root.FindDescendant("body");
  weapon_ = root.FindDescendant("weapon");
  // Kept before a trigger can turn the weapon; swings and casts start from this angle and come
  // back to it.
  if (weapon_) weaponRest_ = weapon_->transform.localRotation;
  auto* anim = root.GetComponentInChildren<Animator>(true);
  if (!anim) return;
  anim->OnTrigger("attack", [this] {
    if (!weapon_ || fallen_) return;
    Tweens& tw = scene().tweens();
    tw.KillAll(weapon_);
    // A swing cut short leaves the weapon part way round. Without this reset the next one would
    // start from that angle.
    weapon_->transform.localRotation = weaponRest_;
    // Two legs, out and back: with the defaults the weapon turns -70 degrees in 0.12 s and returns
    // in another 0.12 s.
    tw.Rotate(weapon_, weaponRest_ + swingDegrees, swingTime)
        .SetEase(Ease::QuadOut)
        .SetLoops(2, true);
  });
  // A cast lifts the weapon overhead and brings it back, the opposite way of a swing.
  anim->OnTrigger("cast", [this] {
    if (!weapon_ || fallen_) return;
    Tweens& tw = scene().tweens();
    // Swings and casts turn the same object, so whichever comes last replaces the other.
    tw.KillAll(weapon_);
    weapon_->transform.localRotation = weaponRest_;
    tw.Rotate(weapon_, weaponRest_ + castDegrees, castTime).SetEase(Ease::QuadOut).SetLoops(2, true);
  });
  anim->OnTrigger("die", [this] {
    // Until "run" clears it, this flag stops the breathing in Update and makes "attack" and "cast"
    // do nothing.
    fallen_ = true;
    // Forward, towards the enemies: the demon stands near the strip's left edge, and a fall
    // backwards laid half of him off the screen.
    if (body_) scene().tweens().Rotate(body_, -80.f, 0.4f).SetEase(Ease::QuadIn);
  });
  anim->OnTrigger("run", [this] {
    fallen_ = false;
    if (body_) {
      // A fall still in progress would otherwise keep turning the body after it is set upright.
      scene().tweens().KillAll(body_);
      body_->transform.localRotation = 0.f;
    }
  });
}

void DemonMotion::Update() {
  if (!body_ || fallen_) return;
  bob_ += ctx().time.deltaTime;
  // Height varies between 0.985 and 1.015; at 3.2 radians per second one breath lasts about 1.96
  // s.
  const float s = 1.f + 0.015f * std::sin(bob_ * 3.2f);
  body_->transform.localScale = {1.f, s};
}

void DemonMotion::Expose(Registry& r) {
  r.Component<DemonMotion>(kTypeName)
      .Field("swingDegrees", &DemonMotion::swingDegrees)
      .Field("swingTime", &DemonMotion::swingTime)
      .Field("castDegrees", &DemonMotion::castDegrees)
      .Field("castTime", &DemonMotion::castTime);
}

// ---- enemies ------------------------------------------------------------------------------

void EnemyMotion::Awake() {
  auto* anim = gameObject().GetComponent<Animator>();
  if (!anim) return;
  anim->OnTrigger("Beaten", [this] {
    scene().tweens().ShakeRotation(&gameObject(), 0.3f, 25.f, 8);
  });
}

void EnemyMotion::Update() {
  // A hop while the body travels, flat while it stands.
  GameObject& o = gameObject();
  const Vec2 p = o.parent() ? o.parent()->position() : o.position();
  // Only sideways travel counts, and the threshold is per frame, not per second.
  const bool moving = std::fabs(p.x - last_.x) > 1e-4f;
  last_ = p;
  // The phase counts hops: the sine is zero at whole numbers and peaks at halves, so at 7 hops per
  // second each lasts about 0.14 s. Standing resets it, and the next hop starts from the ground.
  phase_ = moving ? phase_ + ctx().time.deltaTime * hopRate : 0.f;
  o.transform.localPosition.y = moving ? hopHeight * std::fabs(std::sin(phase_ * 3.14159265f)) : 0.f;
}

void EnemyMotion::Expose(Registry& r) {
  r.Component<EnemyMotion>(kTypeName)
      .Field("hopHeight", &EnemyMotion::hopHeight)
      .Field("hopRate", &EnemyMotion::hopRate);
}

}  // namespace df
