// Two devices of one player: two data directories that share one cloud
// directory, played through the headless commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "automation/automation.h"
#include "services/gpgs_manager.h"

namespace df {
namespace {

namespace fs = std::filesystem;

// Each test plays under a root_ of its own, named after the test. Device("a") and Device("b")
// build hosts with separate data directories and one shared "cloud" directory, so progress can
// pass between them only through the cloud or the clipboard. One Automation runs the command lines
// on whichever host is passed in. A restart is a reset of the host followed by Device with the
// same name.
class CloudScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::path(::testing::TempDir()) / (std::string("df_cloud_") + info->name());
    // A run that was killed skips TearDown; its saves and sign-ins would otherwise make a device
    // start signed in.
    fs::remove_all(root_);
  }
  void TearDown() override {
    // The hosts go first, so neither is still running on the directories being removed.
    a_.reset();
    b_.reset();
    fs::remove_all(root_);
  }

  std::unique_ptr<GameHost> Device(const char* name) {
    GameOptions o;
    o.dataDir = (root_ / name).string();
    o.skipTutorial = true;
    o.cloudDir = (root_ / "cloud").string();
    o.seed = 1;
    o.language = "ko";
    return std::make_unique<GameHost>(o);
  }

  // A refused command is a non-fatal failure: it is logged with its reply and the test goes on. A
  // reply that is not JSON throws in parse instead.
  Json Ok(GameHost& h, const std::string& line) {
    const Json j = Json::parse(automation_.Execute(h, line));
    EXPECT_TRUE(j.value("ok", false)) << line << " -> " << j.dump();
    return j;
  }
  Json Get(GameHost& h, const std::string& path) { return Ok(h, "get " + path)["value"]; }

  fs::path root_;
  Automation automation_;
  std::unique_ptr<GameHost> a_, b_;
};

TEST_F(CloudScenario, ASaveOnOneDeviceIsLoadedOnTheOtherWhichQuitsAndRestartsOnIt) {
  a_ = Device("a");
  Json first = Ok(*a_, "cloud save");
  EXPECT_TRUE(first["signedIn"]) << "a save while signed out signs in";
  EXPECT_NE(first["instruction"]["text"], "성공적으로 저장했습니다") << "and saves nothing";
  EXPECT_FALSE(fs::exists(root_ / "cloud" / "saves" / "demonforge_save.json"));

  // Set in memory on device a alone, so device b can show 4321 and 14 only by way of the cloud
  // copy.
  Ok(*a_, "set DataManager.currentGem 4321");
  Ok(*a_, "set DataManager.farthestStage 14");
  Json saved = Ok(*a_, "cloud save");
  EXPECT_EQ(saved["instruction"]["text"], "성공적으로 저장했습니다");

  b_ = Device("b");
  Json signingIn = Ok(*b_, "cloud load");
  EXPECT_TRUE(signingIn["signedIn"]) << "the other device signs in on its own";
  EXPECT_FALSE(signingIn["selection"]["shown"]) << "and shows nothing yet";
  Json load = Ok(*b_, "cloud load");
  ASSERT_EQ(load["selection"]["entries"].size(), 1u) << load.dump();
  // rfind from position 0 can match only at the start, so this compares the prefix and leaves the
  // rest of the description open.
  EXPECT_EQ(load["selection"]["entries"][0]["description"].get<std::string>().rfind("Saved Game at ", 0), 0u);
  Ok(*b_, "pause");  // a panel that stops the game does not stop the quit
  Json picked = Ok(*b_, "cloud select 0");
  EXPECT_EQ(picked["instruction"]["text"], "데이터를 성공적으로 불러왔습니다\n앱이 자동으로 종료됩니다");
  EXPECT_FALSE(b_->quit);
  Ok(*b_, "wait 1.1");
  EXPECT_TRUE(b_->quit) << "the load quits one second later";

  // Reset before building: a plain assignment would construct the new host while the old one still
  // runs on the same data directory.
  b_.reset();
  b_ = Device("b");
  EXPECT_EQ(Get(*b_, "DataManager.currentGem"), 4321) << "the next start runs on the loaded state";
  EXPECT_EQ(Get(*b_, "DataManager.farthestStage"), 14);

  Json rank = Ok(*b_, "rank");
  EXPECT_TRUE(rank["shown"]);
  EXPECT_EQ(rank["playerRank"], 1);
  ASSERT_FALSE(rank["rows"].empty());
  // Stages are stored from 0 and scored from 1, so stage 14 gives 15.
  EXPECT_EQ(rank["rows"][0]["score"], 15) << "the farthest stage as the player sees it";
}

