// art_motion.h — small procedural animations carried by the battle's art
// templates, standing in for their animation clips: effect bursts, the
// floating damage number, the warning sign's timeline, self-hiding objects,
// and the demon's and enemies' reactions to their animation triggers.
// Definitions: battle/art_motion.cpp.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "engine/scene/tween.h"

namespace df {

class Registry;
class Animator;

// An effect that grows and fades out each time it is shown.
class EffectBurst : public NamedComponent<EffectBurst> {
 public:
  static constexpr const char* kTypeName = "EffectBurst";
  float startScale = 0.4f;  // scale when shown
  float endScale = 1.2f;    // scale at the end
  float duration = 0.45f;   // seconds
  float spin = 0.f;         // degrees turned over the duration
  void OnEnable() override;
  static void Expose(Registry& r);
};

// Drifts a floating number up the screen.
class FloatingNumber : public NamedComponent<FloatingNumber> {
 public:
  static constexpr const char* kTypeName = "FloatingNumber";
  float riseSpeed = 90.f;   // reference pixels per second
  float driftX = 0.f;       // reference pixels per second sideways (a burst fans out)
  void Update() override;
  static void Expose(Registry& r);

 private:
  // Found once: a component lives as long as its object, and this runs every frame.
  class RectTransform* rect_ = nullptr;
};

// Switches its object off a while after it is shown.
class AutoHide : public NamedComponent<AutoHide> {
 public:
  static constexpr const char* kTypeName = "AutoHide";
  float seconds = 1.f;      // shown this long
  void OnEnable() override;
  static void Expose(Registry& r);

 private:
  Routine HideLater();
};

// The warning sign's clip: it pulses, calls WarningSFX.WarningSound at
// soundAt and WarningSFX.DisableItself at hideAt.
class WarningAnimation : public NamedComponent<WarningAnimation> {
 public:
  static constexpr const char* kTypeName = "WarningAnimation";
  float soundAt = 0.1f;     // seconds after it is shown
  float hideAt = 2.2f;      // seconds after it is shown
  void OnEnable() override;
  static void Expose(Registry& r);

 private:
  Routine Play();
};

// The demon's clips: a weapon swing on "attack", the weapon raised on
// "cast", a fall on "die", upright again on "run".
class DemonMotion : public NamedComponent<DemonMotion> {
 public:
  static constexpr const char* kTypeName = "DemonMotion";
  float swingDegrees = -70.f;  // weapon turn of a swing
  float swingTime = 0.12f;     // seconds each way
  float castDegrees = 50.f;    // weapon turn of a skill's cast
  float castTime = 0.15f;      // seconds each way
  void Awake() override;
  void Update() override;
  static void Expose(Registry& r);

 private:
  GameObject* body_ = nullptr;
  GameObject* weapon_ = nullptr;
  float weaponRest_ = 0.f;     // degrees
  float bob_ = 0.f;            // seconds of the breathing cycle
  bool fallen_ = false;
};

// An enemy's clips: a flinch on "Beaten", a hop while it moves.
class EnemyMotion : public NamedComponent<EnemyMotion> {
 public:
  static constexpr const char* kTypeName = "EnemyMotion";
  float hopHeight = 0.06f;     // world units
  float hopRate = 7.f;         // hops per second
  void Awake() override;
  void Update() override;
  static void Expose(Registry& r);

 private:
  float phase_ = 0.f;
  Vec2 last_;
};

}  // namespace df
