// The four slots: firing, the cooldown count on game time, refused taps, the
// cooldown factors and evolution, and cooldowns kept across a restart.
#include <gtest/gtest.h>

#include "skills/skills_fixture.h"

namespace df::testing {
namespace {

using SkillSlots = SkillSideTest;

// Ground fire (skill 3) cools for 30 s; the heal (skill 5) for 45 s.
TEST_F(SkillSlots, FiringStartsTheFullCooldownAndCountsWholeSecondsDown) {
  Levels("[-1,-1,0,0,-1,-1,-1,-1,-1,-1,-1]");
  // Skill 3 sits in slot 2 and skill 2 in slot 3, so mixing up the two numberings would fail:
  // skillList and skillCoolTime go by slot, skillEquipButtons by skill.
  Equipped("[-1,-1,3,2]");
  const Json fired = Ok("fire 2");
  EXPECT_TRUE(fired["pressed"].get<bool>());
  EXPECT_EQ(Sounds(), Json::array({"ClickSound", "Skill_FlameSound"})) << "the tap, then the skill itself";
  // One frame ran after the tap: 30 s less one frame shows 30, the ring all but full.
  EXPECT_EQ(Text("ShopManager.skillList[2].skillCoolTimeText"), "30");
  EXPECT_GT(Get("ShopManager.skillList[2].skillCoolTimeImage")["fill"].get<double>(), 0.99);
  EXPECT_FALSE(Get("ShopManager.skillEquipButtons[3]")["interactable"].get<bool>()) << "a cooling skill stays put";
  Ok("wait 1");
  // The text rounds up: a little under 29 s is left after this second, and it reads 29.
  EXPECT_EQ(Text("ShopManager.skillList[2].skillCoolTimeText"), "29");
  Ok("wait 14");
  EXPECT_EQ(Text("ShopManager.skillList[2].skillCoolTimeText"), "15");
  // The ring shows the share of the full cooldown still left, here just under 15 of 30 s.
  EXPECT_NEAR(Get("ShopManager.skillList[2].skillCoolTimeImage")["fill"].get<double>(), 0.5, 0.01);
  Ok("wait 15");
  EXPECT_FALSE(Shown("ShopManager.skillList[2].skillCoolTimeText"));
  EXPECT_EQ(Get("ShopManager.skillList[2].skillCoolTimeImage")["fill"], 0.0);
  // The count has to stop at exactly 0 and not run below it, although the waits add up to slightly
  // more than 30 s.
  EXPECT_EQ(Get("DataManager.skillCoolTime[2]"), 0.0);
  EXPECT_TRUE(Ok("skills")["slots"][2]["ready"].get<bool>());
  EXPECT_TRUE(Get("ShopManager.skillEquipButtons[3]")["interactable"].get<bool>());
}

TEST_F(SkillSlots, CooldownsRunOnGameTimeFasterAtDoubleSpeedAndNotWhilePaused) {
  Levels("[-1,-1,-1,0,-1,-1,-1,-1,-1,-1,-1]");
  Equipped("[3,-1,-1,-1]");
  Ok("set Time.timeScale 2");
  Ok("fire 0");
  // At double speed the 30 s pass in 15 s of waiting: 14.9 s count as 29.8 and leave the slot
  // cooling, and the next 0.2 s bring it past 30.
  Ok("wait 14.9");
  EXPECT_FALSE(Ok("skills")["slots"][0]["ready"].get<bool>());
  Ok("wait 0.2");
  EXPECT_TRUE(Ok("skills")["slots"][0]["ready"].get<bool>());
  Ok("set Time.timeScale 1");
  Ok("fire 0");
  Ok("pause");
  const float before = Get("DataManager.skillCoolTime[0]").get<float>();
  Ok("wait 5");
  // Exact equality is meant: while paused, no frame may take even a small amount off the cooldown.
  EXPECT_EQ(Get("DataManager.skillCoolTime[0]").get<float>(), before);
  Ok("unpause");
  Ok("wait 1");
  EXPECT_LT(Get("DataManager.skillCoolTime[0]").get<float>(), before);
}

TEST_F(SkillSlots, TapsOnAnEmptyOrCoolingSlotOrWhileTheDemonIsDeadDoNothing) {
  Levels("[0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1]");
  Equipped("[0,-1,-1,-1]");
  // A tap that does nothing still gets a good answer from the command, so the effects have to be
  // checked through the cooldown and the sounds.
  Ok("fire 1");  // empty
  Ok("set GameManager.playerDead true");
  Ok("fire 0");  // dead
  EXPECT_EQ(Get("DataManager.skillCoolTime[0]"), 0.0);
  Ok("set GameManager.playerDead false");
  Ok("fire 0");
  const float left = Get("DataManager.skillCoolTime[0]").get<float>();
  // Empties the sound record, so that the check below sees the tap on the cooling slot and not the
  // shot before it.
  Ok("sounds");
  Ok("fire 0");  // cooling
  EXPECT_EQ(Sounds(), Json::array());
  EXPECT_LT(Get("DataManager.skillCoolTime[0]").get<float>(), left) << "the running cooldown was not restarted";
}

TEST_F(SkillSlots, FactorRepairKeepsOnlyHalvedCooldowns) {
  // Just 0.5 and 1 are valid factors. 0, 0.7, 2 and -1 stand for damaged values, and each is put
  // back to 1, the full cooldown.
  Ok("set DataManager.skillCoolTimeUpgrade [0,0.5,1,0.7,2,-1,0.5,1,1,1,0]");
  Ok("call ShopManager.FixCoolTimeUpgradeData");
  EXPECT_EQ(Get("DataManager.skillCoolTimeUpgrade"), Json::array({1, 0.5, 1, 1, 1, 1, 0.5, 1, 1, 1, 1}));
}

TEST_F(SkillSlots, OneEvolutionIsEarnedPerFiftyStages) {
  // The points left are the stage divided by 50, rounded down, less the skills already evolved.
  // Stage 100 with one evolved leaves 2 - 1 = 1, so every skill but the evolved one shows the
  // button; stage 149 with two evolved leaves 2 - 2 = 0, so none does.
  const struct {
    int stage;
    const char* factors;
    const char* buttons;  // evolution button shown, per skill
  } cases[] = {
      {49, "[1,1,1,1,1,1,1,1,1,1,1]", "00000000000"},
      {50, "[1,1,1,1,1,1,1,1,1,1,1]", "11111111111"},
      {50, "[1,1,0.5,1,1,1,1,1,1,1,1]", "00000000000"},
      {100, "[1,1,0.5,1,1,1,1,1,1,1,1]", "11011111111"},
      {149, "[0.5,1,0.5,1,1,1,1,1,1,1,1]", "00000000000"},
  };
  // With all skills learned, skill s is in row s + 1, which the scrolling below relies on.
  Levels("[0,0,0,0,0,0,0,0,0,0,0]");
  for (const auto& c : cases) {
    Ok("set DataManager.currentStage " + std::to_string(c.stage));
    Ok(std::string("set DataManager.skillCoolTimeUpgrade ") + c.factors);
    // The points are worked out before the rows are redrawn, because the buttons depend on how
    // many are left.
    Ok("call ShopManager.CalculateSkillAvailablePoint");
    Ok("call ShopManager.SetCoolTimeUpgradedSkillSlots");
    for (int s = 0; s < 11; ++s) {
      Ok("call SkillListView.ScrollTo " + std::to_string(s + 1));  // only rows in view are drawn
      const std::string row = "ShopManager.skillUpgradeList[" + std::to_string(s) + "].";
      EXPECT_EQ(Get(row + "skillLevelupButton")["active"].get<bool>() ? '1' : '0', c.buttons[s])
          << "stage " << c.stage << " skill " << s;
      // The evolved mark follows the factor alone, so it stays on when no points are left.
      EXPECT_EQ(Get(row + "skillUpgradeIconImage")["active"].get<bool>(),
                Get("DataManager.skillCoolTimeUpgrade[" + std::to_string(s) + "]").get<double>() < 1)
          << "stage " << c.stage << " skill " << s;
    }
  }
}

TEST_F(SkillSlots, EvolvingHalvesTheNextCooldownButNotTheRunningOne) {
  Levels("[-1,-1,-1,0,-1,-1,-1,-1,-1,-1,-1]");
  Equipped("[3,-1,-1,-1]");
  Ok("set DataManager.currentStage 50");
  Ok("call ShopManager.CalculateSkillAvailablePoint");
  // Fired before the evolution, so that a 30 s cooldown is already running when the factor
  // changes.
  Ok("fire 0");
  // Skill 3 is the only learned skill and so stands in row 1, not in row 4.
  Ok("call SkillListView.ScrollTo 1");
  // This press just opens the question and pauses the game; the factor changes with the yes
  // button.
  EXPECT_TRUE(Ok("press SkillRow3/EvolveButton")["pressed"].get<bool>());
  EXPECT_TRUE(Shown("ShopManager.skillCoolTimeUpgradePanel"));
  EXPECT_EQ(Text("ShopManager.skillCoolTimeUpgradeTitleText"), "스킬 진화");
  EXPECT_EQ(Text("ShopManager.skillCoolTimeUpgradeExplanationText"),
            "스킬 진화 시 쿨타임이 절반으로 줄어듭니다\n진화는 한번만 가능합니다");
  EXPECT_EQ(Text("ShopManager.yesSkillCoolTimeButtonText"), "진화");
  EXPECT_EQ(Text("ShopManager.noSkillCoolTimeButtonText"), "취소");
  EXPECT_EQ(Get("Time.timeScale"), 0.0);
  Ok("press SkillCoolTimeUpgradeYesButton");
  EXPECT_EQ(Get("Time.timeScale"), 1.0);
  EXPECT_FALSE(Shown("ShopManager.skillCoolTimeUpgradePanel"));
  EXPECT_EQ(Get("DataManager.skillCoolTimeUpgrade[3]"), 0.5);
  EXPECT_TRUE(Shown("ShopManager.skillUpgradeList[3].skillUpgradeIconImage"));
  EXPECT_FALSE(Shown("ShopManager.skillUpgradeList[0].skillLevelupButton")) << "the one point is used";
  EXPECT_NE(Text("ShopManager.skillUpgradeList[3].upgradeTitleText").find("(15초)"), std::string::npos);
  // The running cooldown keeps its 30 s; the next one is 15 s.
  EXPECT_GT(Get("DataManager.skillCoolTime[0]").get<double>(), 29.0);
  // The old cooldown has to run out first, since a tap on a cooling slot is ignored.
  Ok("wait 30");
  Ok("fire 0");
  // 30 s x 0.5 = 15 s, less the frame that runs after the tap.
  EXPECT_NEAR(Get("DataManager.skillCoolTime[0]").get<double>(), 15.0, 0.02);
}

TEST_F(SkillSlots, CancellingTheEvolutionPanelChangesNothing) {
  Ok("set DataManager.currentStage 50");
  // Opens the panel by a direct call, without a learned row or its button; this call plays the
  // first of the two clicks checked below.
  Ok("call ShopManager.GetSkillCoolTimeUpgrade 4");
  EXPECT_EQ(Get("Time.timeScale"), 0.0);
  Ok("press SkillCoolTimeUpgradeNoButton");
  EXPECT_EQ(Get("Time.timeScale"), 1.0);
  EXPECT_EQ(Get("DataManager.skillCoolTimeUpgrade[4]"), 1.0);
  EXPECT_EQ(Sounds(), Json::array({"ClickSound", "ClickSound"}));
}

TEST_F(SkillSlots, ACooldownLeftAtExitResumesAtStartWithAPartlyEmptyRing) {
  Levels("[-1,-1,-1,-1,-1,0,-1,-1,-1,-1,-1]");
  Equipped("[-1,5,-1,-1]");
  Ok("set DataManager.skillCoolTime [0,9,0,0]");
  Ok("relaunch");
  Ok("frames 1");  // the new run's start
  EXPECT_EQ(Text("ShopManager.skillList[1].skillCoolTimeText"), "9");
  // The ring is measured against the skill's full 45 s and not against the 9 s left at exit, so it
  // resumes at 0.2 and not full.
  EXPECT_NEAR(Get("ShopManager.skillList[1].skillCoolTimeImage")["fill"].get<double>(), 9.0 / 45.0, 0.01);
  EXPECT_FALSE(Get("ShopManager.skillEquipButtons[5]")["interactable"].get<bool>());
  Ok("wait 9.1");
  EXPECT_TRUE(Ok("skills")["slots"][1]["ready"].get<bool>());
}

}  // namespace
}  // namespace df::testing
