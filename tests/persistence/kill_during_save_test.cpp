// A game killed (SIGKILL) at any moment while it saves over and over leaves
// the store at one whole save: every key and the save string of the same
// generation, never a mix, and the next start loads it without a fallback.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/store/prefs_store.h"
#include "persistence_fixture.h"

namespace df::test {
namespace {

// Writes generation g into fields spread over the whole save, first key to last.
void Stamp(DataManager& d, int g) {
  d.currentGold = Money(double(g));
  d.currentGem = g;
  d.totalMakingItemCount = g;
  d.makingUpgradeLevel[0] = g % 20;  // within the line's maximum
  d.currentBeMadePortionInfo[kItemLevelSlots - 1] = g % 7;
  d.currentBeMadeItemNumber[2] = g % 7;
  d.achievements[7] = g % 1000;
  d.skillCoolTimeUpgrade[10] = float(g);
}

[[noreturn]] void SaveForever(const std::string& dir) {
  GameOptions o;
  o.dataDir = dir;
  o.seed = 1;
  GameHost host(o);
  DataManager& d = *DataManager::Instance(host.game().ctx());
  SaveAndLoad& s = *SaveAndLoad::Instance(host.game().ctx());
  for (int g = d.currentGem + 1;; ++g) {
    Stamp(d, g);
    s.SaveData();
  }
}

TEST(KillDuringSave, StoreHoldsTheLastWholeSave) {
  const std::filesystem::path dir = FreshDir("kill_during_save");
  std::mt19937 rng(5);
  int last = 0, progressed = 0;
  for (int round = 0; round < 25; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(dir.string());
    // Past the game's start, then anywhere inside the stream of saves.
    std::this_thread::sleep_for(std::chrono::microseconds(45'000 + rng() % 60'000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    int g = 0;
    {
      PrefsStore store;
      const PrefsOpenResult r = store.Open(dir.string());
      ASSERT_TRUE(r.status == PrefsOpenStatus::Ok || r.status == PrefsOpenStatus::CreatedNew) << r.message;
      ASSERT_EQ(r.damagedValues, 0);
      if (!store.HasKey("1")) continue;  // killed before its first save ever
      g = store.GetInt("1");
      EXPECT_EQ(store.GetString("0"), Money(double(g)).ToString());
      EXPECT_EQ(store.GetInt("18"), g);
      EXPECT_EQ(store.GetInt("0makingUpgradeLevel"), g % 20);
      EXPECT_EQ(store.GetInt(std::to_string(kItemLevelSlots - 1) + "currentBeMadePortionInfo"), g % 7);
      EXPECT_EQ(store.GetInt("7achievements"), g % 1000);
      EXPECT_EQ(store.GetFloat("10skillCoolTimeUpgrade"), float(g));
      const std::string text = store.GetString("SaveString");
      EXPECT_EQ(text.substr(0, text.find('%', text.find('%') + 1)), Money(double(g)).ToString() + "%" + std::to_string(g));
    }
    EXPECT_GE(g, last) << "a committed save was lost";
    progressed += g > last;
    last = g;

    GameOptions o;
    o.dataDir = dir.string();
    GameHost host(o);
    EXPECT_EQ(DataManager::Instance(host.game().ctx())->currentGem, g);
    for (const std::string& line : host.game().ctx().log) EXPECT_EQ(line.find("load"), std::string::npos) << line;
  }
  EXPECT_GT(progressed, 10);  // the kills landed among the saves, not only before them
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace df::test
