// achievement_test.cpp — the achievement panel played through the headless
// commands: a backlog claimed one press at a time with a rising payment, the
// demon-level row that ends after five claims and stays gone, the alert
// markers, and the content file's checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/data_manager.h"
#include "engine/content_error.h"
#include "engine/context.h"
#include "progression/achievement_manager.h"
#include "support/headless_host.h"

namespace df::test {

namespace fs = std::filesystem;

// Drives the achievement panel through text commands on a headless game and checks the JSON that
// comes back. The tests write counters straight into DataManager, then read a row or press its
// claim button, so that stored state and displayed text are compared. A row is a snapshot and has
// to be fetched again after a press. The last test needs no running game: it writes incomplete
// copies of the content file to a temporary directory and hands them to the loader.
class Achievements : public df::testing::HeadlessHostTest {
 protected:
  void SetUp() override {
    HeadlessHostTest::SetUp();
    dm().tutorialOrder = 11;
  }
  // Looked up anew on each call instead of being kept, so tests can go on using it after the
  // relaunch command.
  DataManager& dm() { return *DataManager::Instance(host_->game().ctx()); }
  nlohmann::json Row(int i) { return Ok("achievements")["rows"][static_cast<size_t>(i)]; }
};

TEST_F(Achievements, ABacklogOfThreeIsPaidOnePressAtATimeEachPayingMoreThanTheLast) {
  // Shipped content: 100 kills a step, 10 gems, 5 more per earlier claim.
  dm().currentKillMonsterCount = 350;
  // 350 kills at 100 a step make three claims, with 50 kills left over.
  nlohmann::json r = Row(4);
  EXPECT_EQ(r["progress"], 350);
  EXPECT_EQ(r["claimable"], 3);
  const int gems = Ok("achievements")["gems"];
  int paid = gems;
  for (int claim = 0; claim < 3; ++claim) {
    const nlohmann::json press = Ok("claim-achievement 4");
    EXPECT_TRUE(press["pressed"]) << claim;
    // The three presses pay 10, 15 and 20. Moving paid on after each press keeps every difference
    // to a single claim.
    EXPECT_EQ(press["gems"].get<int>() - paid, 10 + 5 * claim) << "claim " << claim;
    paid = press["gems"];
    r = Row(4);
    EXPECT_EQ(r["claims"], claim + 1);
    // Claimed steps are taken off the displayed progress: 250, 150, then 50 of 100. The label
    // already names the next payment: 15, 20, then 25.
    EXPECT_EQ(r["progressText"], std::to_string(250 - 100 * claim) + "/100");
    EXPECT_EQ(r["label"], std::to_string(15 + 5 * claim) + " 받기");
  }
  EXPECT_FALSE(Row(4)["interactable"]);
  EXPECT_FALSE(Ok("claim-achievement 4")["pressed"]) << "nothing waits any more";
  EXPECT_EQ(Ok("achievements")["gems"], paid);
  EXPECT_EQ(Row(4)["title"], "몬스터 <color=#a52a2aff>100</color> 마리 처치");
}

TEST_F(Achievements, TitlesCountTheNextGoalOfEachCounter) {
  // Claims per row are written by hand, so SetAchievements has to run before the titles reflect
  // them. Row 3 with one claim asks for stage 20, and row 7 with one claim for level 10.
  dm().achievements = {2, 0, 0, 1, 0, 0, 0, 1};
  Ok("call AchievementManager.SetAchievements");
  EXPECT_EQ(Row(0)["title"], "무기 <color=#a52a2aff> 10</color> 단계 달성");  // 3 × (2 + 1) + 1
  EXPECT_EQ(Row(3)["title"], "<color=#a52a2aff>20</color> 스테이지 클리어");
  EXPECT_EQ(Row(7)["title"], "마왕 LV. <color=#a52a2aff>10</color> 달성");
  // The titles are rebuilt by the call that follows, which is why the language is set first.
  Ok("set SaveAndLoad.languageNum 0");
  Ok("call AchievementManager.SetAchievements");
  EXPECT_EQ(Row(6)["title"], "制作<color=#a52a2aff>100</color>物品");
  EXPECT_EQ(Row(6)["label"], "获取10");
}

TEST_F(Achievements, TheDemonLevelRowEndsAfterItsFifthClaimAndStaysGoneAfterARelaunch) {
  dm().demonLevel = 1 + 5 * 5 + 3;  // five steps of 5, and some to spare
  for (int claim = 0; claim < 5; ++claim) EXPECT_TRUE(Ok("claim-achievement 7")["pressed"]) << claim;
  EXPECT_FALSE(Row(7)["shown"]);
  EXPECT_EQ(Row(7)["claimable"], 0);
  const int gems = Ok("achievements")["gems"];
  Ok("save");
  Ok("relaunch");
  Ok("frames 1");
  EXPECT_EQ(dm().achievements[7], 5) << "claims are state";
  EXPECT_EQ(Ok("achievements")["gems"], gems);
  EXPECT_FALSE(Row(7)["shown"]);
  // Longer than the 1.1 s the alert test allows for a check, so a wrongly lit marker would have
  // appeared by now.
  Ok("wait 2");
  EXPECT_FALSE(Ok("achievements")["alert"]) << "a finished row lights no alert";
}

TEST_F(Achievements, OpeningThePanelTurnsTheAlertOffUntilTheNextCheckFindsAClaimWaiting) {
  Ok("wait 1.5");
  EXPECT_FALSE(Ok("achievements")["alert"]);
  // 100 is the first goal of row 6, so exactly one claim is waiting.
  dm().totalMakingItemCount = 100;
  Ok("wait 1.1");
  EXPECT_TRUE(Ok("achievements")["alert"]);
  // Opening clears the marker without claiming anything, so a later check can light it again.
  Ok("call OptionManager.OpenAchievementPanel");
  EXPECT_FALSE(Ok("achievements")["alert"]);
  Ok("call OptionManager.CloseAchievementPanel");
  Ok("wait 1.1");
  EXPECT_TRUE(Ok("achievements")["alert"]) << "the claim still waits";
}

TEST(AchievementContent, ARowWithoutItsStepOrPaymentIsRefused) {
  const fs::path assets = fs::path(::testing::TempDir()) / "df_achievement_content";
  // An existing directory is no error here, so one left by an interrupted run is reused and its
  // file overwritten.
  fs::create_directories(assets / "content");
  std::ifstream in(fs::path(DF_SOURCE_DIR) / "assets/content/achievements.json");
  const nlohmann::json shipped = nlohmann::json::parse(in);
  struct Case {
    const char* field;
    size_t row;
    const char* expect;
  };
  const Case cases[] = {
      {"needProgress", 2, "content/achievements.json: achievements[2].needProgress: missing field"},
      {"basicRewardGemAmount", 5, "content/achievements.json: achievements[5].basicRewardGemAmount: missing field"},
      {"increaseRewardGemAmount", 7,
       "content/achievements.json: achievements[7].increaseRewardGemAmount: missing field"},
  };
  for (const Case& c : cases) {
    // Each case starts from the full shipped content, so one field is missing at a time and the
    // message can be compared whole.
    nlohmann::json j = shipped;
    j["achievements"][c.row].erase(c.field);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // loader opens it.
    std::ofstream(assets / "content/achievements.json") << j.dump();
    Context ctx;
    ctx.assetsDir = assets.string();
    try {
      LoadAchievementContent(ctx);
      // Without this line a loader that threw nothing would let the case pass unnoticed.
      ADD_FAILURE() << "accepted: " << c.expect;
    } catch (const ContentError& e) {
      EXPECT_STREQ(e.what(), c.expect);
    }
  }
  fs::remove_all(assets);
}

}  // namespace df::test
