// persistence_fixture.h — a headless host on a fresh data directory, driven
// through the automation commands, for the save and clock suites.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/data_manager.h"
#include "automation/automation.h"
#include "persistence/save_and_load.h"

namespace df::test {

// Gives a test a headless game on a data directory of its own and takes both down afterwards.
// Options describes the game, SetUp builds it, and the test drives it through Run or reaches its
// objects directly. The process id in the directory name keeps test processes apart.
inline std::filesystem::path FreshDir(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path p = fs::temp_directory_path() / ("df_persist_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

class HostFixture : public ::testing::Test {
 protected:
  HostFixture() : dir(FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name())) {}
  ~HostFixture() override {
    // The game goes before its directory, because closing it can still write a save there.
    host.reset();
    std::filesystem::remove_all(dir);
  }
  // Built here and not in the constructor, where the virtual call to Options would miss a derived
  // suite's override, such as one choosing another data directory.
  void SetUp() override { host = std::make_unique<GameHost>(Options()); }
  virtual GameOptions Options() {
    GameOptions o;
    o.dataDir = dir.string();
    o.skipTutorial = true;
    o.seed = 1;
    o.language = "zh";
    return o;
  }
  Json Run(const std::string& line) {
    Json j = Json::parse(automation.Execute(*host, line));
    EXPECT_TRUE(j.value("ok", false)) << line << " -> " << j.dump();
    return j;
  }
  DataManager& Record() { return *DataManager::Instance(host->game().ctx()); }
  SaveAndLoad& Saver() { return *SaveAndLoad::Instance(host->game().ctx()); }
  PrefsStore& Store() { return SaveAndLoad::Store(host->game().ctx()); }
  bool Logged(const std::string& part) {
    for (const std::string& l : host->game().ctx().log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path dir;
  std::unique_ptr<GameHost> host;
  Automation automation;
};

}  // namespace df::test
