// upgrade_scenario_test.cpp — buying upgrades through the headless commands
// as a player would (side, category tabs, `buy`), and seeing them act: a
// shorter making time, a larger stock, more damage;
// refusals that change nothing; levels and rows kept across a relaunch.
#include <gtest/gtest.h>

#include <algorithm>

#include "automation/automation.h"
#include "support/headless_host.h"

namespace df {
namespace {

class UpgradeScenario : public testing::HeadlessHostTest {
 protected:
  bool HeardError() {
    const std::vector<std::string> s = Ok("sounds")["sounds"];
    return std::find(s.begin(), s.end(), "ErrorSound") != s.end();
  }
  // The text of a scene object as `panel` shows it, and whether it is shown.
  std::pair<std::string, bool> TextOf(const std::string& name) {
    const Json p = Ok("panel " + name);
    return {p["texts"][0]["text"], p["texts"][0]["shown"]};
  }
  double Damage() { return Ok("get GameManager.finalDamage")["value"]["value"]; }
  int StockAfter(double seconds) {
    Ok("set DataManager.currentMakableNumber 0");
    Ok("set ShopManager.currentMakingTimeAmount 0");
    Ok("wait " + std::to_string(seconds));
    return Ok("get DataManager.currentMakableNumber")["value"];
  }
};

TEST_F(UpgradeScenario, BoughtLevelsActWhereTheyBelong) {
  Ok("set DataManager.currentGold 1e9");
  Ok("set DataManager.currentGem 1000");
  EXPECT_EQ(StockAfter(12.5), 0);  // 15 s to a unit of stock before any upgrade

  Ok("side upgrade");
  // The production rows sit on panel 0: hidden ones cannot be pressed.
  const Json hidden = Ok("buy making 0");
  EXPECT_FALSE(hidden["pressed"]);
  EXPECT_EQ(hidden["reason"], "hidden");
  Ok("press UpgradeCategory0");
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(Ok("buy making 0")["level"], i);
  EXPECT_FALSE(TextOf("UpgradeExplanation0").second);  // a character row, on the hidden panel 1
  const auto [explanation, shown] = TextOf("MakingUpgradeExplanation0");
  EXPECT_TRUE(shown);
  EXPECT_NE(explanation.find("\n12초 ▶ 11초"), std::string::npos) << explanation;
  EXPECT_EQ(StockAfter(12.5), 1);  // now 12 s

  // One level of the stock line: 3 plus the line's step, shown at once.
  EXPECT_EQ(Ok("buy making 1")["level"], 1);
  const int stockMax = 3 + static_cast<int>(Ok("get ShopManager.makingUpgradePro[1].increaseAmount")["value"].get<double>());
  EXPECT_GT(stockMax, 3);
  EXPECT_EQ(Ok("side making")["stockMax"], stockMax);
  EXPECT_EQ(TextOf("MakableNumberText").first.substr(1), "/" + std::to_string(stockMax));

  // More damage: the demon's hit grows with the damage line at once.
  Ok("side upgrade");
  Ok("press UpgradeCategory1");
  const double before = Damage();
  const double weapon = Ok("get ItemInfoManager.weapons[0].abilityAmount")["value"]["value"];
  for (int i = 0; i < 10; ++i) Ok("buy upgrade 0");
  EXPECT_EQ(Ok("get DataManager.upgradeLevel[0]")["value"], 10);
  EXPECT_NEAR(Damage() - before, weapon, 1e-4);  // ten levels of 10 %: the weapon counts twice
  Ok("sounds");

  // Too little gold: the press lands, the error sound plays and nothing changes.
  Ok("set DataManager.currentGold 0");
  const Json poor = Ok("buy upgrade 1");
  EXPECT_TRUE(poor["pressed"]);
  EXPECT_EQ(poor["level"], 0);
  EXPECT_TRUE(HeardError());
  // At the maximum the button reads MAX and cannot be pressed.
  Ok("set DataManager.currentGold 1e9");
  const int maxLevel = Ok("get ShopManager.upgradePro[3].maxLevel")["value"];
  Ok("set DataManager.upgradeLevel[3] " + std::to_string(maxLevel));
  Ok("call ShopManager.SetUpgradeProperty");
  const Json full = Ok("buy upgrade 3");
  EXPECT_FALSE(full["pressed"]);
  EXPECT_EQ(full["reason"], "not interactable");
  EXPECT_EQ(TextOf("UpgradePrice3").first, "MAX");
  EXPECT_EQ(full["level"], maxLevel);

  // Levels are state: a relaunch keeps them and the rows show them.
  const double upgraded = Damage();
  Ok("relaunch");
  Ok("frames 1");
  EXPECT_EQ(Ok("get DataManager.makingUpgradeLevel")["value"], (Json{3, 1, 0, 0, 0}));
  EXPECT_EQ(TextOf("MakingUpgradeLevel0").first, "Lv. 3");
  EXPECT_EQ(TextOf("UpgradeLevel0").first, "Lv. 10");
  EXPECT_DOUBLE_EQ(Damage(), upgraded);
}

TEST_F(UpgradeScenario, BuyAnswersBadArgumentsWithAnError) {
  for (const char* line : {"buy", "buy making", "buy making 5", "buy upgrade 7", "buy upgrade -1", "buy sword 1"}) {
    const Json j = Json::parse(automation_.Execute(*host_, line));
    EXPECT_FALSE(j["ok"]) << line;
    EXPECT_TRUE(j.contains("error")) << line;
  }
}

}  // namespace
}  // namespace df
