// skill_visuals.cpp — breathing glows, flickering bolts and the coin spring.
#include "shop/skill_visuals.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/automation/registry.h"
#include "engine/context.h"
#include "engine/scene/render_components.h"

namespace df {

namespace {
constexpr float kTau = 2.f * std::numbers::pi_v<float>;
void SetAlpha(GameObject& o, float a) {
  // Objects without a sprite renderer are left alone. The clamp lets callers pass a value outside
  // 0..1, which the end of a bolt's fade relies on.
  if (auto* sr = o.GetComponent<SpriteRenderer>()) sr->color.a = std::clamp(a, 0.f, 1.f);
}
}  // namespace

// ---- breathing glow ------------------------------------------------------------------

void EffectPulse::OnEnable() {
  age_ = 0.f;
  // Drawing at once replaces the scale and alpha left over from the last showing before they can
  // be seen again.
  Update();
}

void EffectPulse::Update() {
  GameObject& o = gameObject();
  const float dt = ctx().time.deltaTime;
  age_ += dt;
  // The cosine makes a smooth swing that starts at 0, reaches 1 half a period later and comes
  // back: with a period of 2, age 1 gives 0.5 - 0.5 * -1 = 1. The floor of 0.01 keeps a period of
  // zero from dividing by zero.
  const float breath = 0.5f - 0.5f * std::cos(kTau * age_ / std::max(period, 0.01f));
  const float in = fadeIn > 0.f ? std::min(1.f, age_ / fadeIn) : 1.f;
  if (scaleFrom > 0.f || scaleTo > 0.f) {
    // While fading in, the object also grows from 60% of its breathing size to all of it.
    const float s = (scaleFrom + (scaleTo - scaleFrom) * breath) * (0.6f + 0.4f * in);
    o.transform.localScale = {s, s};
  }
  SetAlpha(o, (alphaFrom + (alphaTo - alphaFrom) * breath) * in);
  // Wrapping keeps the stored angle small however long the object turns, and a negative spin keeps
  // its sign.
  if (spin != 0.f) o.transform.localRotation = std::fmod(o.transform.localRotation + spin * dt, 360.f);
}

void EffectPulse::Expose(Registry& r) {
  r.Component<EffectPulse>(kTypeName)
      .Field("scaleFrom", &EffectPulse::scaleFrom)
      .Field("scaleTo", &EffectPulse::scaleTo)
      .Field("alphaFrom", &EffectPulse::alphaFrom)
      .Field("alphaTo", &EffectPulse::alphaTo)
      .Field("period", &EffectPulse::period)
      .Field("spin", &EffectPulse::spin)
      .Field("fadeIn", &EffectPulse::fadeIn);
}

// ---- flickering bolt -------------------------------------------------------------------

void EffectFlicker::OnEnable() {
  age_ = 0.f;
  SetAlpha(gameObject(), 1.f);
}

void EffectFlicker::Update() {
  age_ += ctx().time.deltaTime;
  float a = 0.f;
  // At 22 cycles a second one cycle lasts about 0.045 s, the first 60% of it at full alpha and the
  // rest at 0.35. With no fade time the alpha stays 0 once the flicker ends.
  if (age_ < flickerTime) {
    // A fixed stutter: bright, dim, bright, read as the bolt striking twice.
    a = std::fmod(age_ * 22.f, 1.f) < 0.6f ? 1.f : 0.35f;
  } else if (fadeTime > 0.f) {
    // With the default times, age 0.4 gives 1 - 0.15 / 0.3 = 0.5. Past 0.55 the value goes
    // negative and SetAlpha holds it at 0.
    a = 1.f - (age_ - flickerTime) / fadeTime;
  }
  SetAlpha(gameObject(), a);
}

void EffectFlicker::Expose(Registry& r) {
  r.Component<EffectFlicker>(kTypeName)
      .Field("flickerTime", &EffectFlicker::flickerTime)
      .Field("fadeTime", &EffectFlicker::fadeTime);
}

// ---- coin spring --------------------------------------------------------------------------

void CoinSpring::OnEnable() {
  age_ = 0.f;
  Update();
}

void CoinSpring::Update() {
  age_ += ctx().time.deltaTime;
  GameObject& o = gameObject();
  const int n = o.childCount();
  for (int i = 0; i < n; ++i) {
    GameObject* coin = o.GetChild(i);
    // Coins leave one after another and alternate sides, each on its own slant.
    const float start = flight * static_cast<float>(i) / static_cast<float>(std::max(n, 1));
    // Four coins with a flight of 0.8 start at 0, 0.2, 0.4 and 0.6 s. The -1 marks a coin still
    // waiting; after its start the remainder repeats the arc for as long as the object is shown.
    const float t = age_ < start ? -1.f : std::fmod(age_ - start, flight) / flight;
    if (t < 0.f) {
      SetAlpha(*coin, 0.f);
      continue;
    }
    // Even coins go left and odd ones right. The remainder spreads the reach between 0.35 and 1
    // without random numbers: coins 0, 1 and 2 get -0.35, 0.675 and -1.
    const float side = (i % 2 ? 1.f : -1.f) * (0.35f + 0.65f * static_cast<float>((i * 7) % 5) / 4.f);
    // The parabola is 0 at both ends and reaches exactly the full height at t = 0.5.
    coin->transform.localPosition = {side * spread * t, 4.f * height * t * (1.f - t)};
    coin->transform.localRotation = 360.f * t * side;
    // The last fifth of the flight fades the coin out, so its jump back to the start is not seen;
    // t = 0.9 gives half alpha.
    SetAlpha(*coin, t < 0.8f ? 1.f : (1.f - t) / 0.2f);
  }
}

void CoinSpring::Expose(Registry& r) {
  r.Component<CoinSpring>(kTypeName)
      .Field("height", &CoinSpring::height)
      .Field("spread", &CoinSpring::spread)
      .Field("flight", &CoinSpring::flight);
}

}  // namespace df
