// skill_manager_expose.cpp — the skill executor's one description for scene
// data and automation: every field and operation by its own name. The
// routines take the scene-object names of what they act on.
#include <stdexcept>
#include <string>

#include "battle/game_manager.h"
#include "core/money_json.h"
#include "core/object_pooler.h"
#include "engine/automation/registry.h"
#include "shop/shop_manager.h"
#include "shop/skill_manager.h"

namespace df {

namespace {
// Describes the skill executor to the registry, so scene data can fill its fields and automation
// can run its operations by name. Plain members are bound by member pointer. Operations that act
// on a scene object or return a routine go through a small lambda, which turns the object's name
// into a live object and starts the routine on the component. A name that finds nothing throws
// before any routine is started.
GameObject* ActiveNamed(SkillManager& s, const std::string& name) {
  GameObject* o = s.scene().Find(name);
  if (!o) throw std::runtime_error("no active scene object named " + name);
  return o;
}
}  // namespace

// The strings are the outside names of these members: renaming a member is harmless here, while
// changing its string cuts off whatever refers to it by the old one.
void SkillManager::Expose(Registry& r) {
  using S = SkillManager;
  r.Component<S>(kTypeName)
      .Field("gameManager", &S::gameManager)
      .Field("shopManager", &S::shopManager)
      .Field("particleObjectPooler", &S::particleObjectPooler)
      .Field("LinearMissileDestPos", &S::LinearMissileDestPos)
      .Field("skillSpawnPos", &S::skillSpawnPos)
      .Field("playerPos", &S::playerPos)
      .Field("heal", &S::heal)
      .Field("invincibleShield", &S::invincibleShield)
      .Field("rageMode", &S::rageMode)
      .Field("moneyFountain", &S::moneyFountain)
      .Field("itemCharging", &S::itemCharging)
      .Field("skillCooltimeDecreaser", &S::skillCooltimeDecreaser)
      .Field("shadowMissileCount", &S::shadowMissileCount)
      .Field("shadowMissileInterval", &S::shadowMissileInterval)
      .Field("meteorCount", &S::meteorCount)
      .Field("meteorInterval", &S::meteorInterval)
      .Field("groundFirePos", &S::groundFirePos)
      .Field("flameBurstPos", &S::flameBurstPos)
      .Field("bigLightningPos", &S::bigLightningPos)
      .Field("fireTickInterval", &S::fireTickInterval)
      .Field("moneyTickInterval", &S::moneyTickInterval)
      .Op("ActivateSkill", &S::ActivateSkill)
      .Op("CalculateGetMoney", &S::CalculateGetMoney)
      .Op("SkillAmountNow", &S::SkillAmountNow)
      .OpFn("FireTickDamage",
            [](S& s, float durationTime, Money damage, std::string fire) {
              // The routine gets a handle and not the raw pointer, because it runs on for
              // durationTime after this call has returned.
              s.StartCoroutine(s.FireTickDamage(durationTime, damage, ActiveNamed(s, fire)->handle()));
            })
      .OpFn("LighteningExplosion",
            [](S& s, std::string origin, Money damage) { s.LighteningExplosion(ActiveNamed(s, origin), damage); })
      .OpFn("IncreaseMoney",
            [](S& s, Money money, float durationTime) { s.StartCoroutine(s.IncreaseMoney(money, durationTime)); })
      .OpFn("DisableEffect",
            [](S& s, std::string effect, float duration) {
              // The call returns once the routine is started; the hold on the effect ends
              // `duration` seconds of game time later.
              s.StartCoroutine(s.DisableEffect(ActiveNamed(s, effect)->handle(), duration));
            })
      .Op("DisableInvincible", &S::DisableInvincible)
      .Op("DisableRagemode", &S::DisableRagemode)
      .Op("RunningShields", &S::RunningShields)
      .Op("RunningRages", &S::RunningRages);
}

}  // namespace df