TEST_F(CloudScenario, AFailedCommitSaysSoAndADamagedCloudCopyChangesNothing) {
  a_ = Device("a");
  Ok(*a_, "signin");
  Ok(*a_, "cloud save");
  // Tests run as root, which ignores modes: a plain file where the folder was.
  fs::remove_all(root_ / "cloud" / "saves");
  // The temporary stream closes at the end of the statement, so the file is in place before the
  // save needs that path as a folder.
  std::ofstream(root_ / "cloud" / "saves") << "not a folder";
  Json failed = Ok(*a_, "cloud save");
  EXPECT_EQ(failed["instruction"]["text"], "클라우드에 저장하지 못했습니다");
  fs::remove(root_ / "cloud" / "saves");

  // A copy that does not read back as a record.
  GameServices& client = GPGSManager::Client(a_->game().ctx());
  // Goes past the game's own save command to store a string it would not write. The commit is
  // asked for inside the open's completion and so is handled a poll later than the open; the three
  // frames below leave room for both.
  client.OpenWithAutomaticConflictResolution("demonforge_save", [&](ServiceStatus, SavedGameInfo g) {
    client.CommitUpdate(g, {"Saved Game at noon", 99}, "12%abc%", nullptr);
  });
  Ok(*a_, "frames 3");

  b_ = Device("b");
  Ok(*b_, "signin");
  Ok(*b_, "set DataManager.currentGem 77");
  Ok(*b_, "cloud load");
  Json picked = Ok(*b_, "cloud select 0");
  EXPECT_EQ(picked["instruction"]["text"], "클라우드 데이터가 손상되어 불러오지 않았습니다");
  // A good load quits after one second; 1.5 seconds show that no quit was scheduled.
  Ok(*b_, "wait 1.5");
  EXPECT_FALSE(b_->quit) << "the game goes on";
  EXPECT_EQ(Get(*b_, "DataManager.currentGem"), 77) << "the state in memory stays";
  // Gold is the first slot of a save string, so a partly applied "12%abc%" would show 12 here.
  EXPECT_EQ(Get(*b_, "DataManager.currentGold")["value"], 0.0);
}

TEST_F(CloudScenario, CancellingTheSelectionLoadsNothingAndRankWhileSignedOutOnlySignsIn) {
  a_ = Device("a");
  Json rank = Ok(*a_, "rank");
  EXPECT_TRUE(rank["signedIn"]);
  EXPECT_FALSE(rank["shown"]);
  EXPECT_FALSE(fs::exists(root_ / "cloud" / "leaderboards"));

  Ok(*a_, "cloud save");
  // Changed after the save, so memory and cloud differ and a load that slipped past the cancel
  // would show.
  Ok(*a_, "set DataManager.currentGem 5");
  Ok(*a_, "cloud load");
  Json cancelled = Ok(*a_, "cloud cancel");
  EXPECT_FALSE(cancelled["quitting"]);
  EXPECT_FALSE(Ok(*a_, "cloud list")["shown"]);
  Ok(*a_, "wait 1.5");
  EXPECT_FALSE(a_->quit);
  EXPECT_EQ(Get(*a_, "DataManager.currentGem"), 5);
  EXPECT_EQ(Get(*a_, "Time.timeScale"), 1) << "the screen gave its pause back";

  // Run without Ok, because here the refusal is the expected answer.
  const Json bad = Json::parse(automation_.Execute(*a_, "cloud select 0"));
  EXPECT_FALSE(bad["ok"]) << "no screen, no pick";
}

TEST_F(CloudScenario, ASaveCopiedToTheClipboardPastesBackAndAnythingElseIsRefused) {
  a_ = Device("a");
  Ok(*a_, "set DataManager.currentGem 808");
  Ok(*a_, "cloud copy");
  const std::string copied = Ok(*a_, "clipboard")["text"];
  EXPECT_EQ(copied.rfind("0%808%", 0), 0u) << "the save string of the game in memory";

  // With 1 in memory, the 808 after the restart can come only from the pasted string.
  Ok(*a_, "set DataManager.currentGem 1");
  Ok(*a_, "clipboard not a save at all");
  Json refused = Ok(*a_, "cloud paste");
  EXPECT_EQ(refused["instruction"]["text"], "클립보드의 내용이 저장 데이터가 아닙니다");
  Ok(*a_, "wait 1.5");
  EXPECT_FALSE(a_->quit);
  EXPECT_EQ(Get(*a_, "DataManager.currentGem"), 1);

  Ok(*a_, "clipboard " + copied);
  Ok(*a_, "cloud paste");
  Ok(*a_, "wait 1.1");
  EXPECT_TRUE(a_->quit) << "the game restarts on the pasted save";
  a_.reset();
  a_ = Device("a");
  EXPECT_EQ(Get(*a_, "DataManager.currentGem"), 808);
}

}  // namespace
}  // namespace df
