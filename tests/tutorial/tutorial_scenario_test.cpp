// tutorial_scenario_test.cpp — a new game's tutorial played through the
// headless commands a player's hands stand for (tap, produce, merge-pair,
// press and the skill commands; no `set` once the game runs): every step's
// finger and instruction, the locks, the reward paid once, the resume after a
// quit at each step, and the refusal of a scene that lacks a finger target.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/content_error.h"
#include "support/headless_host.h"

namespace df::test {

namespace fs = std::filesystem;

class Tutorial : public df::testing::HeadlessHostTest {
 protected:
  // A first run as a new player meets it: no step skipped.
  void SetUp() override {
    HeadlessHostTest::SetUp();
    Restart(0);
  }

  // A fresh data directory whose stored step is `order`, started as the
  // program starts (the resume runs in the first frame).
  void Restart(int order) {
    host_.reset();
    fs::remove_all(dir_);
    GameOptions o;
    o.dataDir = dir_;
    o.seed = seed_;
    o.language = "ko";
    host_ = std::make_unique<GameHost>(o);
    // Stored before the first frame, whatever step the shipped content starts at.
    Ok("set DataManager.tutorialOrder " + std::to_string(order));
    Ok("save");
    Ok("relaunch");
    Ok("frames 2");
  }

  Json Step() { return Ok("tutorial"); }
  int Order() { return Ok("get DataManager.tutorialOrder")["value"].get<int>(); }

  // The step runs with the finger on `target` and its instruction on the line.
  void ExpectStep(int order, const std::string& target, const std::string& instruction) {
    const Json t = Step();
    EXPECT_EQ(t["order"], order) << t.dump();
    EXPECT_TRUE(t["finger"]["shown"]) << "order " << order << ": " << t.dump();
    EXPECT_EQ(t["finger"]["target"], target) << "order " << order;
    EXPECT_EQ(t["instruction"]["whole"], instruction) << "order " << order;
    EXPECT_TRUE(t["instruction"]["shown"]) << "order " << order;
  }

  // Taps through the opening story, if one shows, and waits for the first step.
  void PassOpeningStory() {
    for (int i = 0; i < 20 && Ok("story")["shown"].get<bool>(); ++i) Ok("tap");
    Ok("wait 5.2");  // the produce step starts 5 s after the story closes
  }

  // Presses the making button until the board holds `items` items (the stock fills on a timer).
  void ProduceUntil(int items) {
    for (int i = 0; i < 400; ++i) {
      if (Ok("items 0")["items"].size() >= static_cast<size_t>(items)) return;
      Ok("produce");
      Ok("wait 0.2");
    }
    FAIL() << "the board never held " << items << " items";
  }

