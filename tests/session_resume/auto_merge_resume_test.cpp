// auto_merge_resume_test.cpp — an auto-merge run or recharge left when the game
// closes goes on after a relaunch, less the time spent away; a table of the
// states the record can hold at the restart, played through a headless host.
#include <gtest/gtest.h>

#include <filesystem>

#include "automation/automation.h"
#include "support/headless_host.h"

namespace df {
namespace {

class AutoMergeResume : public testing::HeadlessHostTest {
 protected:
  float Get(const std::string& path) { return Ok("get " + path)["value"].get<float>(); }
};

TEST_F(AutoMergeResume, LeftoverRunOrRechargeCountsOnAfterARelaunch) {
  struct Case {
    const char* what;
    float timer, cool, away;  // seconds at closing, seconds away
    float timerAtStart, coolAtStart;
    bool merges;  // a run is on again: an equal pair on the board merges by itself
  };
  const Case cases[] = {
      {"a run and its recharge", 50, 3000, 100, 50, 2900, true},
      {"only the recharge", 0, 1000, 300, 0, 700, false},
      {"a run whose recharge ran out while away", 40, 20, 100, 40, 40, true},
      {"a recharge that ran out while away", 0, 50, 100, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ok("frames 1");  // the scene has started: nothing runs the values set below
    Ok("set DataManager.autoMergeTimer " + std::to_string(c.timer));
    Ok("set DataManager.currentAutoMergeCoolTime " + std::to_string(c.cool));
    Ok("wait 6");  // past the first five seconds, so that leaving stamps the time
    Ok("quit");
    Ok("clock +" + std::to_string(int(c.away)));
    Ok("relaunch");
    Ok("frames 1");
    EXPECT_FLOAT_EQ(Get("DataManager.autoMergeTimer"), c.timerAtStart);
    EXPECT_NEAR(Get("DataManager.currentAutoMergeCoolTime"), c.coolAtStart, 0.6f);

    Ok("put-item 0 0 -1 -2");
    Ok("put-item 0 0 1 -2");
    Ok("wait 4");
    // Both countdowns run again (the duration stops only while paused).
    if (c.timerAtStart > 0) {
      EXPECT_LT(Get("DataManager.autoMergeTimer"), c.timerAtStart - 2);
    }
    if (c.coolAtStart > 0) {
      EXPECT_LT(Get("DataManager.currentAutoMergeCoolTime"), c.coolAtStart - 2);
    }
    const Json items = Ok("items 0")["items"];
    EXPECT_EQ(items.size(), c.merges ? 1u : 2u);
    TearDown();  // each case starts from a new install
    SetUp();
  }
}

}  // namespace
}  // namespace df
