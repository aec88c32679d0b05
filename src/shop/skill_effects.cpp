// skill_effects.cpp — the skill executor's activation, the strength of a
// skill, and the five attacks: shadow missiles, lightning, the meteor shower,
// the ground fire and the big lightning.
#include <cmath>
#include <numbers>

#include "battle/enemy_controller.h"
#include "battle/game_manager.h"
#include "battle/missile_controller.h"
#include "core/data_manager.h"
#include "core/object_pooler.h"
#include "engine/context.h"
#include "engine/scene/physics.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"
#include "engine/scene/tween.h"
#include "shop/shop_manager.h"
#include "shop/skill.h"
#include "shop/skill_manager.h"
#include "ui/sound_manager.h"

namespace df {

namespace {

// The enemy controllers behind the objects tagged "Enemy", in the engine's
// listing order; a tagged object without one is skipped.
std::vector<EnemyController*> Enemies(Scene& s) {
  // A new list is built on each call, so it reflects the enemies at that moment. The controller is
  // searched for upwards from the tagged object, which lets the tag sit on a child; a controller
  // with two tagged objects beneath it appears twice.
  std::vector<EnemyController*> out;
  for (GameObject* hit : s.FindGameObjectsWithTag("Enemy"))
    if (EnemyController* e = hit->GetComponentInParent<EnemyController>()) out.push_back(e);
  return out;
}

// Degrees of the direction from `from` to `to`: projectiles are drawn pointing along +x.
float Heading(Vec2 from, Vec2 to) {
  // The two-argument arctangent copes with a vertical direction and keeps the quadrant, giving
  // -180 to 180 degrees. From (0, 0), a target at (1, 1) gives 45 and one at (0, 2) gives 90.
  return std::atan2(to.y - from.y, to.x - from.x) * 180.f / std::numbers::pi_v<float>;
}

// Widens the single-precision value without rounding it again, so the amount carries exactly what
// the float held.
Money Amount(float a) { return Money(static_cast<double>(a)); }

}  // namespace

void SkillManager::Awake() {
  Scene& s = scene();
  // Projectiles of one volley share a layer and fly close together; without this they would
  // collide with each other.
  s.physics().SetLayersInteract(kProjectileLayer, kProjectileLayer, false);
  gameManager = s.FindAnyComponent<GameManager>("GameManager");
  shopManager = s.FindAnyComponent<ShopManager>("ShopManager");
  particleObjectPooler = s.FindAnyComponent<ObjectPooler>("ParticleObjectPooler");
  // The three places are read once: the projectiles aim where the scene put them at start.
  if (GameObject* o = s.FindAny("MissileDestinationPos")) LinearMissileDestPos = o->position();
  if (GameObject* o = s.FindAny("SkillSpawnPos")) skillSpawnPos = o->position();
  if (GameObject* o = s.FindWithTag("Player")) playerPos = o->position();
}

// Returns 0 when the shop, the data or the skill is missing, so a skill that multiplies by it
// comes to nothing. With a basic amount of 2, a growth of 0.1 and level 5, a multiplying skill
// gives (0.5 + 1) * 2 = 3, and an adding one gives 0.5 + 2 = 2.5.
float SkillManager::SkillAmountNow(int skillNum) const {
  if (!shopManager || skillNum < 0 || static_cast<size_t>(skillNum) >= shopManager->skillUpgradePro.size()) return 0.f;
  const Skill* skill = shopManager->skillUpgradePro[static_cast<size_t>(skillNum)];
  const DataManager* dm = DataManager::Instance(ctx());
  if (!skill || !dm) return 0.f;
  return SkillAmount(*skill, skillNum, dm->skillUpgradeLevel[static_cast<size_t>(skillNum)]);
}

// Nothing happens without a game manager or data, or once the player is dead. Past that point the
// use is counted and the cast animation triggered even if the number turns out to be out of range
// or the skill finds no target.
void SkillManager::ActivateSkill(int skillNum) {
  DataManager* dm = DataManager::Instance(ctx());
  if (!gameManager || !dm || gameManager->playerDead) return;
  dm->currentUseSkillCount += 1;
  if (gameManager->playerAnimator) gameManager->playerAnimator->SetTrigger("cast");
  if (skillNum < 0 || skillNum >= kSkillCount) return;

  const float a = SkillAmountNow(skillNum);
  // Copied at activation, so delayed hits keep this damage even if the player's damage changes
  // meanwhile.
  const Money damage = gameManager->finalDamage;
  // One random factor within 15 percent either way for the whole strike. Only the two lightning
  // skills use it here; the missiles, meteors and fire draw their own factor for each projectile
  // or hit. With a strength of 3, damage 100 and a factor of 1.1, the strike deals 330.
  auto spread = [&] { return Amount(ctx().random.Range(0.85f, 1.15f)); };
  switch (skillNum) {
    case 0: ShadowMissile(Amount(a) * damage); break;
    case 1: Lightning(Amount(a) * damage * spread()); break;
    case 2: Meteor(Amount(a) * damage); break;
    case 3: Flame(Amount(a) * damage); break;
    case 4: BigLightning(Amount(a) * damage * spread()); break;
    case 5: Heal(Amount(a) * gameManager->finalHP); break;
    // Durations go through the amount and back, as every other K does.
    case 6: InvincibleShield(static_cast<float>(static_cast<double>(Amount(a)))); break;
    case 7: RageMode(static_cast<float>(static_cast<double>(Amount(a)))); break;
    case 8: MoneyFountain(Amount(a) * CalculateGetMoney()); break;
    case 9: ItemCharging(Amount(a)); break;
    case 10: CoolTimeDecrease(a); break;
    default: break;
  }
}

// ---- shadow missiles -----------------------------------------------------------------

void SkillManager::ShadowMissile(const Money& k) {
  if (!particleObjectPooler) return;
  Random& random = ctx().random;
  // All missiles are taken from the pool at once and set off in turn, because each flight is
  // delayed by its index times the interval. Each draws its own aim height, damage and flight
  // time.
  for (int i = 0; i < shadowMissileCount; ++i) {
    const Vec2 dest = LinearMissileDestPos + Vec2{0.f, 1.f} * random.Range(-0.3f, 1.f);
    GameObject* o = particleObjectPooler->GetPooledObject("s0", playerPos, Heading(playerPos, dest));
    MissileController* m = o ? o->GetComponent<MissileController>() : nullptr;
    // A missile the pool cannot supply is skipped, leaving a gap in the volley while the later
    // ones keep their timing.
    if (!m) continue;
    m->damage = k * Amount(random.Range(0.85f, 1.15f));
    m->explosionName = "s0_0";
    m->actionTween = scene().tweens().Move(o, dest, random.Range(0.6f, 0.8f))
                         .SetEase(Ease::Linear)
                         .SetDelay(static_cast<float>(i) * shadowMissileInterval);
  }
}

// ---- lightning -----------------------------------------------------------------------

void SkillManager::Lightning(const Money& k) {
  EnemyController* target = nullptr;
  // Takes the first living enemy in listing order, not the nearest one. With none alive the skill
  // ends without sound or effect.
  for (EnemyController* e : Enemies(scene()))
    if (!e->die) {
      target = e;
      break;
    }
  if (!target) return;
  if (SoundManager* sm = SoundManager::Instance(ctx())) sm->Skill_LighteningSound();
  // Read once before the damage, so both effects appear where the enemy stood when it was struck.
  const Vec2 at = target->BodyCenter();
  if (particleObjectPooler) {
    GameObject* strike = particleObjectPooler->GetPooledObject("s1", at, 0.f);
    GameObject* spark = particleObjectPooler->GetPooledObject("s1_0", at, 0.f);
    target->TakeDamage(k, false, false);
    particleObjectPooler->DisableParticleSystem(strike, 2.f);
    particleObjectPooler->DisableParticleSystem(spark, 2.f);
  } else {
    // The effects are optional but the damage is not: without a pool the enemy is still hit.
    target->TakeDamage(k, false, false);
  }
}

// ---- meteor shower ---------------------------------------------------------------------

void SkillManager::Meteor(const Money& k) {
  if (!particleObjectPooler) return;
  Random& random = ctx().random;
  for (int i = 0; i < meteorCount; ++i) {
    // Every meteor starts at the same place and lands on the line y = 0 at its own x between 0.8
    // and 8, so the heading has to be worked out for each one.
    const Vec2 dest{random.Range(0.8f, 8.f), 0.f};
    GameObject* o = particleObjectPooler->GetPooledObject("s2", skillSpawnPos, Heading(skillSpawnPos, dest));
    MissileController* m = o ? o->GetComponent<MissileController>() : nullptr;
    if (!m) continue;
    m->damage = k * Amount(random.Range(0.85f, 1.15f));
    m->explosionName = "s2_0";
    m->actionTween = scene().tweens().Move(o, dest, random.Range(0.6f, 0.8f))
                         .SetEase(Ease::Linear)
                         .SetDelay(static_cast<float>(i) * meteorInterval);
  }
}

// ---- ground fire -------------------------------------------------------------------------

void SkillManager::Flame(const Money& k) {
  if (!particleObjectPooler) return;
  GameObject* ground = particleObjectPooler->GetPooledObject("s3", groundFirePos, 0.f);
  GameObject* burst = particleObjectPooler->GetPooledObject("s3_0", flameBurstPos, 0.f);
  GameObject* fire = GameManager::FindDescendentTransform(ground, "GroundFire");
  if (SoundManager* sm = SoundManager::Instance(ctx())) sm->Skill_FlameSound();
  if (fire) {
    // The pooled fire may still carry the height of an earlier use, so it is set back before
    // growing from 1 to 8. The growth takes 3.2 seconds, the same time that is passed to the
    // damage routine; change both together.
    fire->transform.localScale.y = 1.f;
    scene().tweens().Float(fire, 1.f, 8.f, 3.2f, [h = fire->handle()](float y) {
      if (GameObject* f = h.Get()) f->transform.localScale.y = y;
    });
    // 0.3 in single precision, widened, as the fire's damage share.
    StartCoroutine(FireTickDamage(3.2f, k * Money(static_cast<double>(0.3f)), fire->handle()));
  } else if (ground) {
    ground->SetActive(false);  // a template without its fire: nothing to burn with
  }
  particleObjectPooler->DisableParticleSystem(burst, 6.f);
}

// The damage is taken by value because the routine outlives the call that started it, and the fire
// is held by handle because it may be destroyed between ticks.
Routine SkillManager::FireTickDamage(float durationTime, Money damage, ObjectHandle fire) {
  float t = 0.f;
  while (t < durationTime) {
    // Time advances by the nominal interval, so the number of ticks does not depend on the frame
    // rate. With an interval of 0.5 and a duration of 3.2 there are seven ticks, the last after
    // 3.5 seconds. The interval must be positive or the loop would not end.
    t += fireTickInterval;
    co_await WaitSeconds{fireTickInterval};
    // Enemies are listed anew for each tick, so those arriving during the burn are hit too. Every
    // hit draws its own random factor.
    for (EnemyController* e : Enemies(scene())) e->TakeDamage(damage * Amount(ctx().random.Range(0.85f, 1.15f)), false, false);
  }
  // Shrinks the fire back to height 1 from wherever its growth has got to.
  if (GameObject* f = fire.Get()) {
    const float from = f->transform.localScale.y;
    scene().tweens().Float(f, from, 1.f, 0.5f, [fire](float y) {
      if (GameObject* g = fire.Get()) g->transform.localScale.y = y;
    });
  }
  // Matches the length of the shrinking, so the fire is not hidden halfway through. Its parent is
  // then switched off, which hides the fire while leaving its own active flag set for the next
  // use.
  co_await WaitSeconds{0.5f};
  if (GameObject* f = fire.Get())
    if (GameObject* p = f->parent()) p->SetActive(false);
}

// ---- big lightning --------------------------------------------------------------------------

void SkillManager::BigLightning(const Money& k) {
  if (SoundManager* sm = SoundManager::Instance(ctx())) sm->Skill_BigLighteningExplosionSound();
  if (!particleObjectPooler) return;
  GameObject* charge = particleObjectPooler->GetPooledObject("s4", bigLightningPos, 0.f);
  if (!charge) return;
  // Clears any scale left on the pooled object, so the charge grows from its normal size.
  charge->transform.localScale = {1.f, 1.f};
  // The discharge keeps the strength of this activation, whatever fires meanwhile.
  Ref<SkillManager> self(this);
  // The damage falls when the growth completes, after 2 seconds. If the manager or the charge
  // object has gone by then, the discharge is dropped.
  scene().tweens().Scale(charge, {2.5f, 2.5f}, 2.f).OnComplete([self, h = charge->handle(), k] {
    if (SkillManager* s = self.Get())
      if (GameObject* o = h.Get()) s->LighteningExplosion(o, k);
  });
}

void SkillManager::LighteningExplosion(GameObject* origin, Money damage) {
  if (origin) {
    // Restores the size before hiding the charge, as the growth left it at 2.5.
    origin->transform.localScale = {1.f, 1.f};
    origin->SetActive(false);
  }
  if (particleObjectPooler)
    particleObjectPooler->DisableParticleSystem(particleObjectPooler->GetPooledObject("s4_0", bigLightningPos, 0.f), 2.f);
  // Hits whoever is listed at the moment of discharge, including enemies that came during the
  // charge. All take the same amount, since the random factor was applied at activation.
  for (EnemyController* e : Enemies(scene())) e->TakeDamage(damage, false, false);
}

}  // namespace df
