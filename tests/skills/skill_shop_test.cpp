// The skill panel: the demon level-up, skill rows and their texts in both
// languages, skill level-ups and equip mode, played through the headless
// commands as a player's taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/money.h"
#include "skills/skills_fixture.h"

namespace df::testing {
namespace {

using SkillShop = SkillSideTest;

TEST_F(SkillShop, ANewGameOffersAFreeLevelUpThatTeachesOneSkillAtLevelZero) {
  EXPECT_EQ(Text("ShopManager.purchaseNewSkillLevelText"), "Lv.0");
  EXPECT_EQ(Text("ShopManager.purchaseNewSkillExplanation"),
            "새로운 스킬을 배웁니다. 기본 능력치도 강화됩니다.\n능력치 보너스 +0%");
  EXPECT_EQ(Text("ShopManager.purchaseNewSkillPriceText"), "0");
  // The fixture's 100 C is replaced by no gold at all, so the first level-up goes through because
  // its price is 0 and the second fails because it costs 500 A.
  Ok("set DataManager.currentGold 0");
  const Json after = Ok("buy demon");
  EXPECT_TRUE(after["pressed"].get<bool>());
  EXPECT_EQ(after["demonLevel"], 2);
  int learned = -1;
  // Which skill is taught is left open, so the loop finds it and fails if a second one turns up.
  // learned stays -1 when none was taught, and the assertion below stops the test before that is
  // used as an index.
  for (int s = 0; s < 11; ++s)
    if (after["skills"][s]["learned"].get<bool>()) {
      EXPECT_EQ(learned, -1) << "one skill only";
      learned = s;
    }
  ASSERT_GE(learned, 0);
  EXPECT_EQ(after["skills"][learned]["level"], 0);
  EXPECT_EQ(after["skills"][learned]["row"], 1) << "learned rows come first, under the demon row";
  const std::string row = "ShopManager.skillUpgradeList[" + std::to_string(learned) + "].";
  EXPECT_FALSE(Shown(row + "upgradeLockGameObject"));
  EXPECT_EQ(Text(row + "upgradeCurrentLevel"), "Lv. 0");
  EXPECT_EQ(Text("ShopManager.purchaseNewSkillLevelText"), "Lv.1");
  EXPECT_EQ(Text("ShopManager.purchaseNewSkillPriceText"), "500 A");
  // Reading the sounds also empties the record, so this list holds what the first level-up played
  // and the later check sees the refused one alone.
  EXPECT_EQ(Sounds(), Json::array({"BuySound"}));
  // Not enough gold for the next: refused with the error sound, nothing taken.
  const Json refused = Ok("buy demon");
  EXPECT_EQ(refused["demonLevel"], 2);
  EXPECT_EQ(Sounds(), Json::array({"ErrorSound"}));
}

TEST_F(SkillShop, ElevenLevelUpsTeachEverySkillOnceAndThenTheRowIsGone) {
  // 1 Z is far above the sum of the prices, which grow fivefold a level, so gold cannot be what
  // stops a level-up here.
  Ok("set DataManager.currentGold \"1 Z\"");
  // Ten level-ups from demon level 1 give level 11 with ten of the eleven skills taught, so the
  // row has to stay for the last one.
  for (int i = 0; i < 10; ++i) Ok("buy demon");
  EXPECT_TRUE(Shown("ShopManager.purchaseNewSkillButton")) << "one skill is still to learn at demon level 11";
  Ok("buy demon");
  const Json j = Ok("skills");
  EXPECT_EQ(j["demonLevel"], 12);
  std::set<int> rows;
  for (int s = 0; s < 11; ++s) {
    EXPECT_EQ(j["skills"][s]["level"], 0) << s;
    rows.insert(j["skills"][s]["row"].get<int>());
  }
  // The set drops duplicates, so eleven entries mean that no two skills share a row.
  EXPECT_EQ(rows.size(), 11u);
  // Learned rows are ordered by skill number once all are learned.
  for (int s = 0; s < 11; ++s) EXPECT_EQ(j["skills"][s]["row"], s + 1);
  EXPECT_FALSE(Shown("ShopManager.purchaseNewSkillButton"));
  // A refused press still counts as a good answer to the command, with the reason beside it, so Ok
  // passes.
  EXPECT_EQ(Ok("buy demon")["reason"], "hidden");
}

TEST_F(SkillShop, DemonLevelPricesFollowTheExponentialRule) {
  // From level 2 on each level costs five times the one before: 500 A, 2.5 B, and at level 10
  // 500,000 x 5^8 = 195,312,500,000, shown as 195.31 C. Each letter is a step of 1000, starting
  // with A. Level 1 stands outside the rule at 0.
  const struct {
    int level;
    const char* price;
  } cases[] = {{1, "0"}, {2, "500 A"}, {3, "2.5 B"}, {10, "195.31 C"}};
  for (const auto& c : cases) {
    Ok("set DataManager.demonLevel " + std::to_string(c.level));
    // The level is written without a purchase, so the price text has to be rewritten by this call
    // before it is read.
    Ok("call ShopManager.CheckPurchaseNewSkillAvailable");
    EXPECT_EQ(Text("ShopManager.purchaseNewSkillPriceText"), c.price) << c.level;
  }
}

TEST_F(SkillShop, TheTutorialsLevelUpAlwaysTeachesTheHeal) {
  // The fixture's host starts past the tutorial, so the step is put back to 7 to reach this case;
  // the level-up itself moves it on to 8.
  Ok("set DataManager.tutorialOrder 7");
  const Json j = Ok("buy demon");
  EXPECT_EQ(j["skills"][5]["level"], 0);
  for (int s = 0; s < 11; ++s)
    if (s != 5) {
      EXPECT_FALSE(j["skills"][s]["learned"].get<bool>()) << s;
    }
  EXPECT_EQ(Get("DataManager.tutorialOrder"), 8);
}

TEST_F(SkillShop, ALockedRowCoversItsButtonsAndALearnedRowLevelsUpForGold) {
  Levels("[-1,0,-1,-1,-1,-1,-1,-1,-1,-1,-1]");
  Ok("set DataManager.currentGold 10000");
  // The lock lies over the button and takes the press, which plays nothing: the sound list below
  // holds the purchase of skill 1 alone.
  EXPECT_EQ(Ok("buy skill 4")["reason"], "covered by Lock");
  EXPECT_EQ(Text("ShopManager.skillUpgradeList[1].upgradePriceText"), "3 A");
  const Json j = Ok("buy skill 1");
  EXPECT_EQ(j["skills"][1]["level"], 1);
  // 10000 less the price of 3 A, which is 3000, leaves 7000.
  EXPECT_EQ(j["gold"]["text"], "7.0 A");
  EXPECT_EQ(Sounds(), Json::array({"BuySound"}));
  EXPECT_EQ(Text("ShopManager.skillUpgradeList[1].upgradeCurrentLevel"), "Lv. 1");
  // The price grows by the factor 1.15: 3000 x 1.15 = 3450.
  EXPECT_EQ(Text("ShopManager.skillUpgradeList[1].upgradePriceText"), "3.45 A");
  // The second purchase takes 3450 of the 7000 and leaves 3550. At the same growth the third would
  // cost about 3967, so it is refused and the level stays at 2.
  EXPECT_EQ(Ok("buy skill 1")["skills"][1]["level"], 2);
  EXPECT_EQ(Ok("buy skill 1")["skills"][1]["level"], 2);
  EXPECT_EQ(Sounds(), Json::array({"BuySound", "ErrorSound"}));
  Ok("set DataManager.currentGold 3000");
  EXPECT_EQ(Ok("buy skill 1")["skills"][1]["level"], 2);
  EXPECT_EQ(Sounds(), Json::array({"ErrorSound"}));
}

TEST_F(SkillShop, ASkillAtItsLastLevelShowsMaxAndRefusesMore) {
  Levels("[-1,-1,-1,-1,-1,-1,-1,-1,-1,8,-1]");  // item charging stops at level 8
  const std::string row = "ShopManager.skillUpgradeList[9].";
  EXPECT_EQ(Text(row + "upgradePriceText"), "MAX");
  // The disabled button turns a tap away before it reaches the purchase, so that tap adds no sound
  // to the list checked at the end.
  EXPECT_FALSE(Get(row + "purchaseButton")["interactable"].get<bool>());
  // The arrow stands between this level's figure and the next one's; with no next level there is a
  // single figure and no arrow.
  EXPECT_EQ(Text(row + "upgradeExplanationText").find(" ▶ "), std::string::npos);
  EXPECT_EQ(Ok("buy skill 9")["reason"], "not interactable");
  // Calling the method directly goes around the disabled button and shows that the purchase keeps
  // the limit itself: it returns null, leaves level 8 alone and plays the error sound.
  EXPECT_EQ(Ok("call ShopManager.PurchaseSkillUpgrade 9")["value"], nullptr);
  EXPECT_EQ(Get("DataManager.skillUpgradeLevel[9]"), 8);
  EXPECT_EQ(Sounds(), Json::array({"ErrorSound"}));
}

// The explanation's figures after the description, per skill kind, in both text sets.
TEST(SkillTexts, ExplanationsAndTitlesInBothLanguages) {
  struct Case {
    const char* lang;
    int skill, level;
    const char* figures;  // what follows the description
  };
  // Below the last level the text gives this level's figure and the next one's, at the last level
  // just one. Skill 9 reads 5 ▶ 6 at level 3 and plain 10 at level 8. The other single figures are
  // skill 5 at level 40 and skills 7 and 10 at level 20.
  const Case cases[] = {
      {"ko", 0, 0, "\n(데미지) 150% ▶ 165%"}, {"zh", 0, 0, "\n(伤害) 150% ▶ 165%"},
      {"ko", 4, 10, "\n(데미지) 3000% ▶ 3150%"}, {"ko", 5, 0, "\n(체력) 25% ▶ 26%"},
      {"zh", 5, 0, "\n(HP) 25% ▶ 26%"},         {"ko", 5, 40, "\n(체력) 75%"},
      {"ko", 6, 0, "\n3초 ▶ 4초"},               {"zh", 6, 2, "\n4s ▶ 5s"},
      {"zh", 7, 20, "\n15s"},                    {"ko", 9, 3, "\n5 ▶ 6"},
      {"zh", 9, 8, "\n10"},                      {"ko", 10, 0, "\n20% ▶ 21%"},
      {"zh", 10, 20, "\n40%"},
  };
  for (const char* lang : {"ko", "zh"}) {
    const std::string dir = ::testing::TempDir() + "df_skill_texts_" + lang;
    // A save left by an earlier run would be loaded instead of a new game, so the directory is
    // cleared before the host starts.
    std::filesystem::remove_all(dir);
    GameOptions o;
    o.dataDir = dir;
    o.skipTutorial = true;
    o.language = lang;
    auto host = std::make_unique<GameHost>(o);
    Automation a;
    // Unlike the fixture's Ok, this does not expect a good answer, so a failed command has to show
    // in the values compared later.
    auto run = [&](const std::string& line) { return Json::parse(a.Execute(*host, line)); };
    const bool ko = std::string(lang) == "ko";
    for (const Case& c : cases) {
      // Wrapping one side in std::string compares the text; two plain char pointers would be
      // compared by address.
      if (std::string(c.lang) != lang) continue;
      // The description is read from the game and only the figures are spelled out above, so
      // rewording a description does not break the test. The Chinese texts are held in the eng
      // fields.
      const std::string e = run("get ShopManager.skillUpgradePro[" + std::to_string(c.skill) + "]." +
                                (ko ? "korExplanation" : "engExplanation"))["value"];
      const Json got = run("call ShopManager.SkillExplanationText " + std::to_string(c.skill) + " " +
                           std::to_string(c.level));
      EXPECT_EQ(got["value"], e + c.figures) << lang << " skill " << c.skill << " level " << c.level;
    }
    // The money fountain's figures are its whole payout: twenty ticks of the stage's base.
    const Json got = run("call SkillManager.CalculateGetMoney");
    const Money base = got.value("ok", false) ? Money::Parse(got["value"]["text"].get<std::string>()) : Money();
    const std::string e8 = run(std::string("get ShopManager.skillUpgradePro[8].") +
                               (ko ? "korExplanation" : "engExplanation"))["value"];
    // Level 0 pays the base times 1.0 and level 1 times 1.1, so a base of 100 would give 2000 and
    // then 2200 over the twenty ticks.
    EXPECT_EQ(run("call ShopManager.SkillExplanationText 8 0")["value"],
              e8 + "\n" + (Money(1.0) * base * Money(20.0)).ToString() + " ▶ " +
                  (Money(1.1) * base * Money(20.0)).ToString());
    // Titles carry the cooldown, halved once evolved; rows are only written once learned.
    run("set DataManager.skillUpgradeLevel [0,-1,-1,-1,-1,0,-1,-1,-1,-1,-1]");
    // Skill 5 gets the factor 0.5, which turns its 45 s into 22.5 s; skill 0 keeps its 20 s at
    // factor 1.
    run("set DataManager.skillCoolTimeUpgrade [1,1,1,1,1,0.5,1,1,1,1,1]");
    // The titles are written from the levels and factors, so both have to be set before this call.
    run("call ShopManager.SetSkillUpgradeProperty");
    const std::string t0 = run(std::string("get ShopManager.skillUpgradePro[0].") + (ko ? "korTitle" : "engTitle"))["value"];
    const std::string t5 = run(std::string("get ShopManager.skillUpgradePro[5].") + (ko ? "korTitle" : "engTitle"))["value"];
    EXPECT_EQ(run("get ShopManager.skillUpgradeList[0].upgradeTitleText")["value"]["text"],
              t0 + (ko ? " (20초)" : " (20s)"));
    EXPECT_EQ(run("get ShopManager.skillUpgradeList[5].upgradeTitleText")["value"]["text"],
              t5 + (ko ? " (22.5초)" : " (22.5s)"));
    EXPECT_EQ(run("get ShopManager.purchaseNewSkillTitle")["value"]["text"], ko ? "마왕 레벨 업" : "升级魔王");
    // The host is destroyed before the data directory it works in is removed.
    host.reset();
    std::filesystem::remove_all(dir);
  }
}

// ---- equip mode ------------------------------------------------------------------

TEST_F(SkillShop, EquipModePausesShakesTheReadySlotsAndEndsOnASlotTap) {
  Levels("[0,0,-1,-1,-1,-1,-1,-1,-1,-1,-1]");
  Ok("set DataManager.skillCoolTime [0,0,9,0]");
  Equipped("[-1,-1,1,-1]");
  // The cooldowns were written straight into the data, so the routine that counts them down is
  // started by hand.
  Ok("call ShopManager.InitSkilCoolTimeDecreaser");
  Ok("press SkillRow0/EquipButton");
  EXPECT_TRUE(Get("ShopManager.equipState").get<bool>());
  // Game time stands still while a slot is being chosen, so slot 2 cannot finish its 9 s halfway
  // through the test.
  EXPECT_EQ(Get("Time.timeScale"), 0.0);
  EXPECT_TRUE(Shown("ShopManager.skillBackgroundPanel"));
  const Json shaking = Ok("skills")["slots"];
  // Slots 0, 1 and 3 are empty and shake as possible targets; slot 2 holds skill 1 with cooldown
  // left and keeps still.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shaking[i]["shaking"], i != 2) << i;
  // The cooling slot refuses; equip mode goes on.
  Ok("press SkillSlot2");
  EXPECT_TRUE(Get("ShopManager.equipState").get<bool>());
  // The click comes from opening equip mode, the error from the tap on slot 2.
  EXPECT_EQ(Sounds(), Json::array({"ClickSound", "ErrorSound"}));
  Ok("press SkillSlot3");
  EXPECT_EQ(Get("DataManager.equippedSkillNumber"), Json::array({-1, -1, 1, 0}));
  EXPECT_FALSE(Get("ShopManager.equipState").get<bool>());
  EXPECT_EQ(Get("ShopManager.EquipableSkillNumber"), -1);
  EXPECT_EQ(Get("Time.timeScale"), 1.0);
  EXPECT_FALSE(Shown("ShopManager.skillBackgroundPanel"));
  EXPECT_EQ(Ok("skills")["slots"][3]["shaking"], false);
  EXPECT_EQ(Sounds(), Json::array({"SkillEquipSound"}));
  EXPECT_TRUE(Shown("ShopManager.skillList[3].skillIconImage"));
}

TEST_F(SkillShop, ASkillIsNeverInTwoSlots) {
  Levels("[0,0,0,-1,-1,-1,-1,-1,-1,-1,-1]");
  Equipped("[0,1,-1,-1]");
  // Skill 1 is already in slot 1 and must stay there: clearing its old place after writing the new
  // one would empty the slot.
  const Json same = Ok("equip 1 1");
  EXPECT_EQ(same["slots"][1]["skill"], 1);
  const Json moved = Ok("equip 1 3");
  EXPECT_EQ(moved["slots"][1]["skill"], -1);
  EXPECT_EQ(moved["slots"][3]["skill"], 1);
  const Json replaced = Ok("equip 2 0");
  // Skill 2 takes slot 0 from skill 0, which is not moved elsewhere and ends up in no slot.
  EXPECT_EQ(Get("DataManager.equippedSkillNumber"), Json::array({2, -1, -1, 1}));
  EXPECT_FALSE(replaced["equipState"].get<bool>());
  // An emptied slot is tinted as empty and shows no icon.
  EXPECT_FALSE(Shown("ShopManager.skillList[1].skillIconImage"));
  const Json tint = Get("ShopManager.skillList[1].skillButton")["color"];
  EXPECT_LT(tint[0].get<double>(), 1.0);
}

TEST_F(SkillShop, EquipRefusalsWhileSlotsCool) {
  Levels("[0,0,-1,-1,-1,-1,-1,-1,-1,-1,-1]");
  Equipped("[0,-1,-1,-1]");
  // Its own slot cools: only the error sound, since that test comes first.
  Ok("set DataManager.skillCoolTime [5,0,0,0]");
  Ok("press SkillRow0/EquipButton");  // the routine is not running: the button is still enabled
  EXPECT_FALSE(Get("ShopManager.equipState").get<bool>());
  EXPECT_EQ(Sounds(), Json::array({"ErrorSound"}));
  EXPECT_FALSE(Ok("instruction")["shown"].get<bool>());
  // Every slot cools: the error sound and the message.
  Ok("set DataManager.skillCoolTime [5,5,5,5]");
  // Skill 1 sits in no slot, so the check of its own slot cannot refuse it and the check of all
  // four is reached.
  Ok("press SkillRow1/EquipButton");
  EXPECT_FALSE(Get("ShopManager.equipState").get<bool>());
  EXPECT_EQ(Sounds(), Json::array({"ErrorSound"}));
  const Json line = Ok("instruction");
  EXPECT_TRUE(line["shown"].get<bool>());
  EXPECT_EQ(line["text"], "모든 스킬이 쿨타임일때에는 스킬 교체가 불가능합니다");
}

TEST_F(SkillShop, CancelLeavesEquipModeExceptAtTheTutorialsEquipStep) {
  Levels("[0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1]");
  Ok("press SkillRow0/EquipButton");
  Ok("press SkillBackgroundPanel");
  EXPECT_FALSE(Get("ShopManager.equipState").get<bool>());
  EXPECT_EQ(Get("Time.timeScale"), 1.0);
  EXPECT_EQ(Get("DataManager.equippedSkillNumber"), Json::array({-1, -1, -1, -1}));
  EXPECT_EQ(Sounds(), Json::array({"ClickSound", "ClickSound"}));
  Ok("set DataManager.tutorialOrder 8");
  Ok("press SkillRow0/EquipButton");
  Ok("press SkillBackgroundPanel");
  // At step 8 the cancel tap is ignored and the game stays paused until a slot takes the skill,
  // which moves the tutorial on to 9.
  EXPECT_TRUE(Get("ShopManager.equipState").get<bool>());
  EXPECT_EQ(Get("Time.timeScale"), 0.0);
  Ok("press SkillSlot2");
  EXPECT_EQ(Get("DataManager.tutorialOrder"), 9);
  EXPECT_EQ(Get("Time.timeScale"), 1.0);
}

}  // namespace
}  // namespace df::testing

