// The play clock, leaving and coming back, the time away on the stand-in
// clock, the shared pause and the language, through a headless host.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/store/clock.h"
#include "persistence_fixture.h"
#include "ui/ui_statics.h"

namespace df::test {
namespace {

class PlayClockTest : public HostFixture {
 protected:
  float Away() { return Run("call SaveAndLoad.CalculateDifferenceTime")["value"].get<float>(); }
  FakeClock& Clock() { return *dynamic_cast<FakeClock*>(host->game().ctx().clock()); }
};

TEST_F(PlayClockTest, NestedPanelsResumeOnlyWhenTheLastClosesAtTheChosenSpeed) {
  struct Step {
    const char* command;
    int counter;
    float scale;
  };
  auto play = [&](bool doubleSpeed, std::initializer_list<Step> steps) {
    host->game().ctx().Get<UiStatics>().doubleSpeed = doubleSpeed;
    for (const Step& s : steps) {
      const Json j = Run(s.command);
      EXPECT_EQ(j["timeScaleZeroNumber"], s.counter) << s.command;
      EXPECT_EQ(j["timeScale"], s.scale) << s.command << " double=" << doubleSpeed;
    }
  };
  play(false, {{"pause", 1, 0.f}, {"pause", 2, 0.f}, {"unpause", 1, 0.f}, {"unpause", 0, 1.f}});
  play(true, {{"pause", 1, 0.f}, {"pause", 2, 0.f}, {"unpause", 1, 0.f}, {"unpause", 0, 2.f}});
  // The counter is not held at zero: one restore too many is owed back by the next stop.
  play(false, {{"unpause", -1, 1.f}, {"pause", 0, 0.f}, {"unpause", -1, 1.f}});
  Run("call SaveAndLoad.ResetTimeScale");
  EXPECT_EQ(Saver().timeScaleZeroNumber, 0);
  EXPECT_EQ(host->game().ctx().time.timeScale, 1.f);
}

TEST_F(PlayClockTest, PlayTimeCountsRealSecondsWhilePausedOrDoubledButNotInTheBackground) {
  Run("frames 1");
  const float start = Record().sumOfPlayTime;
  Run("pause");
  Run("wait 10");
  EXPECT_EQ(Record().sumOfPlayTime - start, 10.f);
  Run("unpause");
  host->game().ctx().time.timeScale = 2.f;
  Run("wait 10");
  EXPECT_EQ(Record().sumOfPlayTime - start, 20.f);
  Run("background");
  Run("wait 10");
  Run("foreground");
  Run("wait 10");
  EXPECT_EQ(Record().sumOfPlayTime - start, 30.f);
}

TEST_F(PlayClockTest, LeavingInTheFirstFiveSecondsSavesNothing) {
  Run("frames 60");
  // The start-up stamps the time itself; leaving this early does not stamp it again.
  const Json startStamp = Run("prefs sysString");
  Run("clock +1");
  Run("background");
  EXPECT_EQ(Run("prefs sysString"), startStamp);
  EXPECT_FALSE(Run("prefs 0")["exists"].get<bool>());
  EXPECT_FALSE(Logged("Pause Save"));
  Run("foreground");
  Run("wait 5");
  Run("background");
  Run("clock +90");
  EXPECT_FLOAT_EQ(Run("foreground")["away"].get<float>(), 90.f);
  Record().currentGem = 444;
  Run("background");
  EXPECT_TRUE(Logged("Pause Save"));
  EXPECT_TRUE(Run("prefs sysString")["exists"].get<bool>());
  EXPECT_EQ(Run("prefs 1")["value"], 444);
  EXPECT_FALSE(Saver().isFirst);  // the start-up return was played at start
}

TEST_F(PlayClockTest, ClosingMovingTheClockAndRelaunchingIsTimeAway) {
  EXPECT_EQ(Away(), 0.f);  // no time of leaving stored yet
  Run("wait 6");
  Run("quit");
  EXPECT_TRUE(Run("prefs sysString")["exists"].get<bool>());
  Run("clock +1800");
  Run("clock wall +86400");  // the device clock set a day ahead meanwhile earns nothing
  Run("relaunch");
  EXPECT_FLOAT_EQ(Away(), 1800.f);
  EXPECT_DOUBLE_EQ(Run("get SaveAndLoad.difference")["value"].get<double>(), 1800.0);

  // After a reboot only the wall clock is left; set backwards, it gives no time at all.
  Clock().Reboot("another-boot");
  EXPECT_NEAR(Away(), 1800.f + 86400.f, 1.f);
  Clock().AdvanceWallOnly(-200000);
  EXPECT_EQ(Away(), 0.f);
}

TEST_F(PlayClockTest, BinaryDateTimeOfLeavingIsTheLocalMomentWithItsKind) {
  Clock().SetUtcOffset(9 * 3600);
  Run("call SaveAndLoad.SaveTimeData");
  const std::string text = Run("prefs sysString")["value"];
  const int64_t binary = std::stoll(text);
  EXPECT_EQ(uint64_t(binary) >> 62, 2u);  // the local kind
  EXPECT_EQ(BinaryToUtcTicks(binary), Clock().WallUtcTicks());
  Run("clock +30");
  EXPECT_FLOAT_EQ(Away(), 30.f);
  EXPECT_EQ(Run("get SaveAndLoad.currentDate")["value"]["utcOffset"], 9 * 3600);
  Store().SetString(kSysStringKey, "not a number");
  EXPECT_EQ(Away(), 0.f);
}

TEST_F(PlayClockTest, ExitGameStampsSavesAndEndsTheRun) {
  Record().currentGem = 555;
  Run("call SaveAndLoad.ExitGame");
  EXPECT_TRUE(host->quit);
  EXPECT_TRUE(host->game().quitRequested());
  EXPECT_TRUE(Run("prefs sysString")["exists"].get<bool>());
  EXPECT_EQ(Run("prefs 1")["value"], 555);
  const auto frame = host->game().ctx().time.frameCount;
  Run("frames 10");
  EXPECT_EQ(host->game().ctx().time.frameCount, frame);
  Run("relaunch");
  EXPECT_FALSE(host->quit);
  EXPECT_EQ(Record().currentGem, 555);
}

TEST(Language, KoreanOnlyForAKoreanDeviceOrOverride) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* option;
    int languageNum;
  };
  const Case cases[] = {
      {"ko_KR.UTF-8", nullptr, nullptr, "", 1}, {nullptr, nullptr, "en_US.UTF-8", "", 0},
      {nullptr, nullptr, "zh_CN.UTF-8", "", 0}, {"", "ko_KR", "en_US", "", 1},
      {"en_US", nullptr, "ko_KR", "", 0},       {nullptr, nullptr, nullptr, "", 0},
      {nullptr, nullptr, "en_US", "ko", 1},     {"ko_KR", nullptr, nullptr, "zh", 0},
      // The language code itself decides: Konkani shares the first two letters.
      {nullptr, nullptr, "ko", "", 1},          {"kok_IN.UTF-8", nullptr, "ko_KR", "", 0},
      {nullptr, nullptr, "kok_IN", "", 0},      {nullptr, nullptr, "ko@euro", "", 1},
  };
  const std::filesystem::path dir = FreshDir("language");
  auto put = [](const char* name, const char* v) {
    if (v) ::setenv(name, v, 1);
    else ::unsetenv(name);
  };
  for (const Case& c : cases) {
    put("LC_ALL", c.lcAll);
    put("LC_MESSAGES", c.lcMessages);
    put("LANG", c.lang);
    GameOptions o;
    o.dataDir = dir.string();
    o.skipTutorial = true;
    o.language = c.option;
    GameHost host(o);
    EXPECT_EQ(SaveAndLoad::LanguageNum(host.game().ctx()), c.languageNum)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-")
        << " --lang " << c.option;
    // Once per process: the device changing its language later changes nothing.
    ::setenv("LC_ALL", c.languageNum ? "en_US" : "ko_KR", 1);
    SaveAndLoad::Instance(host.game().ctx())->SetLanguage();
    EXPECT_EQ(SaveAndLoad::LanguageNum(host.game().ctx()), c.languageNum);
  }
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  ::unsetenv("LANG");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace df::test
