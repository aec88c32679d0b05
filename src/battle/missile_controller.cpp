// missile_controller.cpp — projectiles, the landscape wrap and the warning
// object's two operations.
#include "battle/battle_links.h"
#include "battle/enemy_controller.h"
#include "battle/missile_controller.h"
#include "engine/scene/physics.h"

namespace df {

// ---- missiles -------------------------------------------------------------------

void MissileController::Awake() {
  if (GameObject* o = scene().FindAny("ParticleObjectPooler")) particleObjectPooler = o->GetComponent<ObjectPooler>();
  coll = gameObject().GetComponent<Collider2D>();
}

void MissileController::OnObjectSpawn() {
  // A hit leaves the collider off, and the pool reuses the object, so it must be switched on again
  // for the next flight.
  if (coll) coll->SetEnabled(true);
}

void MissileController::Explode(Vec2 at) {
  // The visual needs both a pooler and an effect name; the sound below is requested either way.
  if (particleObjectPooler && !explosionName.empty())
    if (GameObject* fx = particleObjectPooler->GetPooledObject(explosionName, at, 0.f))
      particleObjectPooler->DisableParticleSystem(fx, 2.f);
  PlayExplosionSound(explosionName);
}

void MissileController::OnTriggerEnter2D(Collider2D& other) {
  // Several contacts can begin in one physics step: only the first one counts.
  if (!coll || !coll->enabled()) return;
  GameObject& o = other.gameObject();
  if (o.tag == "Enemy") {
    // The tagged collider may sit on a child of the enemy, so the controller is searched for
    // upwards. If there is none, the later tag tests do not match and the missile flies on.
    if (EnemyController* enemy = o.GetComponentInParent<EnemyController>()) {
      Explode(enemy->BodyCenter());
      enemy->TakeDamage(damage, false, false);
      actionTween.Kill();
      // Switching the collider off is what makes the guard at the top reject further contacts. The
      // object itself stays active for another 0.3 seconds so that the routine can finish.
      coll->SetEnabled(false);
      StartCoroutine(DisableLater(0.3f));
      return;
    }
  }
  if (o.tag == "SkillDestroyCollider") {
    // The flight tween is stopped before the object is deactivated, so it does not go on moving an
    // object that is back in the pool.
    actionTween.Kill();
    gameObject().SetActive(false);
    return;
  }
  if (o.tag == "SkillGroundCollider") {
    Explode(gameObject().position());
    actionTween.Kill();
    coll->SetEnabled(false);
    StartCoroutine(DisableLater(0.3f));
  }
}

Routine MissileController::DisableLater(float seconds) {
  co_await WaitSeconds{seconds};
  DisableParticle();
}

void MissileController::PlayExplosionSound(const std::string& name) {
  if (name == "s0_0") battle_sound::ShadowMissileExplosion(scene());
  else if (name == "s2_0") battle_sound::MetorExplosion(scene());
}

void MissileController::DisableParticle() { gameObject().SetActive(false); }

// ---- landscape wrap -------------------------------------------------------------------

void BackgroundController::OnTriggerEnter2D(Collider2D& other) {
  if (other.gameObject().tag != "Swiper") return;
  // The distance is added, not assigned, which preserves any overshoot past the marker: a segment
  // at -36.2 lands on 35.8, so the spacing to its partner is kept.
  gameObject().transform.localPosition.x += kWrapDistance;
}

// ---- warning --------------------------------------------------------------------------

void WarningSFX::WarningSound() { battle_sound::Warning(scene()); }
void WarningSFX::DisableItself() { gameObject().SetActive(false); }

}  // namespace df
