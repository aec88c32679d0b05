// moment_banners_test.cpp — the battle's key moments through the headless
// commands: the warning before the boss wave names the boss, a boss kill shows
// the stage-clear banner for a while, and a death shows its caption over the
// black cover of the restart; the texts of both text sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "automation/automation.h"
#include "core/data_manager.h"
#include "support/headless_host.h"

namespace df::test {

class MomentBanners : public df::testing::HeadlessHostTest {
 protected:
  void SetUp() override {
    HeadlessHostTest::SetUp();
    DataManager::Instance(host_->game().ctx())->tutorialOrder = 11;
    Ok("call EnemySpawner.StartWave");
  }
  bool Shown(const std::string& name) { return Ok("panel " + name)["shown"].get<bool>(); }
  std::string Words(const std::string& name) { return Ok("panel " + name)["texts"][0]["text"]; }
  // Waits until the wave now being placed is all on the strip, then kills it.
  void ClearWave() {
    for (int i = 0; i < 600 && (Ok("battle")["waveProgressing"].get<bool>() || Ok("battle")["liveEnemies"] == 0); ++i)
      Ok("frames 5");
    Ok("kill-enemies");
  }
};

TEST_F(MomentBanners, TheBossWarningNamesTheBossAndTheClearBannerFollowsTheBossKill) {
  Ok("set EnemySpawner.currentWaveNumber 8");
  ClearWave();
  EXPECT_TRUE(Shown("Warning")) << "the boss wave begins with the warning";
  EXPECT_EQ(Words("Warning"), "보스 등장!");
  Ok("frames 1");
  EXPECT_EQ(Words("WaveText"), "10/10") << "the wave beside the dots";
  EXPECT_FALSE(Shown("StageClearBanner"));

  ClearWave();  // the wave with its boss: the spawner places the boss last
  ASSERT_EQ(Ok("battle")["stage"], 1);
  EXPECT_TRUE(Shown("StageClearBanner"));
  EXPECT_EQ(Words("StageClearBanner"), "스테이지 클리어!");
  Ok("wait 1.5");
  EXPECT_TRUE(Shown("StageClearBanner")) << "long enough to be read";
  Ok("wait 1");
  EXPECT_FALSE(Shown("StageClearBanner")) << "gone before the next stage's first wave";
}

TEST_F(MomentBanners, ADeathShowsItsCaptionOverTheBlackCoverUntilTheCoverLifts) {
  struct Case {
    int stage, stageAfter;
    const char* words;
  };
  // The first stage of a land is played again, any other goes back one: the caption says which.
  for (const Case& c : {Case{3, 2, "마왕이 쓰러졌습니다\n이전 스테이지로 돌아갑니다"},
                        Case{10, 10, "마왕이 쓰러졌습니다\n스테이지를 다시 시작합니다"}}) {
    Ok("set DataManager.currentStage " + std::to_string(c.stage));
    Ok("set GameManager.currentHP 1");
    ASSERT_TRUE(Ok("battle-until dead 60")["reached"]) << c.stage;
    Ok("wait 3.5");  // the restart begins: the cover fades in
    EXPECT_FALSE(Shown("FallCaption")) << c.stage;
    Ok("wait 1");
    EXPECT_TRUE(Shown("FadeInOut")) << c.stage;
    EXPECT_TRUE(Shown("FallCaption")) << c.stage;
    EXPECT_EQ(Words("FallCaption"), c.words) << c.stage;
    EXPECT_EQ(Ok("battle")["stage"], c.stageAfter) << c.stage;
    Ok("wait 3");
    EXPECT_FALSE(Shown("FallCaption")) << c.stage;
    EXPECT_FALSE(Shown("FadeInOut")) << c.stage;
  }
}

TEST(MomentBannerTexts, EachTextSetHasItsOwnWords) {
  struct Case {
    const char* lang;
    const char* clear;
    const char* boss;
    const char* fall;
  };
  for (const Case& c : {Case{"ko", "스테이지 클리어!", "보스 등장!", "마왕이 쓰러졌습니다\n이전 스테이지로 돌아갑니다"},
                        Case{"zh", "关卡通过!", "首领来袭!", "魔王倒下了\n返回上一关"}}) {
    const std::string dir = ::testing::TempDir() + "df_banner_texts_" + c.lang + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    {
      GameOptions o;
      o.dataDir = dir;
      o.skipTutorial = true;
      o.seed = 1;
      o.language = c.lang;
      GameHost host(o);
      Automation a;
      a.Execute(host, "frames 1");  // the texts are set when the scene starts
      auto words = [&](const std::string& name) {
        return Json::parse(a.Execute(host, "panel " + name))["texts"][0]["text"].get<std::string>();
      };
      EXPECT_EQ(words("StageClearBanner"), c.clear) << c.lang;
      EXPECT_EQ(words("Warning"), c.boss) << c.lang;
      EXPECT_EQ(words("FallCaption"), c.fall) << c.lang;
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace df::test
