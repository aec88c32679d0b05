// A game killed (SIGKILL) at any moment while it saves over and over leaves
// the store at one whole save: every key and the save string of the same
// generation, never a mix, and the next start loads it without a fallback.
// 300 kills, four games at a time on four data directories.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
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
  d.makingUpgradeLevel[0] = g % 10;  // within the line's maximum
  d.currentBeMadePortionInfo[kItemLevelSlots - 1] = g % 7;
  d.currentBeMadeItemNumber[2] = g % 7;
  d.achievements[7] = g % 1000;
  d.skillCoolTimeUpgrade[10] = float(g);
}

// Starts a game, says so on `ready` after its first save, then saves forever.
[[noreturn]] void SaveForever(const std::string& dir, int ready) {
  GameOptions o;
  o.dataDir = dir;
  o.skipTutorial = true;
  o.seed = 1;
  GameHost host(o);
  DataManager& d = *DataManager::Instance(host.game().ctx());
  SaveAndLoad& s = *SaveAndLoad::Instance(host.game().ctx());
  for (int g = d.currentGem + 1;; ++g) {
    Stamp(d, g);
    s.SaveData();
    if (ready >= 0) {
      const char byte = 1;
      (void)!::write(ready, &byte, 1);
      ::close(ready);
      ready = -1;
    }
  }
}

// The generation the store holds, checking that every stamped field agrees.
int StoredGeneration(const std::string& dir) {
  PrefsStore store;
  const PrefsOpenResult r = store.Open(dir);
  EXPECT_TRUE(r.status == PrefsOpenStatus::Ok || r.status == PrefsOpenStatus::CreatedNew) << r.message;
  EXPECT_EQ(r.damagedValues, 0) << r.message;
  if (!store.HasKey("1")) return 0;
  const int g = store.GetInt("1");
  EXPECT_EQ(store.GetString("0"), Money(double(g)).ToString());
  EXPECT_EQ(store.GetInt("18"), g);
  EXPECT_EQ(store.GetInt("0makingUpgradeLevel"), g % 10);
  EXPECT_EQ(store.GetInt(std::to_string(kItemLevelSlots - 1) + "currentBeMadePortionInfo"), g % 7);
  EXPECT_EQ(store.GetInt("7achievements"), g % 1000);
  EXPECT_EQ(store.GetFloat("10skillCoolTimeUpgrade"), float(g));
  const std::string text = store.GetString("SaveString");
  EXPECT_EQ(text.substr(0, text.find('%', text.find('%') + 1)), Money(double(g)).ToString() + "%" + std::to_string(g));
  return g;
}

TEST(KillDuringSave, StoreHoldsTheLastWholeSave) {
  constexpr int kLanes = 4, kKills = 300;
  std::array<std::filesystem::path, kLanes> dirs;
  std::array<int, kLanes> last{}, progressed{};
  for (int lane = 0; lane < kLanes; ++lane) dirs[size_t(lane)] = FreshDir("kill_during_save_" + std::to_string(lane));
  std::mt19937 rng(5);
  for (int round = 0; round < kKills / kLanes; ++round) {
    std::array<pid_t, kLanes> child{};
    std::array<int, kLanes> ready{};
    for (int lane = 0; lane < kLanes; ++lane) {
      int fds[2];
      ASSERT_EQ(::pipe(fds), 0);
      child[size_t(lane)] = ::fork();
      ASSERT_GE(child[size_t(lane)], 0);
      if (child[size_t(lane)] == 0) {
        ::close(fds[0]);
        SaveForever(dirs[size_t(lane)].string(), fds[1]);
      }
      ::close(fds[1]);
      ready[size_t(lane)] = fds[0];
    }
    for (int lane = 0; lane < kLanes; ++lane) {
      // Once its first save is in, anywhere inside the stream of saves that follows.
      char byte = 0;
      EXPECT_EQ(::read(ready[size_t(lane)], &byte, 1), 1);
      ::close(ready[size_t(lane)]);
      std::this_thread::sleep_for(std::chrono::microseconds(rng() % 12'000));
      ::kill(child[size_t(lane)], SIGKILL);
    }
    for (int lane = 0; lane < kLanes; ++lane) {
      int status = 0;
      ::waitpid(child[size_t(lane)], &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status));
      const int g = StoredGeneration(dirs[size_t(lane)].string());
      if (::testing::Test::HasFailure()) return;
      ASSERT_GE(g, last[size_t(lane)]) << "a committed save was lost";
      progressed[size_t(lane)] += g > last[size_t(lane)];
      last[size_t(lane)] = g;
      // Now and then the whole game loads it, without a fallback.
      if (round % 15 != 0) continue;
      GameOptions o;
      o.dataDir = dirs[size_t(lane)].string();
      o.skipTutorial = true;
      GameHost host(o);
      EXPECT_EQ(DataManager::Instance(host.game().ctx())->currentGem, g);
      for (const std::string& line : host.game().ctx().log) EXPECT_EQ(line.find("load"), std::string::npos) << line;
      SaveAndLoad::Instance(host.game().ctx())->save = false;  // the next child goes on from g
    }
  }
  // The kills landed among the saves, not only at the first one.
  for (int lane = 0; lane < kLanes; ++lane) EXPECT_GT(progressed[size_t(lane)], kKills / kLanes / 2) << lane;
  for (const auto& dir : dirs) std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace df::test