  uint64_t seed_ = 1;
};

TEST_F(Tutorial, ANewGamePlaysFromTheOpeningStoryThroughEveryStepToTheRewardPaidOnce) {
  const Json story = Ok("story");
  ASSERT_EQ(story["story"], "opening") << "a new game opens on the story";
  EXPECT_FALSE(Step()["finger"]["shown"]);
  PassOpeningStory();
  const double start = Ok("battle")["time"].get<double>();
  const int gemsBefore = Ok("battle")["gems"].get<int>();

  // Produce: the finger on the making button, pointing down at it.
  ExpectStep(0, "MakingButton", "터치해서 아이템을 생산할 수 있습니다\n터치할수록 제작시간이 단축됩니다");
  Json t = Step();
  EXPECT_EQ(t["finger"]["rotation"], 140.f);
  EXPECT_FALSE(t["locks"]["optionButton"]);
  EXPECT_FALSE(t["locks"]["doubleSpeedButton"]);
  EXPECT_FALSE(t["locks"]["autoMergeButton"]);
  EXPECT_TRUE(t["locks"]["shopButtonTinted"]);
  Ok("press UpgradeButton");
  EXPECT_NE(Ok("get ShopManager.itemCategory")["value"], -1) << "the upgrade side waits for its step";
  EXPECT_FALSE(Ok("key esc")["optionPanel"]) << "the back key opens no options during the tutorial";
  for (int i = 0; i < 400 && Order() == 0; ++i) {
    Ok("tap");
    Ok("wait 0.2");
  }
  ASSERT_EQ(Order(), 1) << "the first item ends the produce step";

  // Merge: one item, so the finger rests on the making button; a second item starts the slide.
  Ok("wait 1.1");
  t = Step();
  EXPECT_TRUE(t["finger"]["shown"]);
  EXPECT_EQ(t["finger"]["rotation"], 20.f);
  EXPECT_EQ(t["instruction"]["whole"], "동일한 아이템을 합치세요!");
  ProduceUntil(2);
  Ok("frames 2");
  EXPECT_TRUE(Step()["finger"]["sliding"]) << "the finger shows which two items merge";
  EXPECT_TRUE(Ok("merge-pair 0 0")["merged"]);
  t = Step();
  EXPECT_FALSE(t["finger"]["shown"]) << "dragging hides the finger";
  EXPECT_EQ(t["instruction"]["whole"], "새로운 아이템을 획득했습니다!\n새로운 아이템은 자동으로 착용됩니다");
  EXPECT_EQ(Order(), 1) << "the step ends when the new item's panel is closed";
  ASSERT_TRUE(Ok("press ItemInfoConfirmButton")["pressed"]);

  // The three categories, each tapped where the finger points.
  ExpectStep(2, "WeaponTab", "무기는 마왕의 공격력을 올려줍니다");
  EXPECT_EQ(Ok("tap")["tapped"], "WeaponTab");
  ExpectStep(3, "ShieldTab", "방패는 마왕의 최대 체력을 올려줍니다");
  Ok("tap");
  ExpectStep(4, "PotionTab", "포션은 마왕의 체력을 회복시켜줍니다");
  Ok("wait 20");
  Json b = Ok("battle");
  EXPECT_EQ(b["liveEnemies"], 0) << "no enemy before the potion step ends";
  EXPECT_EQ(b["currentSpawnedNumber"], 0);
  Ok("tap");
  t = Step();
  EXPECT_FALSE(t["finger"]["shown"]);
  EXPECT_EQ(t["instruction"]["whole"], "적이 자동으로 등장합니다\n마왕은 착용한 무기로 전투를 진행합니다");
  EXPECT_EQ(Order(), 4);
  Ok("wait 5.1");
  EXPECT_GT(Ok("battle")["currentSpawnedNumber"].get<int>(), 0) << "the first wave starts with the potion step's end";

  // Skill use: slot 0 holds a skill ready to fire.
  ExpectStep(5, "SkillSlot0", "터치 시 스킬을 사용할 수 있습니다");
  Json s = Ok("skills");
  EXPECT_GE(s["slots"][0]["skill"].get<int>(), 0);
  EXPECT_TRUE(s["slots"][0]["ready"]);
  Ok("fire 0");

  // Upgrade: the shop button is freed and the finger points down at it.
  ExpectStep(6, "UpgradeButton", "마왕을 강화할 수 있습니다");
  t = Step();
  EXPECT_EQ(t["finger"]["rotation"], 140.f);
  EXPECT_FALSE(t["locks"]["shopButtonTinted"]);
  Ok("tap");

  // Demon level-up: always the heal skill (5), whatever the random pick.
  ExpectStep(7, "DemonLevelUpButton", "레벨이 오르면 새로운 스킬이 추가되고\n능력치가 상승합니다");
  Ok("press MakingButton");
  EXPECT_EQ(Ok("get ShopManager.itemCategory")["value"], -1) << "the board stays shut until the tutorial ends";
  EXPECT_EQ(Order(), 7);
  Ok("tap");
  s = Ok("skills");
  EXPECT_TRUE(s["skills"][5]["learned"]);
  int learned = 0;
  for (const Json& k : s["skills"]) learned += k["learned"].get<bool>() ? 1 : 0;
  EXPECT_EQ(learned, 2) << "the starter skill and the heal";

  // Skill equip: the finger on the heal's equip button, gone once equip mode starts; no cancel.
  ExpectStep(8, "EquipButton", "빈칸에 스킬을 착용할 수 있습니다");
  Ok("tap");
  EXPECT_FALSE(Step()["finger"]["shown"]);
  Ok("press SkillBackgroundPanel");
  EXPECT_TRUE(Ok("skills")["equipState"]) << "no cancel: the tutorial insists on a slot";
  ASSERT_TRUE(Ok("press SkillSlot1")["pressed"]);
  EXPECT_EQ(Ok("skills")["slots"][1]["skill"], 5);

  // The two upgrade categories.
  ExpectStep(9, "UpgradeCategory0", "제작 관련 업그레이드를 할 수 있습니다");
  Ok("tap");
  ExpectStep(10, "UpgradeCategory1", "능력치 관련 업그레이드를 할 수 있습니다");
  const Json before = Ok("battle");
  Ok("tap");

  // Finished: the reward, the last line, every button back.
  t = Step();
  EXPECT_EQ(t["order"], 11);
  EXPECT_FALSE(t["finger"]["shown"]);
  EXPECT_EQ(t["instruction"]["whole"], "모든 튜토리얼이 끝났습니다\n골드 10 A, 보석 30개를 획득했습니다!");
  EXPECT_TRUE(t["locks"]["optionButton"]);
  EXPECT_TRUE(t["locks"]["doubleSpeedButton"]);
  EXPECT_TRUE(t["locks"]["autoMergeButton"]);
  const Json after = Ok("battle");
  const Json sounds = Ok("sounds")["sounds"];
  EXPECT_EQ(Ok("money sub \"" + after["gold"]["text"].get<std::string>() + "\" \"" +
               before["gold"]["text"].get<std::string>() + "\"")["value"]["text"],
            "10.0 A");
  EXPECT_EQ(after["gems"].get<int>() - before["gems"].get<int>(), 30);
  EXPECT_EQ(after["gems"].get<int>() - gemsBefore, 30) << "only the reward paid gems";
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SuccessSound"), sounds.end()) << sounds.dump();
  std::cout << "tutorial played promptly in " << (after["time"].get<double>() - start) << " s of game time\n";

  // Paid once: the category again, and a relaunch, change nothing.
  Ok("press UpgradeCategory0");
  Ok("press UpgradeCategory1");
  Ok("wait 4.1");
  EXPECT_FALSE(Step()["instruction"]["shown"]) << "the last line closes after 4 s";
  Ok("relaunch");
  Ok("frames 2");
  EXPECT_EQ(Order(), 11);
  EXPECT_EQ(Ok("battle")["gems"], after["gems"]);
  EXPECT_FALSE(Step()["finger"]["shown"]);
}

TEST_F(Tutorial, AnItemMadeBeforeTheProduceStepBeginsEndsItAndTheStepNeverComesBack) {
  for (int i = 0; i < 20 && Ok("story")["shown"].get<bool>(); ++i) Ok("tap");
  // The making button works during the 5 s before the produce step shows.
  for (int i = 0; i < 20 && Order() == 0; ++i) {
    Ok("produce");
    Ok("wait 0.2");
  }
  ASSERT_EQ(Order(), 1);
  Ok("wait 6");
  const Json t = Step();
  EXPECT_EQ(t["order"], 1);
  EXPECT_EQ(t["finger"]["target"], "MakingButton") << "the merge step's finger rests on the making button";
  EXPECT_EQ(t["finger"]["rotation"], 20.f);
  EXPECT_EQ(t["instruction"]["whole"], "동일한 아이템을 합치세요!") << "the produce step does not come back";
}

TEST_F(Tutorial, AQuitAtEachStepResumesWhereTheStepTableSays) {
  struct Case {
    int stored;
    int resumed;
    const char* target;  // the finger's target, "" when it shows nothing
    bool upgradeSide;
  };
  const Case cases[] = {
      {0, 0, "", false},                 {1, 5, "SkillSlot0", false},       {2, 5, "SkillSlot0", false},
      {3, 5, "SkillSlot0", false},       {4, 5, "SkillSlot0", false},       {5, 9, "UpgradeCategory0", true},
      {6, 9, "UpgradeCategory0", true},  {7, 9, "UpgradeCategory0", true},  {8, 9, "UpgradeCategory0", true},
      {9, 9, "UpgradeCategory0", true},  {10, 9, "UpgradeCategory0", true}, {11, 11, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored order " + std::to_string(c.stored));
    Restart(c.stored);
    const Json t = Step();
    EXPECT_EQ(t["order"], c.resumed);
    EXPECT_EQ(t["finger"]["shown"], std::string(c.target) != "");
    if (*c.target) {
      EXPECT_EQ(t["finger"]["target"], c.target);
    }
    EXPECT_EQ(Ok("get ShopManager.itemCategory")["value"].get<int>() == -1, c.upgradeSide);
    EXPECT_EQ(t["locks"]["optionButton"], c.resumed == 11);
    EXPECT_EQ(Ok("story")["story"], c.stored == 0 ? "opening" : "none");
  }
}

TEST_F(Tutorial, AQuitDuringTheMergeStepResumesAtTheSkillUseStepThatPlaysOn) {
  PassOpeningStory();
  for (int i = 0; i < 400 && Order() == 0; ++i) {
    Ok("produce");
    Ok("wait 0.2");
  }
  ASSERT_EQ(Order(), 1);
  Ok("relaunch");
  Ok("frames 2");
  ExpectStep(5, "SkillSlot0", "터치 시 스킬을 사용할 수 있습니다");
  Ok("tap");
  ExpectStep(6, "UpgradeButton", "마왕을 강화할 수 있습니다");
}

TEST_F(Tutorial, AStepWhoseScreenIsGoneResumesAtTheNearestEarlierOne) {
  // The upgrade side's category tabs cannot be shown: the skill-use step instead.
  Ok("set DataManager.tutorialOrder 8");
  Ok("save");
  Ok("relaunch");
  Ok("set ShopManager.upgradePanelButtons null");
  Ok("frames 2");
  Json t = Step();
  EXPECT_EQ(t["order"], 5);
  EXPECT_EQ(t["finger"]["target"], "SkillSlot0");
  EXPECT_NE(Ok("get ShopManager.itemCategory")["value"], -1) << "back on the making side";
}

TEST_F(Tutorial, ThePotionCategoryTwiceEndsThePotionStepOnce) {
  // The potion step from its start (a stored order 4 would resume at skill use).
  PassOpeningStory();
  Ok("set DataManager.tutorialOrder 4");
  Ok("call TutorialManager.PotionTutorialStart");
  Ok("category 2");
  Ok("wait 2");
  Ok("category 2");
  Ok("wait 3.1");
  ASSERT_EQ(Order(), 5);
  Ok("fire 0");
  ASSERT_EQ(Order(), 6);
  Ok("wait 4");
  EXPECT_EQ(Order(), 6) << "a second potion press would start the skill-use step again";
  EXPECT_EQ(Step()["finger"]["target"], "UpgradeButton");
}

TEST_F(Tutorial, TheDemonLevelUpAtItsStepTeachesTheHealWhateverTheSeed) {
  for (uint64_t seed : {1u, 2u, 3u, 7u, 11u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    seed_ = seed;
    Restart(0);
    PassOpeningStory();
    Ok("set DataManager.tutorialOrder 6");
    Ok("call TutorialManager.UpgradeTutorialStart");
    Ok("tap");
    ASSERT_EQ(Order(), 7);
    Ok("tap");
    const Json s = Ok("skills");
    int learned = 0;
    for (const Json& k : s["skills"]) learned += k["learned"].get<bool>() ? 1 : 0;
    EXPECT_TRUE(s["skills"][5]["learned"]);
    EXPECT_EQ(learned, 1);
    EXPECT_EQ(Order(), 8);
  }
}

TEST_F(Tutorial, AStepWhoseTargetIsScrolledOutOfTheSkillListScrollsItBack) {
  PassOpeningStory();
  Ok("set DataManager.tutorialOrder 6");
  Ok("call TutorialManager.UpgradeTutorialStart");
  Ok("tap");
  ASSERT_EQ(Order(), 7);
  for (const char* step : {"DemonLevelUpTutorialStart", "SkillEquipTutorialStart"}) {
    SCOPED_TRACE(step);
    Ok("call SkillListView.ScrollTo 11");  // the player dragged the list to its end
    Ok(std::string("call TutorialManager.") + step);
    Ok("frames 2");
    const Json tap = Ok("tap");
    EXPECT_EQ(tap["tapped"], std::string(step) == "DemonLevelUpTutorialStart" ? "DemonLevelUpButton" : "EquipButton");
  }
  EXPECT_TRUE(Ok("skills")["equipState"]) << "the taught skill's equip button took the tap";
}

TEST(TutorialScene, AFingerTargetMissingFromTheSceneIsRefusedAtLoad) {
  const fs::path root = fs::path(::testing::TempDir()) / ("df_tutorial_scene_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  fs::copy(fs::path(DF_SOURCE_DIR) / "assets", root / "assets", fs::copy_options::recursive);
  std::ifstream in(root / "assets/scene/tutorial.json");
  const Json shipped = Json::parse(in);
  in.close();
  struct Case {
    const char* what;
    Json targets;
    const char* expect;  // the end of the one-line error
  };
  Json renamed = shipped[0]["components"][0]["tutorialPos"];
  renamed[3] = "PotionTabGone";
  Json short9 = renamed;
  short9[3] = "PotionTab";
  short9.erase(9);
  const Case cases[] = {
      {"a target renamed away", renamed, "no scene object named PotionTabGone"},
      {"a target left out", short9, "tutorialPos needs 10 finger targets, found 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json scene = shipped;
    scene[0]["components"][0]["tutorialPos"] = c.targets;
    std::ofstream(root / "assets/scene/tutorial.json") << scene.dump();
    GameOptions o;
    o.dataDir = (root / "data").string();
    o.assetsDir = (root / "assets").string();
    o.seed = 1;
    try {
      GameHost host(o);
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      const std::string line = e.what();
      EXPECT_EQ(line.find('\n'), std::string::npos) << line;
      EXPECT_NE(line.find("scene/tutorial.json"), std::string::npos) << line;
      EXPECT_NE(line.find(c.expect), std::string::npos) << line;
    }
    EXPECT_FALSE(fs::exists(root / "data/prefs.sqlite")) << "nothing is written";
  }
  fs::remove_all(root);
}

}  // namespace df::test
