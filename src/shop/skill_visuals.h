// skill_visuals.h — the small procedural animations the skills' effect
// templates carry in place of particle systems: a breathing glow, a
// flickering bolt and a spring of coins. They only move, turn and fade their
// own pictures, and draw nothing from the game's random source, so the look
// of an effect never changes the outcome of a fight.
// Definitions: shop/skill_visuals.cpp.
#pragma once

#include "engine/scene/scene.h"

namespace df {

class Registry;

// Breathes the object's scale and alpha between two values while it is shown
// and turns it at a steady rate. A scale range of 0..0 leaves the scale alone
// (for objects whose scale a skill animates).
class EffectPulse : public NamedComponent<EffectPulse> {
 public:
  static constexpr const char* kTypeName = "EffectPulse";
  float scaleFrom = 0.f, scaleTo = 0.f;  // local scale at the two ends of a breath
  float alphaFrom = 1.f, alphaTo = 1.f;  // picture alpha at the two ends of a breath
  float period = 1.f;                    // seconds of one breath
  float spin = 0.f;                      // degrees per second
  float fadeIn = 0.f;                    // seconds to come in from nothing
  void OnEnable() override;
  void Update() override;
  static void Expose(Registry& r);

 private:
  float age_ = 0.f;  // seconds since shown
};

// A bolt that flickers while it is fresh, then fades out.
class EffectFlicker : public NamedComponent<EffectFlicker> {
 public:
  static constexpr const char* kTypeName = "EffectFlicker";
  float flickerTime = 0.25f;  // seconds of flicker
  float fadeTime = 0.3f;      // seconds of the fade that follows
  void OnEnable() override;
  void Update() override;
  static void Expose(Registry& r);

 private:
  float age_ = 0.f;
};

// Throws its children (the coins) up in arcs, one after another, while shown.
class CoinSpring : public NamedComponent<CoinSpring> {
 public:
  static constexpr const char* kTypeName = "CoinSpring";
  float height = 1.4f;     // world units of a coin's arc
  float spread = 0.9f;     // world units a coin lands from the centre
  float flight = 0.8f;     // seconds of one arc
  void OnEnable() override;
  void Update() override;
  static void Expose(Registry& r);

 private:
  float age_ = 0.f;
};

}  // namespace df
