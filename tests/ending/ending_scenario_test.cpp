// ending_scenario_test.cpp — the close of a 50-stage cycle played through the
// headless commands: the ending's first pictures, the final battle, the
// victory, the last pictures and the restart with the other demon; a death in
// the final battle; and the captions.
#include <gtest/gtest.h>

#include <string>

#include "core/data_manager.h"
#include "support/headless_host.h"

namespace df::test {

class EndingScenario : public df::testing::HeadlessHostTest {
 protected:
  void SetUp() override {
    HeadlessHostTest::SetUp();
    DataManager::Instance(host_->game().ctx())->tutorialOrder = 11;
  }

  // Plays the last stage of a cycle with an unbeatable demon until the ending's first picture shows.
  void PlayToFinalBoss(int stage) {
    Ok("set DataManager.currentStage " + std::to_string(stage));
    Ok("set DataManager.farthestStage " + std::to_string(stage));
    Ok("set GameManager.basicDamage 1e30");
    Ok("set GameManager.basicHP 1e30");
    Ok("call GameManager.SetAbilities");
    for (int i = 0; i < 60 && !Ok("story")["shown"].get<bool>(); ++i) Ok("wait 2");
    ASSERT_EQ(Ok("story")["story"], "ending") << "the final boss opens the ending";
  }

  // Taps through the three pictures before the fight and lets the panel go.
  void TapIntoFight() {
    for (int picture = 1; picture <= 3; ++picture) Ok("tap");
    Ok("wait 6");  // the panel lets the pause go 5 s of real time after the last tap
  }

  // Waits through the fight until the ending's after-victory picture shows.
  nlohmann::json FightToVictory() {
    for (int i = 0; i < 60 && !Ok("story")["shown"].get<bool>(); ++i) Ok("wait 2");
    return Ok("story");
  }

  // Taps from the first after-victory picture to the last, then once more into the next cycle.
  void TapIntoNextCycle() {
    for (int picture = 4; picture <= 8; ++picture) {
      Ok("tap");
      EXPECT_EQ(Ok("story")["picture"], "story_" + std::to_string(picture));
    }
    Ok("tap");
  }
};

TEST_F(EndingScenario, TheFinalBattleOfStage49RestartsAtStage50WithTheOtherBodyKeepingProgress) {
  PlayToFinalBoss(49);
  nlohmann::json s = Ok("story");
  EXPECT_EQ(s["cartoonNumber"], 0);
  EXPECT_EQ(s["picture"], "story_0");
  EXPECT_EQ(Ok("get SaveAndLoad.timeScaleZeroNumber")["value"], 1) << "the story holds the game";
  Ok("wait 2");
  EXPECT_EQ(Ok("story")["caption"], "어느날 마왕에게 닥쳐온 위기") << "typed in full on real time";

  // A tap during typing moves on and types the next caption from its start.
  Ok("tap");
  Ok("frames 2");
  s = Ok("story");
  EXPECT_EQ(s["picture"], "story_1");
  const std::string partial = s["caption"];
  const std::string full = s["fullCaption"];
  EXPECT_LT(partial.size(), full.size());
  EXPECT_EQ(full.compare(0, partial.size(), partial), 0) << partial;

  Ok("tap");
  Ok("tap");
  s = Ok("story");
  EXPECT_FALSE(s["shown"]);
  EXPECT_TRUE(s["finalBackground"]) << "the fight is on its own backdrop";
  Ok("wait 6");
  nlohmann::json b = Ok("battle");
  EXPECT_EQ(b["stage"], 49);
  EXPECT_FALSE(b["playerDead"]);

  s = FightToVictory();
  ASSERT_TRUE(s["shown"]) << "the final boss falls";
  EXPECT_TRUE(s["finalBossClear"]);
  EXPECT_EQ(s["picture"], "story_3");
  b = Ok("battle");
  EXPECT_EQ(b["stage"], 50);
  EXPECT_EQ(b["farthestStage"], 50);
  const nlohmann::json gold = b["gold"];
  const size_t items = Ok("items")["items"].size();

  TapIntoNextCycle();
  Ok("wait 6");
  b = Ok("battle");
  EXPECT_EQ(b["stage"], 50) << "the stage goes on counting";
  EXPECT_EQ(b["theme"], 0);
  EXPECT_EQ(b["playerNumber"], 1) << "the other demon fights the new cycle";
  EXPECT_FALSE(b["playerDead"]);
  EXPECT_EQ(b["gold"], gold);
  EXPECT_EQ(Ok("items")["items"].size(), items);
  EXPECT_FALSE(Ok("story")["finalBossClear"]);
  EXPECT_EQ(Ok("get SaveAndLoad.timeScaleZeroNumber")["value"], 0) << "every pause step of the ending is let go";
  EXPECT_EQ(Ok("get GameManager.currentHP")["value"], Ok("get GameManager.finalHP")["value"]);
  Ok("wait 10");
  const nlohmann::json hint = Ok("instruction");
  EXPECT_TRUE(hint["shown"]);
  EXPECT_EQ(hint["text"], "스킬을 진화할 수 있습니다\n진화 시 쿨타임이 절반으로 줄어듭니다") << "the cooldown upgrade is offered";
  EXPECT_GT(Ok("battle")["wave"].get<int>() + Ok("battle")["liveEnemies"].get<int>(), 0) << "the waves run again";
}

TEST_F(EndingScenario, TheFinalBattleOfStage99ReturnsToTheFirstBody) {
  PlayToFinalBoss(99);
  TapIntoFight();
  ASSERT_TRUE(FightToVictory()["shown"]);
  TapIntoNextCycle();
  Ok("wait 6");
  const nlohmann::json b = Ok("battle");
  EXPECT_EQ(b["stage"], 100);
  EXPECT_EQ(b["theme"], 0);
  EXPECT_EQ(b["playerNumber"], 0);
  EXPECT_FALSE(b["playerDead"]);
}

TEST_F(EndingScenario, DyingInTheFinalBattleCostsAStageAndHidesTheBackdrop) {
  PlayToFinalBoss(49);
  TapIntoFight();
  ASSERT_TRUE(Ok("story")["finalBackground"]);
  Ok("call GameManager.PlayerDead");
  ASSERT_TRUE(Ok("battle-until alive 10")["reached"]);
  const nlohmann::json b = Ok("battle");
  EXPECT_EQ(b["stage"], 48);
  EXPECT_FALSE(Ok("story")["finalBackground"]);
}

TEST_F(EndingScenario, CaptionsFollowTheLanguageAndEndAfterTheNinth) {
  struct Case {
    int language, scene;
    std::string caption;
  };
  const Case cases[] = {
      {1, 0, "어느날 마왕에게 닥쳐온 위기"},
      {1, 8, "이제부터 마왕의 복수가 시작된다"},
      {0, 3, "最终，挑战者获胜"},
      {1, 9, ""},
      {0, 12, ""},
  };
  for (const Case& c : cases) {
    Ok("set SaveAndLoad.languageNum " + std::to_string(c.language));
    EXPECT_EQ(Ok("call GameManager.ShowCartoonInstructions " + std::to_string(c.scene))["value"], c.caption)
        << c.language << " " << c.scene;
  }
}

}  // namespace df::test
