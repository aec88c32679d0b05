// The player's own copies of their game: export and import of the save
// string, and the rotating backups a damaged store starts from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/headless_host.h"
#include "persistence/save_backups.h"

namespace df {
namespace {

namespace fs = std::filesystem;

// Drives a headless game through commands to check that a player's progress survives export,
// import, restarts and a damaged store. Tests mark a save with a gem count or stage, then look for
// that mark in the running game or the backup list. Ok sends commands expected to work and Refused
// those that must fail, while Restart closes the game and opens the same directory again.
class SaveKeeping : public testing::HeadlessHostTest {
 protected:
  Json Get(const std::string& path) { return Ok("get " + path)["value"]; }
  Json Refused(const std::string& line) {
    const Json j = Json::parse(automation_.Execute(*host_, line));
    // The default of true makes a reply without an "ok" field fail here as well.
    EXPECT_FALSE(j.value("ok", true)) << line << " -> " << j.dump();
    return j;
  }
  // Closes the game (which saves) and starts it again, as a new process would.
  void Restart() {
    // The old game must be gone before the new one is built, since both use the same directory.
    host_.reset();
    GameOptions o;
    o.dataDir = dir_;
    o.skipTutorial = true;
    o.seed = 1;
    o.language = "ko";
    host_ = std::make_unique<GameHost>(o);
  }
  std::string File(const char* name) { return dir_ + "-" + name; }
  void TearDown() override {
    for (const char* f : {"export.txt", "bad.txt", "odd.txt"}) fs::remove(File(f));
    testing::HeadlessHostTest::TearDown();
  }
};

TEST_F(SaveKeeping, AnExportedGameComesBackOnImportAndTheReplacedOneIsKept) {
  Ok("set DataManager.currentGem 4321");
  Ok("set DataManager.currentStage 7");
  Ok("export " + File("export.txt"));
  Ok("set DataManager.currentGem 12");
  // Differs from the exported stage 7, so the backup check below can tell the replaced game from
  // the imported one.
  Ok("set DataManager.currentStage 9");
  Ok("save");
  EXPECT_TRUE(Ok("import " + File("export.txt"))["imported"]);
  EXPECT_EQ(Get("DataManager.currentGem"), 4321);
  EXPECT_EQ(Get("DataManager.currentStage"), 7);
  Restart();
  EXPECT_EQ(Get("DataManager.currentGem"), 4321) << "the import was saved";

  const Json backups = Ok("backups")["backups"];
  ASSERT_FALSE(backups.empty());
  EXPECT_EQ(backups[0]["stage"], 9) << "the replaced game is the newest backup";
}

TEST_F(SaveKeeping, AnImportThatIsNotAWholePlayableSaveIsRefusedAndChangesNothing) {
  Ok("set DataManager.currentGem 55");
  Ok("export " + File("export.txt"));
  std::ifstream in(File("export.txt"));
  std::string good;
  std::getline(in, good);

  std::ofstream(File("bad.txt")) << good.substr(0, good.size() / 2);  // cut short
  Refused("import " + File("bad.txt"));
  // A negative stage: the load would have to make it up.
  std::string odd = good;
  // The stage is the third field, between the second and third '%': with 55 gems, "%55%0%" becomes
  // "%55%-40%". The other fields stay intact, so only the stage can cause the refusal.
  const size_t first = odd.find('%'), second = odd.find('%', first + 1), third = odd.find('%', second + 1);
  odd.replace(second + 1, third - second - 1, "-40");
  std::ofstream(File("odd.txt")) << odd;
  const Json j = Refused("import " + File("odd.txt"));
  EXPECT_NE(j["error"].get<std::string>().find("no game reaches"), std::string::npos) << j.dump();
  Refused("import " + dir_ + "-missing.txt");
  Refused("import " + dir_);  // a folder

  EXPECT_EQ(Get("DataManager.currentGem"), 55);
  const Json backups = Ok("backups")["backups"];
  // Whether or not a backup exists by now, none may carry the refused stage of -40.
  EXPECT_TRUE(backups.empty() || backups[0]["stage"] == 0);
}

TEST_F(SaveKeeping, BackupsAreSpacedAMinuteApartAndOnlyTheNewestThreeStay) {
  // Rounds save stages 1 to 5, each 61 seconds after the last, so five backups fall due and stages
  // 1 and 2 must have been dropped.
  for (int i = 0; i < 5; ++i) {
    Ok("set DataManager.currentStage " + std::to_string(i + 1));
    Ok("save");
    Ok("save");  // a second save within the minute keeps no second backup
    Ok("clock +61");
  }
  const Json backups = Ok("backups")["backups"];
  ASSERT_EQ(backups.size(), 3u) << backups.dump();
  EXPECT_EQ(backups[0]["stage"], 5);
  EXPECT_EQ(backups[1]["stage"], 4);
  EXPECT_EQ(backups[2]["stage"], 3);
}

TEST_F(SaveKeeping, ABackupFolderThatIsALinkIsNeitherWrittenNorRead) {
  const std::string elsewhere = dir_ + "-elsewhere";
  fs::create_directories(elsewhere);
  fs::create_symlink(elsewhere, dir_ + "/backups");
  Ok("save");
  EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing written through the link";
  EXPECT_TRUE(Ok("backups")["backups"].empty());
  fs::remove_all(elsewhere);
}

TEST_F(SaveKeeping, ADamagedStoreStartsFromTheNewestBackupThatLoads) {
  Ok("set DataManager.currentGem 300");
  Ok("save");
  // Moves past the minute between backups, so the saves with 300 and 700 gems each get their own.
  Ok("clock +61");
  Ok("set DataManager.currentGem 700");
  Ok("save");
  host_.reset();
  // The newest backup is itself damaged: the one before it is taken.
  const auto kept = ListBackups(dir_);
  ASSERT_GE(kept.size(), 2u);
  std::ofstream(kept[0].path, std::ios::trunc) << "12%34";
  {
    std::ofstream db(dir_ + "/prefs.db", std::ios::binary | std::ios::trunc);
    db << std::string(8192, '\x5a');
  }
  Restart();
  // The 700 gems were in the store and the newest backup, both now ruined, so 300 proves that the
  // older backup was loaded.
  EXPECT_EQ(Get("DataManager.currentGem"), 300);
  bool named = false, keptAside = false;
  const Json log = Ok("log");
  for (const auto& line : log["lines"])
    named = named || line.get<std::string>().find("started from the backup " + kept[1].path) != std::string::npos;
  // Matches by prefix, as the rest of the name is not fixed here.
  for (const auto& e : fs::directory_iterator(dir_))
    keptAside = keptAside || e.path().filename().string().rfind("prefs.db.damaged-", 0) == 0;
  EXPECT_TRUE(named) << "one log line says which backup";
  EXPECT_TRUE(keptAside) << "the damaged file is still kept aside";
}

}  // namespace
}  // namespace df
