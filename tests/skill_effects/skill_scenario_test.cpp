// skill_scenario_test.cpp — every skill fired from its slot through the
// headless commands, as a player would, with each outcome read back: health
// restored, stock added, gold paid, the shield and rage on, cooldowns
// shortened, and enemies struck by the five attacks.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "support/headless_host.h"

namespace df::testing {

class SkillScenario : public HeadlessHostTest {
 protected:
  static double AsNumber(const Json& v) {
    return v.is_object() ? v["value"].get<double>() * std::pow(1000.0, v["unit"].get<double>()) : v.get<double>();
  }
  double Num(const std::string& path) { return AsNumber(Ok("get " + path)["value"]); }
  // Puts skills into the four slots with the two taps, every slot ready first.
  void EquipRound(const std::array<int, 4>& skills) {
    Ok("set DataManager.skillCoolTime [0,0,0,0]");
    Ok("frames 2");
    for (int slot = 0; slot < 4; ++slot) {
      const Json j = Ok("equip " + std::to_string(skills[static_cast<size_t>(slot)]) + " " + std::to_string(slot));
      ASSERT_EQ(j["slots"][slot]["skill"], skills[static_cast<size_t>(slot)]) << j.dump();
    }
  }
  void Fire(int slot) {
    const Json j = Ok("fire " + std::to_string(slot));
    ASSERT_TRUE(j.value("pressed", false)) << "slot " << slot << ": " << j.dump();
  }
  int LivingEnemies() {
    int n = 0;
    const Json answer = Ok("enemies");
    for (const Json& e : answer["enemies"]) n += !e["die"].get<bool>();
    return n;
  }
  // Fires a damage skill at the enemies on the strip and waits `seconds`; the
  // demon's own blows deal nothing meanwhile, so every kill is the skill's.
  int KillsOf(int slot, double seconds) {
    Ok("call EnemySpawner.StartWave");
    for (int i = 0; i < 60 * 20 && LivingEnemies() == 0; ++i) Ok("frames 1");
    EXPECT_GT(LivingEnemies(), 0);
    const double before = Num("DataManager.currentKillMonsterCount");
    Fire(slot);
    Ok("set GameManager.finalDamage 0");
    Ok("wait " + std::to_string(seconds));
    Ok("call GameManager.SetAbilities");
    return static_cast<int>(Num("DataManager.currentKillMonsterCount") - before);
  }
};

TEST_F(SkillScenario, EverySkillFiredFromItsSlotDoesItsWork) {
  Ok("set DataManager.tutorialOrder 11");
  Ok("set DataManager.skillUpgradeLevel [0,0,0,0,0,0,0,0,0,0,0]");
  Ok("call ShopManager.SetSkillUpgradeProperty");
  Ok("side upgrade");
  Ok("call ShopManager.ChangeUpgradeCategory 2");
  Ok("frames 2");
  // A quiet strip for the supporting skills: no wave, no drops paying gold.
  Ok("call EnemySpawner.StopAllCoroutineInSpawner");
  Ok("kill-enemies");
  Ok("wait 3");
  const double used = Num("DataManager.currentUseSkillCount");

  // Heal, item charging, money fountain, shield.
  EquipRound({5, 9, 8, 6});
  Ok("call GameManager.SetAbilities");
  const double hp = Num("GameManager.finalHP");
  const float heal = Ok("call SkillManager.SkillAmountNow 5")["value"].get<float>();
  Ok("set GameManager.currentHP 1");
  Fire(0);
  EXPECT_NEAR(Num("GameManager.currentHP"), 1 + heal * hp, 1e-6 * hp);

  Ok("set DataManager.currentMakableNumber 0");
  const int charge = static_cast<int>(Ok("call SkillManager.SkillAmountNow 9")["value"].get<float>());
  Fire(1);
  EXPECT_EQ(Num("DataManager.currentMakableNumber"), charge);

  Ok("set DataManager.currentGold 0");
  const double base = AsNumber(Ok("call SkillManager.CalculateGetMoney")["value"]);
  const float fountain = Ok("call SkillManager.SkillAmountNow 8")["value"].get<float>();
  Fire(2);
  Ok("wait 2.5");
  EXPECT_GT(base, 0.0) << "the fountain pays from the stage's reward base";
  EXPECT_NEAR(Num("DataManager.currentGold"), 20 * fountain * base, 1e-6 * (1 + 20 * fountain * base));

  Fire(3);
  EXPECT_EQ(Ok("get GameManager.invincible")["value"], true);

  // Rage, then the cooldown decrease shortens every other slot by a share of its full cooldown.
  Ok("wait 6");  // the shield is over
  Ok("set DataManager.skillCoolTime[0] 0");
  Ok("set DataManager.skillCoolTime[1] 0");
  Ok("frames 2");
  Ok("equip 7 0");
  Ok("equip 10 1");
  const double damage = Num("GameManager.finalDamage");
  Fire(0);
  EXPECT_EQ(Ok("get GameManager.rageBouns")["value"], 2.0);
  EXPECT_NEAR(Num("GameManager.finalDamage"), 2 * damage, 1e-9 * damage);
  const Json before = Ok("get DataManager.skillCoolTime")["value"];
  const float cut = Ok("call SkillManager.SkillAmountNow 10")["value"].get<float>();
  Fire(1);
  const Json after = Ok("get DataManager.skillCoolTime")["value"];
  for (int slot : {0, 2, 3}) {
    const int s = Ok("get DataManager.equippedSkillNumber[" + std::to_string(slot) + "]")["value"].get<int>();
    const double full = Ok("get ShopManager.skillUpgradePro[" + std::to_string(s) + "].coolTime")["value"].get<double>();
    EXPECT_NEAR(after[slot].get<double>(), std::max(0.0, before[slot].get<double>() - cut * full), 0.05)
        << "slot " << slot;
  }
  Ok("wait 30");  // rage is over
  EXPECT_EQ(Ok("get GameManager.rageBouns")["value"], 1.0);

  // The five attacks on a wave.
  EquipRound({0, 1, 2, 3});
  EXPECT_GT(KillsOf(1, 0.1), 0) << "lightning";
  EXPECT_GT(KillsOf(0, 1.5), 0) << "shadow missiles";
  EXPECT_GT(KillsOf(2, 3.0), 0) << "meteors";
  EXPECT_GT(KillsOf(3, 3.8), 0) << "ground fire";
  EquipRound({4, 1, 2, 3});
  EXPECT_GT(KillsOf(0, 2.2), 0) << "big lightning";

  EXPECT_EQ(Num("DataManager.currentUseSkillCount"), used + 11);
}

}  // namespace df::testing
