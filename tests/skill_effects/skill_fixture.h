// skill_fixture.h — the battle fixture with eleven skills of our own choosing
// in the shop (so the tests do not depend on the content's balance), a
// still battlefield, and short ways to reach the executor and its pools.
#pragma once

#include <array>
#include <string>

#include "battle/battle_fixture.h"
#include "battle/missile_controller.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"
#include "shop/shop_manager.h"
#include "shop/skill.h"
#include "shop/skill_manager.h"

namespace df::test {

class SkillEffectsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InstallSkills();
    // No wave runs by itself: each test places the enemies it needs.
    spawner().StopAllCoroutineInSpawner();
  }

  // Every skill learned at level 0 with a strength of 1, a 30 s cooldown.
  void InstallSkills() {
    for (int s = 0; s < kSkillCount; ++s) {
      Skill& k = skills_[static_cast<size_t>(s)];
      k.maxLevel = 10;
      k.basicAmount = 1.f;
      k.increaseAmount = 0.f;
      k.coolTime = 30.f;
      dm().skillUpgradeLevel[static_cast<size_t>(s)] = 0;
      dm().skillCoolTimeUpgrade[static_cast<size_t>(s)] = 1.f;
    }
    shop().skillUpgradePro.clear();
    for (Skill& k : skills_) shop().skillUpgradePro.push_back(&k);
  }
  Skill& skill(int s) { return skills_.at(static_cast<size_t>(s)); }
  // A(s, level 0) = basicAmount for both rules.
  void Strength(int s, float a) { skill(s).basicAmount = a; }

  SkillManager& sk() { return *scene().FindComponent<SkillManager>(); }
  ShopManager& shop() { return *scene().FindComponent<ShopManager>(); }
  ObjectPooler& particles() { return pool("ParticleObjectPooler"); }
  GameObject* Effect(const char* name) { return scene().FindAny(name); }

  // Live pooled objects of one tag.
  std::vector<GameObject*> LiveOf(const std::string& tag) {
    std::vector<GameObject*> out;
    for (auto& p : particles().pools)
      if (p.tag == tag)
        for (GameObject* o : p.PooledObjects)
          if (o->activeSelf()) out.push_back(o);
    return out;
  }
  // Live objects of every skill tag together.
  int LiveSkillObjects() {
    int n = 0;
    for (const char* t : {"s0", "s0_0", "s1", "s1_0", "s2", "s2_0", "s3", "s3_0", "s4", "s4_0"})
      n += static_cast<int>(LiveOf(t).size());
    return n;
  }
  int ShownEffectObjects() {
    int n = 0;
    for (GameObject* o : {sk().heal, sk().invincibleShield, sk().rageMode, sk().moneyFountain, sk().itemCharging,
                          sk().skillCooltimeDecreaser})
      n += o->activeSelf();
    return n;
  }

  // An enemy that stands still where it was handed out and survives anything.
  EnemyController* Dummy(const std::string& tag = "e0_0", Money hp = Money(1e6)) {
    EnemyController* e = SpawnOne(tag);
    e->StopActionTweens();
    e->StopAllCoroutines();
    e->currentHp = hp;
    e->finalMaxHp = hp;
    return e;
  }

  std::array<Skill, kSkillCount> skills_{};
};

}  // namespace df::test
