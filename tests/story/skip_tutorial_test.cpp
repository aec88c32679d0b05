// skip_tutorial_test.cpp — the host's "start past the tutorial" switch touches
// a first run only: a saved game comes back at the step it was saved at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "automation/automation.h"

namespace df {
namespace {

namespace fs = std::filesystem;

class SkipTutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("df_skip_tutorial_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    // Content that starts a new player at the first step, whatever the shipped file says.
    fs::copy(fs::path(DF_SOURCE_DIR) / "assets", root_ / "assets", fs::copy_options::recursive);
    const fs::path initial = root_ / "assets/content/initial_state.json";
    Json state = Json::parse(std::ifstream(initial));
    state["tutorialOrder"] = 0;
    std::ofstream(initial) << state.dump();
  }
  void TearDown() override { fs::remove_all(root_); }

  std::unique_ptr<GameHost> Host(const std::string& data, bool skip) {
    GameOptions o;
    o.dataDir = (root_ / data).string();
    o.assetsDir = (root_ / "assets").string();
    o.skipTutorial = skip;
    o.seed = 1;
    return std::make_unique<GameHost>(o);
  }
  int Order(GameHost& host) {
    const Json j = Json::parse(automation_.Execute(host, "get DataManager.tutorialOrder"));
    EXPECT_TRUE(j.value("ok", false)) << j.dump();
    return j.value("value", -1);
  }

  fs::path root_;
  Automation automation_;
};

TEST_F(SkipTutorialTest, StartsANewGamePastTheTutorialAndLeavesASavedOneAlone) {
  EXPECT_EQ(Order(*Host("skipped", true)), 11);

  auto fresh = Host("fresh", false);
  EXPECT_EQ(Order(*fresh), 0);
  fresh->game().Quit();
  fresh.reset();
  // The same save opened by a host that skips: the player's step is theirs.
  EXPECT_EQ(Order(*Host("fresh", true)), 0);
}

}  // namespace
}  // namespace df
