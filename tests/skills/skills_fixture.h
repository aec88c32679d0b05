// skills_fixture.h — a headless host on the skill panel, with gold to spend,
// and short ways to set up learned and equipped skills.
#pragma once

#include <string>

#include "support/headless_host.h"

namespace df::testing {

class SkillSideTest : public HeadlessHostTest {
 protected:
  void SetUp() override {
    HeadlessHostTest::SetUp();
    Ok("set DataManager.currentGold \"100 C\"");
    Ok("side upgrade");
    Ok("sounds");  // start each test with no sounds recorded
  }
  // Skill levels by skill number (-1 unlearned), redrawn as a purchase would.
  void Levels(const std::string& array) {
    Ok("set DataManager.skillUpgradeLevel " + array);
    Ok("call ShopManager.SetSkillUpgradeProperty");
  }
  void Equipped(const std::string& array) {
    Ok("set DataManager.equippedSkillNumber " + array);
    Ok("call ShopManager.SetAvailableSkillList");
  }
  Json Sounds() { return Ok("sounds")["sounds"]; }
  Json Get(const std::string& path) { return Ok("get " + path)["value"]; }
  std::string Text(const std::string& path) { return Get(path)["text"].get<std::string>(); }
  bool Shown(const std::string& path) { return Get(path)["active"].get<bool>(); }
};

}  // namespace df::testing
