// reward_scenario_test.cpp — a session with stored double-speed time: the
// switch on, two chests caught and claimed both ways, and the stored time
// running out, all through the headless commands.
#include <gtest/gtest.h>

#include <string>

#include "automation/automation.h"
#include "core/money.h"
#include "support/headless_host.h"

namespace df {
namespace {

class RewardScenario : public testing::HeadlessHostTest {
 protected:
  static double Amount(const Json& m) { return double(Money(m["value"].get<double>(), m["unit"].get<uint32_t>())); }
  Json CatchChest() {
    for (int i = 0; i < 60 * 60; ++i) {
      if (Ok("chest")["out"].get<bool>()) {
        EXPECT_TRUE(Ok("press AdChestButton")["pressed"].get<bool>());
        return Ok("chest")["reward"];
      }
      Ok("frames 1");
    }
    ADD_FAILURE() << "no chest within a minute";
    return Json::object();
  }
};

TEST_F(RewardScenario, TwoChestsClaimedBothWaysAtDoubleSpeedUntilTheStoredTimeRunsOut) {
  Ok("set DataManager.tutorialOrder 11");
  Ok("frames 1");
  Ok("set DataManager.currentDoubleTimer 40");
  Ok("wait 6");
  Ok("quit");
  Ok("relaunch");
  Ok("set GameManager.adChestSpawnPossibility 1");
  Ok("frames 1");
  EXPECT_EQ(Ok("speed")["timeScale"], 2.f);

  for (const char* how : {"plain", "bonus"}) {
    SCOPED_TRACE(how);
    const Json reward = CatchChest();
    ASSERT_TRUE(reward.contains("amount"));
    EXPECT_EQ(Ok("get Time.timeScale")["value"], 0.f);
    const Json wallet = Ok("battle");
    const double factor = std::string(how) == "bonus" ? reward["multiple"].get<double>() : 1.0;
    const Json after = Ok(std::string("claim ") + how);
    if (reward["type"] == "gems") {
      EXPECT_EQ(after["gems"].get<int>() - wallet["gems"].get<int>(), static_cast<int>(factor));
    } else {
      EXPECT_NEAR(Amount(after["gold"]) - Amount(wallet["gold"]), Amount(reward["amount"]) * factor,
                  1e-6 * Amount(after["gold"]) + 1e-3);
    }
    EXPECT_EQ(Ok("get Time.timeScale")["value"], 2.f) << "the closed panel gives double speed back";
  }

  // Forty seconds of stored time in all, counted in real seconds while the game runs.
  for (int i = 0; i < 60 && Ok("get Time.timeScale")["value"] == 2.f; ++i) Ok("wait 1");
  EXPECT_EQ(Ok("get Time.timeScale")["value"], 1.f);
  EXPECT_LE(Ok("get DataManager.currentDoubleTimer")["value"].get<float>(), 0.f);
  EXPECT_FALSE(Ok("panel DoubleTimerText")["shown"].get<bool>());
  EXPECT_EQ(Ok("call OptionManager.doubleSpeed")["value"], false);
}

}  // namespace
}  // namespace df