namespace df::testing {
namespace {

// The list holds twelve rows and shows four: a drag moves it by whole rows and stops at its ends.
TEST_F(SkillShop, DraggingTheListScrollsByWholeRowsWithinItsEnds) {
  // With every skill learned, skill n is in row n + 1, below the demon level's row 0.
  Levels("[0,0,0,0,0,0,0,0,0,0,0]");
  // World points over the rows' text column (0.25, y); a row is 1.12 world units tall.
  const struct {
    float fromY, toY;
    int firstRow;
  } drags[] = {{-2.6f, -0.36f, 2}, {-2.6f, -1.5f, 3}, {-3.5f, 2.5f, 8}, {-1.0f, -3.0f, 6}, {-0.5f, -3.5f, 3}};
  // Each drag starts where the last one ended, and its length is rounded to the nearest row. Up
  // 2.24 is 2 rows, to 2; up 1.1 is 0.98, to 3; up 6.0 is 5.36, so 5 more to 8, the furthest start
  // with twelve rows and four shown. Down 2.0 is 1.79, back 2 to 6; down 3.0 is 2.68, back 3 to 3.
  for (const auto& d : drags) {
    Ok("drag 0.25 " + std::to_string(d.fromY) + " 0.25 " + std::to_string(d.toY) + " 10");
    EXPECT_EQ(Get("SkillListView.firstRow"), d.firstRow) << d.fromY << " -> " << d.toY;
  }
  // Only the rows in the window are drawn; a hidden row's buttons cannot be pressed.
  EXPECT_FALSE(Shown("ShopManager.purchaseNewSkillButton"));
  EXPECT_EQ(Ok("press DemonLevelUpButton")["reason"], "hidden");
  // The window now holds rows 3 to 6, and skill 2 is in row 3, the topmost.
  EXPECT_TRUE(Shown("ShopManager.skillUpgradeList[2].purchaseButton"));
}

}  // namespace
}  // namespace df::testing
