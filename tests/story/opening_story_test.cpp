// opening_story_test.cpp — the story a new game opens on, played through the
// headless commands: its pause, its typed captions, the taps and the exit
// that hands the board over to the tutorial.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/headless_host.h"

namespace df::test {

class OpeningStory : public df::testing::HeadlessHostTest {
 protected:
  int PauseSteps() { return Ok("get SaveAndLoad.timeScaleZeroNumber")["value"]; }
};

TEST_F(OpeningStory, TapsThroughTheNinePicturesWhileTheGameWaitsThenEmptiesTheStock) {
  Ok("call GameManager.OpeningCartoonOpen");
  nlohmann::json s = Ok("story");
  EXPECT_EQ(s["story"], "opening");
  EXPECT_EQ(s["cartoonNumber"], 0);
  EXPECT_EQ(s["picture"], "story_0");
  EXPECT_EQ(s["pictures"], 9);
  EXPECT_EQ(PauseSteps(), 1);
  EXPECT_EQ(Ok("get Time.timeScale")["value"], 0.f);
  // Opening again while it shows must not take a second pause step no tap gives back.
  Ok("call GameManager.OpeningCartoonOpen");
  EXPECT_EQ(PauseSteps(), 1);

  Ok("wait 3");  // the caption types on real time, the game stands still
  EXPECT_EQ(Ok("story")["caption"], "어느날 마왕에게 닥쳐온 위기");

  // A tap while a caption types shows the next picture and types its caption from the start.
  Ok("tap");
  Ok("frames 3");
  s = Ok("story");
  EXPECT_EQ(s["picture"], "story_1");
  const std::string partial = s["caption"], full = s["fullCaption"];
  EXPECT_EQ(full, "마왕의 자리를 빼앗으려는 새로운 도전자가 나타나고");
  EXPECT_FALSE(partial.empty());
  EXPECT_LT(partial.size(), full.size());
  EXPECT_EQ(full.compare(0, partial.size(), partial), 0) << partial;
  Ok("tap");
  Ok("frames 1");
  EXPECT_EQ(Ok("story")["caption"].get<std::string>().size(), 3u) << "one whole Hangul syllable, not a byte of it";

  for (int picture = 3; picture <= 8; ++picture) {
    Ok("tap");
    EXPECT_EQ(Ok("story")["picture"], "story_" + std::to_string(picture));
    EXPECT_EQ(PauseSteps(), 1) << "held to the last picture";
  }
  Ok("set DataManager.currentMakableNumber 2");
  Ok("set ShopManager.currentMakingTimeAmount 1.5");

  Ok("tap");  // past the last picture
  s = Ok("story");
  EXPECT_EQ(s["story"], "none");
  EXPECT_EQ(s["caption"], "") << "the caption goes with the panel";
  EXPECT_EQ(PauseSteps(), 0);
  EXPECT_EQ(Ok("get DataManager.currentMakableNumber")["value"], 0);
  EXPECT_LT(Ok("get ShopManager.currentMakingTimeAmount")["value"].get<float>(), 0.5f) << "started again from 0";
  EXPECT_EQ(Ok("get ShopManager.currentMakableItemNumberText")["value"]["text"].get<std::string>().substr(0, 2), "0/");
  EXPECT_EQ(Json::parse(automation_.Execute(*host_, "tap"))["ok"], false) << "no story is left to tap";
}

TEST_F(OpeningStory, TheLastTapHandsOverToTheProduceStepFiveSecondsOfGameTimeLater) {
  // A new player's first run, started as the program starts, whatever step the content begins at.
  host_.reset();
  std::filesystem::remove_all(dir_);
  GameOptions o;
  o.dataDir = dir_;
  o.seed = 1;
  o.language = "ko";
  host_ = std::make_unique<GameHost>(o);
  Ok("set DataManager.tutorialOrder 0");
  Ok("save");
  Ok("relaunch");
  Ok("frames 2");
  ASSERT_EQ(Ok("story")["story"], "opening") << "a new game opens on its story";
  EXPECT_EQ(PauseSteps(), 1);
  for (int i = 0; i < 9; ++i) Ok("tap");
  ASSERT_EQ(Ok("story")["story"], "none");
  EXPECT_EQ(PauseSteps(), 0);

  // Game time, not real time: while something else stops the game the step waits.
  Ok("call SaveAndLoad.TimeScaleStopController");
  Ok("wait 8");
  EXPECT_FALSE(Ok("tutorial")["finger"]["shown"]);
  Ok("call SaveAndLoad.TimeScaleRestoreController");
  Ok("wait 4.8");
  EXPECT_FALSE(Ok("tutorial")["finger"]["shown"]) << "not before 5 s";
  Ok("wait 0.3");
  const Json t = Ok("tutorial");
  EXPECT_TRUE(t["finger"]["shown"]);
  EXPECT_EQ(t["order"], 0);
  EXPECT_EQ(t["finger"]["target"], "MakingButton");
}

TEST_F(OpeningStory, TellsTheOtherTextSetToo) {
  Ok("set SaveAndLoad.languageNum 0");
  Ok("call GameManager.OpeningCartoonOpen");
  Ok("wait 5");
  EXPECT_EQ(Ok("story")["caption"], "这是一个关于恶魔国王的故事，他的王位受到了新的挑战者的威胁");
  Ok("tap");
  Ok("wait 3");
  EXPECT_EQ(Ok("story")["caption"], "一个想保住王位，另一个想夺走王位");
}

}  // namespace df::test
