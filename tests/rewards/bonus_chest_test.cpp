// bonus_chest_test.cpp — the bonus chest's flights, its tap and its panel,
// the speed switch with the shared pause, and the bonus dispatch, played
// through a headless host on the virtual clock.
#include <gtest/gtest.h>

#include <string>

#include "automation/automation.h"
#include "core/money.h"
#include "support/headless_host.h"

namespace df {
namespace {

class BonusChest : public testing::HeadlessHostTest {
 protected:
  void SetUp() override {
    HeadlessHostTest::SetUp();
    Ok("set DataManager.tutorialOrder 11");
    Ok("set GameManager.adChestSpawnPossibility 1");
  }
  static double Amount(const Json& m) { return double(Money(m["value"].get<double>(), m["unit"].get<uint32_t>())); }
  double Gold() { return Amount(Ok("get DataManager.currentGold")["value"]); }
  int Gems() { return Ok("get DataManager.currentGem")["value"]; }
  float TimeScale() { return Ok("get Time.timeScale")["value"]; }
  // Runs to the first frame the chest is in flight (the checks come every 15 s of game time).
  Json WaitForChest(int seconds = 40) {
    for (int i = 0; i < seconds * 60; ++i) {
      const Json c = Ok("chest");
      if (c["out"].get<bool>()) return c;
      Ok("frames 1");
    }
    ADD_FAILURE() << "no chest flew within " << seconds << " s";
    return Ok("chest");
  }
  Json Tap() {
    Ok("sounds");
    return Ok("press AdChestButton");
  }
};

TEST_F(BonusChest, FliesAtTheFirstCheckOutAndBackAlongTheStrip) {
  Ok("wait 14.9");
  EXPECT_FALSE(Ok("chest")["out"].get<bool>()) << "the first check comes after 15 s";
  const Json start = WaitForChest(2);
  const float x0 = Ok("get GameManager.initAdChestPos")["value"][0];
  EXPECT_NEAR(start["position"][0].get<float>(), x0, 0.15f) << "every flight starts at the scene's place";
  const float x = start["position"][0];
  EXPECT_EQ(start["batFacing"], "left");

  Ok("wait 5");
  EXPECT_NEAR(Ok("chest")["position"][0].get<float>(), x - 5, 0.05f) << "one unit a second to the left";
  // Past the far end of the out leg and the hover, five seconds back.
  Ok("wait 11");
  const Json back = Ok("chest");
  EXPECT_NEAR(back["position"][0].get<float>(), x - 5, 0.1f) << "the same speed back to the right";
  EXPECT_EQ(back["batFacing"], "right");
  Ok("wait 5.2");
  const Json after = Ok("chest");
  EXPECT_FALSE(after["out"].get<bool>());
  EXPECT_FALSE(after["shown"].get<bool>()) << "gone once it has left the screen";
}

TEST_F(BonusChest, NeverFliesDuringTheTutorialOrWithNoChance) {
  struct Case {
    const char* what;
    int tutorialOrder;
    float chance;
  };
  for (const Case& c : {Case{"tutorial", 10, 1.f}, Case{"no chance", 11, 0.f}}) {
    SCOPED_TRACE(c.what);
    Ok("set DataManager.tutorialOrder " + std::to_string(c.tutorialOrder));
    Ok("set GameManager.adChestSpawnPossibility " + std::to_string(c.chance));
    for (int i = 0; i < 8; ++i) {
      Ok("wait 10");
      EXPECT_FALSE(Ok("chest")["shown"].get<bool>());
    }
  }
}

TEST_F(BonusChest, ATapHidesTheChestAndTheNextFlightWaitsForTheWholeFlight) {
  WaitForChest();
  EXPECT_TRUE(Tap()["pressed"].get<bool>());
  const Json c = Ok("chest");
  EXPECT_FALSE(c["shown"].get<bool>());
  EXPECT_TRUE(c["panel"].get<bool>());
  EXPECT_EQ(Ok("sounds")["sounds"], Json::parse(R"(["ClickSound"])"));
  EXPECT_EQ(TimeScale(), 0.f) << "the chest panel pauses the game";
  Ok("claim plain");
  EXPECT_EQ(TimeScale(), 1.f);
  // The hidden chest still flies out its legs (about 21 s), then 15 s to the next check.
  Ok("wait 34");
  EXPECT_FALSE(Ok("chest")["shown"].get<bool>());
  WaitForChest(4);
}

TEST_F(BonusChest, ATapWhileTheDemonIsDeadDoesNothing) {
  WaitForChest();
  Ok("set GameManager.playerDead true");
  Tap();
  const Json c = Ok("chest");
  EXPECT_TRUE(c["out"].get<bool>());
  EXPECT_FALSE(c["panel"].get<bool>());
  EXPECT_EQ(TimeScale(), 1.f);
}

TEST_F(BonusChest, BothClaimsPayGoldOrGemsOnceAndResumeTheGame) {
  struct Case {
    const char* what;
    int type;  // 0 gold, 1 gems
    bool bonus;
  };
  const Case cases[] = {
      {"gold, plain", 0, false}, {"gold, multiplied", 0, true}, {"gem, plain", 1, false}, {"gem, multiplied", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WaitForChest();
    Tap();
    const Json drawn = Ok("chest")["reward"];
    const double base = Amount(Ok("get GameManager.standardRewardGold")["value"]);
    if (drawn["type"] == "gold") {
      EXPECT_GE(Amount(drawn["amount"]), base * 120 * 0.8 - 1e-9);
      EXPECT_LE(Amount(drawn["amount"]), base * 120 * 1.2 + 1e-9);
    } else {
      EXPECT_EQ(Amount(drawn["amount"]), 1.0);
    }
    const int multiple = drawn["multiple"];
    EXPECT_GE(multiple, 4);
    EXPECT_LE(multiple, 8);
    // The kind is drawn at random; the case sets the one it is about.
    Ok("set OptionManager.rewardType " + std::to_string(c.type));
    const double amount = c.type == 0 ? 1200.0 : 1.0;
    Ok("set OptionManager.rewardAmount " + std::to_string(amount));
    const double gold = Gold();
    const int gems = Gems();
    Ok("sounds");
    Ok(std::string("claim ") + (c.bonus ? "bonus" : "plain"));
    const double factor = c.bonus ? multiple : 1;
    if (c.type == 0) {
      EXPECT_NEAR(Gold() - gold, amount * factor, 1e-3);
      EXPECT_EQ(Gems(), gems);
    } else {
      EXPECT_EQ(Gems() - gems, static_cast<int>(factor));
    }
    EXPECT_EQ(Ok("sounds")["sounds"], c.bonus ? Json::parse(R"(["ClickSound","SuccessSound","SuccessSound"])")
                                              : Json::parse(R"(["SuccessSound"])"));
    EXPECT_FALSE(Ok("chest")["panel"].get<bool>());
    EXPECT_EQ(TimeScale(), 1.f);
    // A second grant of the same bonus finds no open panel and pays nothing.
    const double paid = Gold();
    const int paidGems = Gems();
    Ok("call AdsManager.ShowRewardAds 2");
    EXPECT_EQ(Gold(), paid);
    EXPECT_EQ(Gems(), paidGems);
    Ok("wait 40");  // past this flight and its pause
  }
}

TEST_F(BonusChest, ClosingThePanelReturnsToDoubleSpeed) {
  EXPECT_EQ(Ok("speed")["timeScale"], 2.f);
  EXPECT_EQ(Ok("call OptionManager.doubleSpeed")["value"], true);
  WaitForChest();
  Tap();
  EXPECT_EQ(TimeScale(), 0.f);
  // Under the pause the switch only changes what the closing panel gives back.
  Ok("call OptionManager.ClickDoubleSpeed");
  EXPECT_EQ(TimeScale(), 0.f);
  Ok("call OptionManager.ClickDoubleSpeed");
  Ok("claim bonus");
  EXPECT_EQ(TimeScale(), 2.f);
  const Json off = Ok("speed");
  EXPECT_EQ(off["timeScale"], 1.f);
  EXPECT_EQ(off["icon"], "speed_x1");
}

TEST_F(BonusChest, TheDispatcherRefusesUnknownBonusesAndOutlivesASceneReload) {
  const double gold = Gold();
  Ok("call AdsManager.ShowRewardAds 7");
  EXPECT_EQ(Gold(), gold);
  const Json log = Ok("log")["lines"];
  int lines = 0;
  for (const Json& l : log) lines += l.get<std::string>().find("bonus 7") != std::string::npos;
  EXPECT_EQ(lines, 1);

  Ok("reload-scene");
  Ok("frames 1");
  Ok("set DataManager.tutorialOrder 11");
  Ok("call OptionManager.ShowAdChestPanel");
  Ok("set OptionManager.rewardType 0");
  Ok("set OptionManager.rewardAmount 500");
  const int multiple = Ok("get OptionManager.adChestRewardMulitpleNumber")["value"];
  const double before = Gold();
  Ok("claim bonus");
  EXPECT_NEAR(Gold() - before, 500.0 * multiple, 1e-3) << "the first dispatcher reaches the new scene's panels";
  EXPECT_EQ(TimeScale(), 1.f);
}

TEST_F(BonusChest, StoredDoubleSpeedTimeCountsDownWhileTheGameRunsThenEndsDoubleSpeed) {
  Ok("frames 1");  // started: the countdown begins only at a start
  Ok("set DataManager.currentDoubleTimer 4");
  Ok("wait 6");
  Ok("quit");
  Ok("relaunch");
  Ok("frames 1");
  EXPECT_TRUE(Ok("panel DoubleTimerText")["shown"].get<bool>());
  EXPECT_EQ(Ok("speed")["timeScale"], 2.f);
  Ok("pause");
  Ok("wait 5");
  EXPECT_NEAR(Ok("get DataManager.currentDoubleTimer")["value"].get<float>(), 3.f, 1e-4f) << "held while paused";
  Ok("unpause");
  Ok("wait 1");
  EXPECT_EQ(Ok("panel DoubleTimerText")["texts"][0]["text"], "0:02") << "minutes and two-digit seconds";
  // The step that reaches 0 shows 0:00; the one after it ends double speed.
  Ok("wait 3");
  EXPECT_EQ(TimeScale(), 1.f);
  EXPECT_EQ(Ok("call OptionManager.doubleSpeed")["value"], false);
  EXPECT_FALSE(Ok("panel DoubleTimerText")["shown"].get<bool>());
  // The switch is off again: the next press turns double speed on.
  const Json on = Ok("speed");
  EXPECT_EQ(on["doubleSpeed"], true);
  EXPECT_EQ(on["icon"], "speed_x2");
}

}  // namespace
}  // namespace df
