// The record in the preference store, through a running game: what a save
// writes under which key, what a relaunch reads back, and the fallbacks when
// keys are missing, a value or the whole file is damaged.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <map>

#include "engine/store/prefs_store.h"
#include "persistence/record_layout.h"
#include "persistence/save_string.h"
#include "persistence_fixture.h"

namespace df::test {
namespace {

namespace fs = std::filesystem;

// Rows of the store file as they are on disk (disguised names and values).
std::map<std::string, std::string> Rows(const fs::path& db) {
  std::map<std::string, std::string> out;
  sqlite3* h = nullptr;
  sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, "SELECT id, v FROM prefs", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    auto blob = [&](int c) {
      return std::string(static_cast<const char*>(sqlite3_column_blob(st, c)), size_t(sqlite3_column_bytes(st, c)));
    };
    out[blob(0)] = blob(1);
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  return out;
}

// Flips one byte of the stored value of `key`, found as the row a write of it changes.
void DamageValue(const fs::path& dir, const std::string& key) {
  const fs::path db = dir / "prefs.db";
  std::string id;
  {
    PrefsStore s;
    s.Open(dir.string());
    const std::string before = s.GetString(key);
    const auto rows = Rows(db);
    s.SetString(key, before + "x");
    for (auto& [rid, v] : Rows(db))
      if (!rows.count(rid) || rows.at(rid) != v) id = rid;
    s.SetString(key, before);
  }
  ASSERT_FALSE(id.empty());
  std::string v = Rows(db).at(id);
  v[v.size() / 2] ^= 0x20;
  sqlite3* h = nullptr;
  sqlite3_open(db.c_str(), &h);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, "UPDATE prefs SET v = ?1 WHERE id = ?2", -1, &st, nullptr);
  sqlite3_bind_blob(st, 1, v.data(), int(v.size()), SQLITE_TRANSIENT);
  sqlite3_bind_blob(st, 2, id.data(), int(id.size()), SQLITE_TRANSIENT);
  ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
  sqlite3_finalize(st);
  sqlite3_close(h);
}

// Flips one bit of the row id under which `key` is stored: the value is intact
// but no key finds it any more.
void DamageId(const fs::path& dir, const std::string& key) {
  const fs::path db = dir / "prefs.db";
  std::string id;
  {
    PrefsStore s;
    s.Open(dir.string());
    const auto rows = Rows(db);
    s.DeleteKey(key);
    for (auto& [rid, v] : rows)
      if (!Rows(db).count(rid)) id = rid;
    s.Close();
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    sqlite3_stmt* st = nullptr;
    std::string bent = id;
    bent[3] ^= 0x04;
    sqlite3_prepare_v2(h, "INSERT INTO prefs(id, v) VALUES(?1, ?2)", -1, &st, nullptr);
    sqlite3_bind_blob(st, 1, bent.data(), int(bent.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, rows.at(id).data(), int(rows.at(id).size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(h);
  }
  ASSERT_FALSE(id.empty());
}

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class SaveStoreTest : public HostFixture {
 protected:
  void Fill() {
    DataManager& d = Record();
    d.currentGold = Money(1.5, 2);
    d.currentGem = 321;
    d.currentStage = 23;
    d.farthestStage = 31;
    d.currentDoubleTimer = 12.5f;
    d.sumOfPlayTime = 7200;
    d.reviewPanelOpen = true;
    d.demonLevel = 4;
    d.tutorialOrder = 11;
    d.makingUpgradeLevel = {1, 2, 3, 0, 5};
    d.upgradeLevel[6] = 9;
    d.skillUpgradeLevel[10] = 3;
    d.equippedSkillNumber = {2, -1, 7, -1};
    d.skillCoolTime[3] = 4.25f;
    d.currentBeMadeWeaponInfo[4] = 2;
    d.currentBeMadePortionInfo[kItemLevelSlots - 1] = 1;
    d.currentBeMadeItemNumber = {2, 0, 1};
    d.currentEquippedItemNumber = {5, 0, 127};
    d.inhouseInstalled[2] = true;
    d.achievements[7] = 2;
    d.skillCoolTimeUpgrade.fill(1.f);
    d.skillCoolTimeUpgrade[4] = 0.5f;
  }
  // Quits as a closed window would, then starts a new process's game without running a frame.
  void CloseAndStart() {
    host->game().Quit();
    host.reset();
    host = std::make_unique<GameHost>(Options());
  }
  std::vector<std::string> Keys() {
    std::vector<std::string> keys{"0"};
    ForEachScalar(Record(), [&](int n, auto& v) {
      if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, ReservedSlot>) keys.push_back(std::to_string(n));
    });
    ForEachArray(Record(), [&](const char* name, auto& a) {
      for (size_t i = 0; i < a.size(); ++i) keys.push_back(std::to_string(i) + name);
    });
    return keys;
  }
};

TEST_F(SaveStoreTest, RelaunchReadsBackExactlyWhatWasSaved) {
  Fill();
  const std::string saved = Saver().GetSaveString();
  Run("relaunch");
  EXPECT_EQ(Saver().GetSaveString(), saved);
  EXPECT_FALSE(Logged("load error"));
  EXPECT_TRUE(Run("get SaveAndLoad.isNotFirst")["value"].get<bool>());
}

TEST_F(SaveStoreTest, KeysHoldTheirValuesInTheirOwnTypes) {
  Fill();
  Record().currentGold = Money(1.23456, 1);
  Run("save");
  struct Case {
    const char* key;
    const char* type;
    Json value;
  };
  const Case cases[] = {
      {"0", "string", "1.2 A"},
      {"1", "int", 321},
      {"3", "int", 31},
      {"6", "float", 12.5},
      {"9", "float", 0.7},
      {"11", "float", 7200},
      {"12", "bool", true},
      {"13", "int", 4},
      {"14", "int", 11},
      {"4makingUpgradeLevel", "int", 5},
      {"10skillUpgradeLevel", "int", 3},
      {"2equippedSkillNumber", "int", 7},
      {"127currentBeMadePortionInfo", "int", 1},
      {"2inhouseInstalled", "bool", true},
      {"7achievements", "int", 2},
      {"4skillCoolTimeUpgrade", "float", 0.5},
  };
  for (const Case& c : cases) {
    const Json j = Run(std::string("prefs ") + c.key);
    EXPECT_EQ(j["type"], c.type) << c.key;
    EXPECT_EQ(j["value"], c.value) << c.key;
  }
  EXPECT_FALSE(Run("prefs 7")["exists"].get<bool>());  // the reserved slot has no key
  EXPECT_FALSE(Run("prefs sysString")["exists"].get<bool>());  // a plain save stamps no time
  EXPECT_EQ(Run("prefs SaveString")["value"], Saver().GetSaveString());
  EXPECT_EQ(Store().size(), Keys().size() + 1);

  Record().currentGold = Money(12.7);
  Run("save");
  EXPECT_EQ(Run("prefs 0")["value"], "13");
  Run("relaunch");
  EXPECT_EQ(Record().currentGold.ToString(), "13");
  EXPECT_EQ(Record().skillCoolTimeUpgrade[4], 0.5f);
}

TEST_F(SaveStoreTest, MissingKeysFallBackToTheSaveStringOrReadAsZero) {
  Fill();
  Run("save");
  const std::string saved = Saver().GetSaveString();

  // Only the save string left: the whole record comes from it.
  for (const std::string& k : Keys()) Store().DeleteKey(k);
  Saver().save = false;  // the exit path must not write the keys back
  CloseAndStart();
  EXPECT_EQ(Saver().GetSaveString(), saved);
  EXPECT_FALSE(Logged("load error"));

  // A save from before skillCoolTimeUpgrade grew to 11: the new elements read 0, the rest as saved.
  Run("save");
  for (int i = 5; i < 11; ++i) Store().DeleteKey(std::to_string(i) + "skillCoolTimeUpgrade");
  Store().SetString("SaveString", "");
  Saver().save = false;
  CloseAndStart();
  EXPECT_EQ(Record().skillCoolTimeUpgrade[4], 0.5f);
  EXPECT_EQ(Record().skillCoolTimeUpgrade[0], 1.f);
  for (int i = 5; i < 11; ++i) EXPECT_EQ(Record().skillCoolTimeUpgrade[size_t(i)], 0.f) << i;
  EXPECT_EQ(Record().currentGem, 321);
}

TEST_F(SaveStoreTest, SceneReloadKeepsTheRecordInMemory) {
  Fill();
  Run("save");
  Record().currentGem = 999;
  Run("reload-scene");
  EXPECT_EQ(Record().currentGem, 999);
  EXPECT_EQ(SaveAndLoad::Instance(host->game().ctx()), &Saver());
}

TEST_F(SaveStoreTest, SaveAndLoadFlagsHoldWritingAndReading) {
  Fill();
  Saver().save = false;
  Run("save");
  EXPECT_FALSE(Run("prefs 1")["exists"].get<bool>());
  Saver().save = true;
  Run("save");
  Record().currentGem = 5;
  Saver().load = false;
  Saver().LoadData();
  EXPECT_EQ(Record().currentGem, 5);
}

TEST_F(SaveStoreTest, DamagedRowFallsBackToTheSaveString) {
  Fill();
  Run("save");
  const std::string saved = Saver().GetSaveString();
  // A damaged value, a value under a damaged id (its key now reads as absent),
  // and the gold itself: each is damage, and the save string carries the save.
  for (const char* key : {"1", "3", "0"})
    for (bool idOnly : {false, true}) {
      Saver().save = false;
      host->game().Quit();
      host.reset();
      idOnly ? DamageId(dir, key) : DamageValue(dir, key);
      host = std::make_unique<GameHost>(Options());
      EXPECT_EQ(Saver().GetSaveString(), saved) << key << (idOnly ? " id" : " value");
      EXPECT_TRUE(Logged("loading the save string instead")) << key;
      EXPECT_FALSE(Logged("load error")) << key;
      // The log names the damage once, not once per phrase.
      for (const std::string& l : host->game().ctx().log)
        EXPECT_LE(CountOf(l, "failed their check"), 1) << l;
      // The next save leaves a store that loads without a fallback.
      Saver().save = true;
      Run("save");
      Run("relaunch");
      EXPECT_FALSE(Logged("failed their check")) << key;
      EXPECT_EQ(Saver().GetSaveString(), saved) << key;
    }
}

TEST_F(SaveStoreTest, BothCopiesDamagedKeepsTheStoreAsideAndNeverMixes) {
  Fill();
  Run("save");
  Saver().save = false;
  host->game().Quit();
  host.reset();
  const auto before = Rows(dir / "prefs.db");
  struct Case {
    const char* what;
    std::function<void()> damage;
  };
  const Case cases[] = {
      {"value and save string", [&] { DamageValue(dir, "1"); DamageValue(dir, "SaveString"); }},
      {"id and save string", [&] { DamageId(dir, "2"); DamageValue(dir, "SaveString"); }},
      {"value, no save string", [&] {
         DamageValue(dir, "1");
         PrefsStore s;
         s.Open(dir.string());
         s.DeleteKey("SaveString");
       }},
  };
  for (const Case& c : cases) {
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "prefs.key") fs::remove_all(e.path());
    {
      PrefsStore s;
      s.Open(dir.string());
    }
    sqlite3* h = nullptr;
    sqlite3_open((dir / "prefs.db").c_str(), &h);
    for (auto& [id, v] : before) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(h, "INSERT INTO prefs(id, v) VALUES(?1, ?2)", -1, &st, nullptr);
      sqlite3_bind_blob(st, 1, id.data(), int(id.size()), SQLITE_TRANSIENT);
      sqlite3_bind_blob(st, 2, v.data(), int(v.size()), SQLITE_TRANSIENT);
      sqlite3_step(st);
      sqlite3_finalize(st);
    }
    sqlite3_close(h);
    c.damage();
    const auto damaged = Rows(dir / "prefs.db");

    host = std::make_unique<GameHost>(Options());
    // Nothing of the damaged save is played: the whole record is the first-run one.
    EXPECT_EQ(Record().currentGem, 30) << c.what;
    EXPECT_EQ(Record().currentStage, 0) << c.what;
    EXPECT_EQ(Record().makingUpgradeLevel[4], 0) << c.what;
    EXPECT_EQ(Record().skillCoolTimeUpgrade[4], 1.f) << c.what;
    EXPECT_TRUE(Logged("kept aside")) << c.what;
    std::vector<fs::path> aside;
    for (auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("prefs.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        aside.push_back(e.path());
    }
    ASSERT_EQ(aside.size(), 1u) << c.what;
    EXPECT_EQ(Rows(aside[0]), damaged) << c.what;  // what the player had, byte for byte
    // The player is told on screen.
    Run("frames 2");
    EXPECT_TRUE(Run("instruction")["shown"].get<bool>()) << c.what;
    host->game().Quit();
    host.reset();
  }
  host = std::make_unique<GameHost>(Options());
}

TEST_F(SaveStoreTest, KeysHoldingUnplayableValuesAreHeldToThePlayableRange) {
  // Keys holding values no game would save and no second copy: what the keys
  // gave is kept, and must still be playable.
  Fill();
  Record().currentStage = -9;
  Record().tutorialOrder = 40;
  Record().currentBeMadeItemNumber = {7, 7, 7};
  Run("save");
  Saver().save = false;
  host->game().Quit();
  host.reset();
  {
    PrefsStore s;
    s.Open(dir.string());
    s.DeleteKey("SaveString");
  }
  host = std::make_unique<GameHost>(Options());
  EXPECT_EQ(Record().makingUpgradeLevel[4], 5);  // read from the keys
  EXPECT_EQ(Record().currentStage, 0);
  EXPECT_EQ(Record().tutorialOrder, 11);
  EXPECT_EQ(Record().currentBeMadeItemNumber, (std::array<int, 3>{2, 0, 1}));
  EXPECT_TRUE(Logged("brought back into range"));
}

TEST_F(SaveStoreTest, DamagedFileIsKeptAsideAndTheGameStartsFresh) {
  Fill();
  Run("save");
  host->game().Quit();
  host.reset();
  const std::string good = [&] {
    std::ifstream in(dir / "prefs.db", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  const fs::path other = FreshDir("other_install");
  {
    PrefsStore theirs;
    theirs.Open(other.string());
    theirs.SetString("0", "9.9 Z");
  }
  struct Case {
    const char* what;
    std::function<void()> damage;
  };
  const Case cases[] = {
      {"truncated", [&] { fs::resize_file(dir / "prefs.db", good.size() / 2); }},
      {"garbage", [&] { std::ofstream(dir / "prefs.db", std::ios::binary | std::ios::trunc) << "not a store at all"; }},
      {"another install", [&] { fs::copy_file(other / "prefs.db", dir / "prefs.db", fs::copy_options::overwrite_existing); }},
  };
  for (const Case& c : cases) {
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "prefs.key") fs::remove_all(e.path());
    std::ofstream(dir / "prefs.db", std::ios::binary) << good;
    c.damage();
    host = std::make_unique<GameHost>(Options());
    EXPECT_TRUE(Logged("damaged")) << c.what;
    EXPECT_EQ(Record().currentGem, 30) << c.what;  // the first-run content
    EXPECT_EQ(Record().currentStage, 0) << c.what;
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir)) aside += e.path().filename().string().rfind("prefs.db.damaged-", 0) == 0;
    EXPECT_EQ(aside, 1) << c.what;
    host->game().Quit();
    host.reset();
  }
  fs::remove_all(other);
  host = std::make_unique<GameHost>(Options());
}

// Values play cannot reach, from either copy: both are held to the same
// bounds, and the counters then saturate instead of wrapping.
TEST_F(SaveStoreTest, ExtremeLoadedValuesAreHeldToWhatPlayReaches) {
  constexpr int kMax = std::numeric_limits<int>::max();
  const float inf = std::numeric_limits<float>::infinity();
  for (bool fromString : {false, true}) {
    Fill();
    DataManager& d = Record();
    d.currentGem = kMax;
    d.currentStage = kMax;
    d.farthestStage = kMax - 1;
    d.currentKillMonsterCount = kMax;
    d.totalMakingItemCount = -7;
    d.upgradeLevel[0] = -5;
    d.makingUpgradeLevel[1] = 5000;
    d.demonLevel = -3;
    d.bgmVolumeScale = inf;
    d.sfxVolumeScale = -inf;
    const std::string text = Saver().GetSaveString();
    Run("save");
    Saver().save = false;
    if (fromString) {
      for (const std::string& k : Keys()) Store().DeleteKey(k);
      Store().SetString("SaveString", text);
    }
    CloseAndStart();
    const char* from = fromString ? "save string" : "store";
    EXPECT_EQ(Record().currentGem, kLoadedGemsCeiling) << from;
    EXPECT_EQ(Record().currentStage, kLoadedStageCeiling) << from;
    EXPECT_EQ(Record().farthestStage, kLoadedStageCeiling) << from;
    EXPECT_EQ(Record().currentKillMonsterCount, kMax) << from;
    EXPECT_EQ(Record().totalMakingItemCount, 0) << from;
    EXPECT_EQ(Record().upgradeLevel[0], 0) << from;
    EXPECT_EQ(Record().makingUpgradeLevel[1], 17) << from;  // that line's maximum
    EXPECT_EQ(Record().demonLevel, 1) << from;
    EXPECT_EQ(Record().bgmVolumeScale, 0.f) << from;
    EXPECT_EQ(Record().sfxVolumeScale, 0.f) << from;
    EXPECT_TRUE(Logged("brought back into range")) << from;
    Saver().save = true;
  }
}

TEST_F(SaveStoreTest, CloudLoadOfABadStringLeavesAPlayableRecord) {
  Fill();
  const Json j = Run("loadstring 5 A%-3%-9%0%0%0%0%True%0%0.7%1%0%False%0%44%");
  EXPECT_TRUE(j["errorOccur"].get<bool>());
  EXPECT_EQ(Record().currentGold.ToString(), "5.0 A");
  EXPECT_EQ(Record().currentStage, 0);       // brought back from -9
  EXPECT_EQ(Record().tutorialOrder, 11);     // from 44
  EXPECT_EQ(Record().currentGem, 0);         // from -3
  EXPECT_TRUE(Logged("brought back into range"));
  EXPECT_TRUE(Logged("load error"));
}

}  // namespace
}  // namespace df::test
