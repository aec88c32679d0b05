// battle_scenario_test.cpp — the battle played through the headless commands:
// from a fresh board through a boss kill, a death and its restart, and a boss
// kill into the next stage; and a long fight that makes no new scene objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "core/money.h"
#include "engine/scene/scene.h"
#include "automation/automation.h"
#include "support/headless_host.h"

namespace df::test {

class BattleScenario : public df::testing::HeadlessHostTest {
 protected:
  void SetUp() override {
    HeadlessHostTest::SetUp();
    // The tutorial is over: the first wave starts with the battle.
    DataManager::Instance(host_->game().ctx())->tutorialOrder = 11;
  }
  nlohmann::json Run(const std::string& line) { return Ok(line); }
  static double Gold(const nlohmann::json& state) {
    return Money(state["gold"]["value"].get<double>(), state["gold"]["unit"].get<uint32_t>()).operator double();
  }
  int Objects() {
    Scene& s = host_->game().scene();
    GameObject* landscape = GameManager::Find(s)->currentBackgroundSet;
    int n = 0;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
      if (o == landscape) return;  // rebuilt with each theme, by design
      ++n;
      for (auto& c : o->children()) walk(c.get());
    };
    for (auto& r : s.roots()) walk(r.get());
    return n;
  }
};

TEST_F(BattleScenario, FromAFreshBoardThroughADeathARestartAndABossKillIntoTheNextStage) {
  nlohmann::json s = Run("battle");
  EXPECT_EQ(s["stage"], 0);
  EXPECT_EQ(s["playerDead"], false);
  EXPECT_EQ(s["currentHP"], s["finalHP"]);

  s = Run("battle-until stage 1 300");
  ASSERT_TRUE(s["reached"]) << "a fresh demon clears the first stage";
  EXPECT_GT(Gold(s), 0.0) << "the drops paid";
  EXPECT_GT(s["kills"].get<int>(), 10);
  s = Run("wait 3");
  EXPECT_GE(Run("battle")["gems"].get<int>(), 32) << "the boss's gems arrive on its first clear";

  s = Run("battle-until dead 1200");
  ASSERT_TRUE(s["reached"]) << "without merging or upgrades the demon falls";
  const int diedAt = s["stage"];
  ASSERT_GE(diedAt, 1);
  EXPECT_EQ(s["currentHP"]["value"], 0.0);
  const double gold = Gold(s);

  s = Run("battle-until alive 10");
  ASSERT_TRUE(s["reached"]);
  EXPECT_NEAR(s["seconds"].get<double>(), 4.5, 0.05) << "3.5 s, then about 1 s of fade";
  EXPECT_EQ(s["stage"], diedAt % 10 ? diedAt - 1 : diedAt);
  EXPECT_EQ(s["wave"], 0);
  EXPECT_EQ(s["currentSpawnedNumber"], 0);
  EXPECT_EQ(s["liveEnemies"], 0);
  EXPECT_EQ(s["currentHP"], s["finalHP"]);
  EXPECT_GE(Gold(s), gold) << "a death costs no gold";

  const int restartedAt = s["stage"];
  s = Run("battle-until stage " + std::to_string(restartedAt + 1) + " 600");
  ASSERT_TRUE(s["reached"]) << "the boss of the restarted stage falls";
  s = Run("battle-until wave 0 1");
  EXPECT_EQ(s["farthestStage"], diedAt);
  // The next stage's first wave comes onto the strip (and may be beaten quickly).
  bool seen = false;
  for (int i = 0; i < 40 && !seen; ++i) {
    Run("wait 0.25");
    seen = !Run("enemies")["enemies"].empty();
  }
  EXPECT_TRUE(seen) << "the next stage's first wave is on the strip";
}

TEST_F(BattleScenario, ALongBattleMakesNoNewSceneObjectsAfterWarmUp) {
  // A demon that cannot lose, so that stages, themes, the map and the warning all come by.
  Run("set GameManager.basicDamage 2000");
  Run("set GameManager.basicHP 1000000000");
  Run("call GameManager.SetAbilities");
  Run("set GameManager.currentHP 1000000000");
  Run("wait 120");
  const int warm = Objects();
  int stageBefore = Run("battle")["stage"];
  for (int minute = 2; minute < 30; ++minute) {
    Run("wait 60");
    ASSERT_EQ(Objects(), warm) << "minute " << minute;
  }
  const nlohmann::json s = Run("battle");
  EXPECT_GE(s["stage"].get<int>(), stageBefore + 10) << "the fight went through more than one theme";
}

}  // namespace df::test
