// offline_reward_test.cpp — time spent away, played through a headless host:
// the catch-up of stock and cooldowns, the offline-gold panel and its two
// claims, and the rules that keep one absence from paying twice.
#include <gtest/gtest.h>

#include <string>

#include "automation/automation.h"
#include "core/money.h"
#include "support/headless_host.h"

namespace df {
namespace {

class OfflineReward : public testing::HeadlessHostTest {
 protected:
  double Number(const std::string& path) { return Ok("get " + path)["value"].get<double>(); }
  static double Amount(const Json& m) { return double(Money(m["value"].get<double>(), m["unit"].get<uint32_t>())); }
  double Gold() { return Amount(Ok("get DataManager.currentGold")["value"]); }
  double OfflineGold() { return Amount(Ok("get GameManager.initGoldReward")["value"]); }
  bool PanelShown() { return Ok("panel InitGetGoldPanel")["shown"].get<bool>(); }

  // A session that ends past its first five seconds (so leaving stamps the time), `away`
  // seconds closed, and the next start.
  void LeaveAndComeBack(double away, const std::string& before = "") {
    Ok("frames 1");
    if (!before.empty()) Ok(before);
    Ok("wait 6");
    Ok("quit");
    Ok("clock +" + std::to_string(away));
    Ok("relaunch");
    Ok("frames 1");
  }
  void Restart() {
    TearDown();
    SetUp();
  }
};

TEST_F(OfflineReward, PanelOnlyAfterMoreThanTenMinutesAndPaysAtMostTwelveHours) {
  struct Case {
    const char* what;
    double away;       // seconds closed
    int offlineLevel;  // level of the offline-gold upgrade line
    bool panel;
    double paidSeconds;
  };
  const Case cases[] = {
      {"exactly ten minutes", 600, 0, false, 0},
      {"a second more", 601, 0, true, 601},
      {"twenty hours", 72000, 0, true, 43200},
      {"with the offline-gold upgrade", 3600, 4, true, 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ok("set DataManager.tutorialOrder 11");
    Ok("set DataManager.upgradeLevel[6] " + std::to_string(c.offlineLevel));
    LeaveAndComeBack(c.away);
    EXPECT_EQ(PanelShown(), c.panel);
    if (c.panel) {
      const double base = Amount(Ok("get GameManager.standardRewardGold")["value"]);
      const double step = Number("ShopManager.upgradePro[6].increaseAmount");
      const double factor = static_cast<float>(step * c.offlineLevel) + 1.0;
      EXPECT_NEAR(OfflineGold(), c.paidSeconds * base * factor * 0.06, 1e-6 * OfflineGold());
      const Json amount = Ok("panel InitGetGoldAmountText")["texts"][0];
      EXPECT_EQ(amount["text"].get<std::string>().substr(0, 1), "+");
    }
    Restart();
  }
}

TEST_F(OfflineReward, TwentyHoursAwayPayTwelveHoursOnceWithStockAndCooldownsAdvanced) {
  Ok("set DataManager.tutorialOrder 11");
  Ok("set DataManager.currentMakableNumber 0");
  Ok("set DataManager.equippedSkillNumber [0,-1,-1,-1]");
  Ok("set DataManager.skillCoolTime [90000,500,0,0]");
  LeaveAndComeBack(72000);

  EXPECT_EQ(Ok("get DataManager.currentMakableNumber")["value"],
            Ok("call ShopManager.CalculateFinalMakingMaxNumber 0")["value"])
      << "the stock caught up to its maximum and no further";
  const Json cool = Ok("get DataManager.skillCoolTime")["value"];
  // The slot's own countdown ran through the six seconds played before leaving.
  EXPECT_NEAR(cool[0].get<double>(), 18000 - 6, 1.0) << "a long cooldown loses exactly the time away";
  EXPECT_EQ(cool[1].get<double>(), 0.0) << "never below 0";

  ASSERT_TRUE(PanelShown());
  const Json texts = Ok("panel InitGetGoldPanel")["texts"];
  EXPECT_EQ(texts[0]["text"], "오프라인 보상");
  const double offline = OfflineGold();
  EXPECT_NEAR(offline, 43200 * 10 * 0.06, 1e-6) << "stage 1's reward base is 10 gold";
  const double before = Gold();
  const Json claim = Ok("claim plain");
  EXPECT_TRUE(claim["pressed"].get<bool>());
  EXPECT_NEAR(Gold() - before, offline, 1e-6 * offline);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(Ok("sounds")["sounds"].back(), "SuccessSound");

  // The same absence is never paid again: not by a relaunch, not by a second grant.
  const double paid = Gold();
  Ok("call AdsManager.ShowRewardAds 3");
  Ok("quit");
  Ok("relaunch");
  Ok("frames 1");
  EXPECT_FALSE(PanelShown());
  // The stored text of an amount keeps three significant digits past the unit (25.92 A reads
  // back as 25.9 A); a second payment would have added another 2.6 A.
  EXPECT_NEAR(Gold(), paid, 1e-2 * paid) << "the claimed gold was kept and nothing more paid";
}

TEST_F(OfflineReward, MultipliedClaimPaysTheMultipleThroughTheBonusDispatch) {
  Ok("set DataManager.tutorialOrder 11");
  LeaveAndComeBack(5000);
  ASSERT_TRUE(PanelShown());
  const int multiple = Ok("get OptionManager.initGetGoldMultipleNumber")["value"];
  EXPECT_GE(multiple, 3);
  EXPECT_LE(multiple, 6);
  const Json labels = Ok("panel InitGetGoldAdsText")["texts"];
  EXPECT_EQ(labels[0]["text"], std::to_string(multiple) + "배 받기");
  const double before = Gold();
  Ok("sounds");
  Ok("claim bonus");
  EXPECT_NEAR(Gold() - before, OfflineGold() * multiple, 1e-6 * Gold());
  // The press, the dispatcher's grant and the panel's handler.
  EXPECT_EQ(Ok("sounds")["sounds"], Json::parse(R"(["ClickSound","SuccessSound","SuccessSound"])"));
  const Json again = Json::parse(automation_.Execute(*host_, "claim plain"));
  EXPECT_FALSE(again["ok"].get<bool>()) << "no panel is open any more";
}

TEST_F(OfflineReward, DuringTheTutorialTheCatchUpRunsButNoGoldIsOffered) {
  Ok("set DataManager.tutorialOrder 4");
  Ok("set DataManager.currentMakableNumber 0");
  // Slot 1: the resumed tutorial's skill-use step readies slot 0 for its tap.
  Ok("set DataManager.skillCoolTime [0,100,0,0]");
  LeaveAndComeBack(20);
  EXPECT_FALSE(PanelShown());
  EXPECT_NEAR(Number("DataManager.skillCoolTime[1]"), 100 - 6 - 20, 0.1) << "six seconds played, twenty away";
  const double making = Ok("call ShopManager.CalculateFinalMakingTime 0")["value"].get<double>();
  EXPECT_EQ(Ok("get DataManager.currentMakableNumber")["value"].get<int>(), static_cast<int>(20 / making));
  Restart();

  Ok("set DataManager.tutorialOrder 4");
  LeaveAndComeBack(7200);
  EXPECT_FALSE(PanelShown()) << "the tutorial's absence is never paid";
}

TEST_F(OfflineReward, ComingBackFromTheBackgroundCatchesUpOnceAsAStartDoes) {
  struct Case {
    const char* what;
    int away;  // seconds in the background
    bool panel;
  };
  for (const Case& c : {Case{"a short absence", 300, false}, Case{"a long absence", 3000, true}}) {
    SCOPED_TRACE(c.what);
    Ok("set DataManager.tutorialOrder 11");
    Ok("wait 6");
    Ok("set DataManager.currentMakableNumber 0");
    Ok("set DataManager.skillCoolTime [5000,0,0,0]");
    Ok("background");
    Ok("clock +" + std::to_string(c.away));
    EXPECT_NEAR(Ok("foreground")["away"].get<double>(), c.away, 0.5);
    Ok("frames 1");
    EXPECT_EQ(PanelShown(), c.panel);
    if (c.panel) {
      EXPECT_NEAR(OfflineGold(), c.away * 10 * 0.06, 1e-6);
    }
    EXPECT_NEAR(Number("DataManager.skillCoolTime[0]"), 5000 - c.away, 0.5);
    EXPECT_GT(Ok("get DataManager.currentMakableNumber")["value"].get<int>(), 0);
    // The stamp is new: a second return or a start right now finds nothing more to pay.
    const double cool = Number("DataManager.skillCoolTime[0]");
    Ok("background");
    Ok("foreground");
    Ok("frames 1");
    EXPECT_NEAR(Number("DataManager.skillCoolTime[0]"), cool, 0.1);
    if (c.panel) Ok("claim plain");
    Ok("quit");
    Ok("relaunch");
    Ok("frames 1");
    EXPECT_FALSE(PanelShown());
    Restart();
  }
}

TEST_F(OfflineReward, AnOpenOfferGrowsWithASecondAbsenceInsteadOfLosingTheFirst) {
  Ok("set DataManager.tutorialOrder 11");
  LeaveAndComeBack(1000);
  ASSERT_TRUE(PanelShown());
  Ok("wait 6");
  Ok("background");
  Ok("clock +2000");
  Ok("foreground");
  Ok("frames 1");
  EXPECT_NEAR(OfflineGold(), 3000 * 10 * 0.06, 1e-3);
  const double before = Gold();
  Ok("claim plain");
  EXPECT_NEAR(Gold() - before, 3000 * 10 * 0.06, 1e-3);
}

TEST_F(OfflineReward, MovingTheDeviceClockEarnsNothing) {
  for (const char* move : {"+172800", "-172800"}) {
    SCOPED_TRACE(move);
    Ok("set DataManager.tutorialOrder 11");
    Ok("set DataManager.skillCoolTime [300,0,0,0]");
    Ok("wait 6");
    Ok("quit");
    Ok(std::string("clock wall ") + move);
    Ok("relaunch");
    Ok("frames 1");
    EXPECT_FALSE(PanelShown());
    EXPECT_GT(Number("DataManager.skillCoolTime[0]"), 290);
    Restart();
  }
}

}  // namespace
}  // namespace df
