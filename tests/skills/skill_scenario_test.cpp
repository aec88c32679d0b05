// A player's path through the skill side: level the demon up until every
// skill is learned, equip four, fire them in battle, close the game and find
// the cooldowns still running at the next start.
#include <gtest/gtest.h>

#include "skills/skills_fixture.h"

namespace df::testing {
namespace {

using SkillScenario = SkillSideTest;

TEST_F(SkillScenario, LearnEverySkillEquipFourFireThemAndKeepTheCooldownsAcrossARestart) {
  Ok("set DataManager.currentGold \"1 Z\"");
  int levelUps = 0;
  while (Ok("buy demon")["pressed"].get<bool>()) ++levelUps;
  EXPECT_EQ(levelUps, 11);
  const Json learned = Ok("skills");
  EXPECT_EQ(learned["demonLevel"], 12);
  for (int s = 0; s < 11; ++s) EXPECT_EQ(learned["skills"][s]["level"], 0) << s;
  // The demon level's bonus reaches the character.
  EXPECT_EQ(Text("ShopManager.purchaseNewSkillExplanation"),
            "새로운 스킬을 배웁니다. 기본 능력치도 강화됩니다.\n능력치 보너스 +110%");

  // Strike skills into the four slots, by the two taps each.
  const int chosen[4] = {1, 3, 5, 0};  // lightning 10 s, ground fire 30 s, heal 45 s, shadow missile 20 s
  for (int i = 0; i < 4; ++i) {
    const Json j = Ok("equip " + std::to_string(chosen[i]) + " " + std::to_string(i));
    EXPECT_TRUE(j["slot"]["pressed"].get<bool>()) << i;
    EXPECT_EQ(j["slots"][i]["skill"], chosen[i]);
  }
  EXPECT_EQ(Get("Time.timeScale"), 1.0) << "equip mode gave the pause back each time";

  Ok("side making");
  Ok("call EnemySpawner.StartWave");
  Ok("wait 3");
  const int usedBefore = Get("DataManager.currentUseSkillCount").get<int>();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Ok("fire " + std::to_string(i))["pressed"].get<bool>()) << i;
  EXPECT_EQ(Get("DataManager.currentUseSkillCount").get<int>(), usedBefore + 4);
  const Json cooling = Ok("skills")["slots"];
  const double full[4] = {10, 30, 45, 20};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(cooling[i]["ready"].get<bool>()) << i;
    EXPECT_NEAR(cooling[i]["coolTimeLeft"].get<double>(), full[i] - (4 - i) / 60.0, 0.05) << i;
  }

  Ok("wait 12");  // the lightning is ready again, the others still cool
  EXPECT_TRUE(Ok("skills")["slots"][0]["ready"].get<bool>());
  Ok("relaunch");
  Ok("frames 1");
  const Json after = Ok("skills");
  EXPECT_EQ(after["demonLevel"], 12);
  EXPECT_TRUE(after["slots"][0]["ready"].get<bool>());
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(after["slots"][i]["skill"], chosen[i]) << i;
    EXPECT_NEAR(after["slots"][i]["coolTimeLeft"].get<double>(), full[i] - 12.1, 0.3) << i;
  }
  EXPECT_TRUE(Shown("ShopManager.skillList[2].skillCoolTimeText"));
  EXPECT_EQ(Ok("fire 2")["slots"][2]["ready"], false) << "a slot still cooling after the restart refuses";
  Ok("wait 34");
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Ok("skills")["slots"][i]["ready"].get<bool>()) << i;
}

}  // namespace
}  // namespace df::testing
