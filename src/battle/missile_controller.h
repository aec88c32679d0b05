// missile_controller.h — a skill's projectile: it explodes on the first
// enemy or on the ground, or vanishes at a boundary. Definitions:
// battle/missile_controller.cpp.
#pragma once

#include <string>

#include "core/money.h"
#include "core/object_pooler.h"
#include "engine/scene/scene.h"
#include "engine/scene/tween.h"

namespace df {

class Registry;
class Collider2D;

class MissileController : public NamedComponent<MissileController>, public IPooledObject {
 public:
  static constexpr const char* kTypeName = "MissileController";

  Money damage;                      // dealt to the enemy it hits
  std::string explosionName;         // effect pool tag of its explosion
  Tween actionTween;                 // its flight, set by the firing skill
  ObjectPooler* particleObjectPooler = nullptr;  // found: "ParticleObjectPooler"
  Collider2D* coll = nullptr;        // own collider

  void Awake() override;
  void OnObjectSpawn() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void PlayExplosionSound(const std::string& name);
  void DisableParticle();

  static void Expose(Registry& r);

 private:
  void Explode(Vec2 at);
  Routine DisableLater(float seconds);
};

// The wrap-around of a landscape segment: at the left edge marker it jumps
// 72 world units forward, right behind its partner.
class BackgroundController : public NamedComponent<BackgroundController> {
 public:
  static constexpr const char* kTypeName = "BackgroundController";
  static constexpr float kWrapDistance = 72.f;  // world units
  void OnTriggerEnter2D(Collider2D& other) override;
  static void Expose(Registry& r);
};

// The warning object's component: its animation calls these two.
class WarningSFX : public NamedComponent<WarningSFX> {
 public:
  static constexpr const char* kTypeName = "WarningSFX";
  void WarningSound();
  void DisableItself();
  static void Expose(Registry& r);
};

}  // namespace df
