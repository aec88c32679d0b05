// waves_test.cpp — the spawner: what a wave places, the boss and final boss,
// mutations, counting the dead, the stage clear and the stage change, and
// the content checks of the spawn table.
#include <fstream>
#include <set>

#include "battle_fixture.h"
#include "content/content_reader.h"
#include "engine/content_error.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"

namespace df::test {

namespace {
// Collects the tags of the given enemies by cutting the first six characters off each object's
// name. A multiset keeps duplicates and ignores order, so a test can compare both species and
// amounts whatever the order of placing. A name shorter than six characters throws from substr.
std::multiset<std::string> Tags(const std::vector<EnemyController*>& live) {
  std::multiset<std::string> out;
  for (EnemyController* e : live) out.insert(e->gameObject().name.substr(6));
  return out;
}
}  // namespace

// Adds a shortcut to the battle fixture that jumps to a stage's tenth wave without fighting the
// nine before it. The helper returns once everything is placed, the boss included, so tests that
// need the moment before the boss set the wave up by hand.
class WavesTest : public BattleTest {
 protected:
  // Puts the spawner on the last wave of `stage` and lets it place that wave.
  std::multiset<std::string> PlaceBossWave(int stage) {
    // Enemies of an earlier call would otherwise still be live and mix with the tags returned
    // below.
    for (EnemyController* e : Live()) e->gameObject().SetActive(false);
    dm().currentStage = stage;
    dm().farthestStage = stage;
    // The theme follows from the stage, so it is set after the stage and before the wave that
    // depends on it is placed.
    gm().SetTheme();
    // The reset comes before the wave fields are written, so that StartWave sees the values below
    // and not those of a fresh start.
    spawner().ResetSpawner();
    // Waves count from 0, so 9 is the tenth and last.
    spawner().currentWaveNumber = 9;
    spawner().lastWave = true;
    // Skips the 4.5 s that a first wave waits before it begins.
    spawner().firstWave = false;
    spawner().StartWave();
    Until([&] { return !spawner().waveProgressing; }, 10.f);
    return Tags(Live());
  }
};

TEST_F(WavesTest, TheLastWaveEndsWithTheThemesBossOrItsSecondBossOnTheTenthStage) {
  // Stages count from 0, so the tenth stage of a theme ends in 9. The tag holds the theme and then
  // 0 or 1 for the boss: stage 19 is theme 1 on its tenth stage, hence b1_1.
  const std::pair<int, const char*> cases[] = {{8, "b0_0"}, {9, "b0_1"}, {18, "b1_0"}, {19, "b1_1"}, {42, "b4_0"}};
  for (auto [stage, boss] : cases) {
    const auto tags = PlaceBossWave(stage);
    EXPECT_EQ(tags.count(boss), 1u) << "stage " << stage;
    int bosses = 0;
    // Adds the flag as 0 or 1. The tag check above finds the right boss, and this sum shows that
    // no other boss came with it.
    for (EnemyController* e : Live()) bosses += e->boss;
    EXPECT_EQ(bosses, 1) << "stage " << stage;
    EXPECT_EQ(spawner().currentSpawnedNumber, static_cast<int>(tags.size())) << "the boss is counted when placed";
  }
}

TEST_F(WavesTest, TheLastStageOfACyclePlacesOnlyTheFinalBossOnTheFirstLane) {
  // The final boss alternates with each cycle of 50 stages: 49 lies in cycle 0, 99 in cycle 1, and
  // 149 in cycle 2, which is back to efb0.
  const std::pair<int, const char*> cases[] = {{49, "efb0"}, {99, "efb1"}, {149, "efb0"}};
  for (auto [stage, boss] : cases) {
    const auto tags = PlaceBossWave(stage);
    // Comparing the whole set, not just a count of the boss, also proves that no escort was
    // placed.
    EXPECT_EQ(tags, (std::multiset<std::string>{boss})) << "stage " << stage;
    EXPECT_EQ(spawner().currentSpawnedNumber, 1);
    // front() on an empty vector is undefined, so the test has to stop here when nothing was
    // placed.
    ASSERT_FALSE(Live().empty()) << "stage " << stage;
    EnemyController* e = Live().front();
    EXPECT_FLOAT_EQ(e->gameObject().position().y, spawner().spawnPos[0]->position().y);
    EXPECT_EQ(e->bodySprite->sortingOrder, 0);
    // The boss opens the ending story, which holds the game until its third tap lets the fight begin.
    ASSERT_EQ(Run("story")["story"], "ending") << "stage " << stage;
    // The story has to be tapped through before the next stage is tried, since a game on hold
    // would place no further wave.
    for (int tap = 0; tap < 3; ++tap) Run("tap");
    Seconds(5.5f);
  }
}

TEST_F(WavesTest, MutationsAppearOnlyAfterStageFive) {
  // At a chance of 1 luck plays no part, so the stage alone decides whether mutations appear.
  spawner().basicMutationSpawnPossibility = 1.f;
  for (int stage : {5, 6}) {
    for (EnemyController* e : Live()) e->gameObject().SetActive(false);
    dm().currentStage = stage;
    spawner().ResetSpawner();
    spawner().firstWave = false;
    spawner().StartWave();
    Until([&] { return !spawner().waveProgressing; }, 10.f);
    // Mutation tags start with 'm'. The comparison checks both directions: at stage 5 no enemy may
    // be a mutation, and at stage 6 every one must be.
    for (const std::string& tag : Tags(Live())) EXPECT_EQ(tag[0] == 'm', stage == 6) << "stage " << stage << " " << tag;
  }
}

TEST_F(WavesTest, AWaveDrawsItsAmountAndSpeciesFromTheRow) {
  // A reference into the spawner's own table, so the edits below reach the wave. Row 0 is the one
  // for theme 0.
  EnemyName& row = spawner().enemyNames[0];
  // Equal limits leave the random draw a single outcome. Column 3 belongs to stage 3, and species
  // 2 gives the tag e0_2.
  row.minSpecies[3] = row.maxSpecies[3] = 2;
  row.minWaveSpawnAmount = 5;
  row.maxWaveSpawnAmount = 5;
  dm().currentStage = 3;
  spawner().ResetSpawner();
  spawner().StartWave();
  EXPECT_EQ(spawner().currentSpawnedNumber, 0) << "the first wave waits 4.5 s";
  // 4.49 s and then 0.02 s put the 4.5 s start between two checks.
  Seconds(4.49f);
  EXPECT_TRUE(Live().empty());
  Seconds(0.02f);
  EXPECT_EQ(spawner().currentSpawnedNumber, 5) << "the wave is counted in full as it begins";
  Until([&] { return !spawner().waveProgressing; }, 3.f);
  EXPECT_EQ(Tags(Live()), (std::multiset<std::string>{"e0_2", "e0_2", "e0_2", "e0_2", "e0_2"}));
  for (EnemyController* e : Live()) {
    bool onALane = false;
    // Height and drawing order must match the same lane. Checked apart, an enemy at one lane's
    // height with another lane's order would pass.
    for (size_t l = 0; l < spawner().spawnPos.size(); ++l)
      onALane |= e->initPosY == spawner().spawnPos[l]->position().y && e->bodySprite->sortingOrder == static_cast<int>(l);
    EXPECT_TRUE(onALane) << "drawn in the order of its lane";
  }
}

TEST_F(WavesTest, KillsWhileTheDemonIsDeadAreNotCountedAndTheRestartCountsFromZero) {
  // Waits for a wave that is completely placed, so that the count taken next cannot change through
  // further spawning.
  Until([&] { return spawner().currentSpawnedNumber > 0 && !spawner().waveProgressing; }, 10.f);
  const int count = spawner().currentSpawnedNumber;
  gm().currentHP = Money(1);
  gm().TakeDamage(Money(100));
  ASSERT_TRUE(gm().playerDead);
  // A blow far above any health here, dealt while the demon is dead, so the enemy falls but the
  // count must stay.
  Live().front()->TakeDamage(Money(1e9), false, false);
  EXPECT_EQ(spawner().currentSpawnedNumber, count);
  Until([&] { return !gm().playerDead; }, 6.f);
  EXPECT_EQ(spawner().currentSpawnedNumber, 0);
  EXPECT_EQ(spawner().currentWaveNumber, 0);
  EXPECT_TRUE(Live().empty()) << "the restart sends every enemy back to its pool";
}

TEST_F(WavesTest, WipingOutAWaveMovesTheMarkerAndShowsTheWarningBeforeTheLast) {
  const Vec2 start = spawner().currentPosUI->anchoredPosition;
  for (int wave = 1; wave <= 9; ++wave) {
    // Each round waits until the new wave is whole. A kill halfway through would leave enemies
    // still to come, and the wave would not be wiped out.
    Until([&] { return spawner().currentSpawnedNumber > 0 && !spawner().waveProgressing; }, 10.f);
    Run("kill-enemies");
    EXPECT_EQ(spawner().currentWaveNumber, wave);
    // The ninth wipe-out moves the number to 9, the last wave, so the flag and the warning come on
    // in that round only.
    EXPECT_EQ(spawner().lastWave, wave == 9);
    EXPECT_EQ(spawner().warningGB->activeSelf(), wave == 9) << "wave " << wave;
    Seconds(1.f);
    // The second before this lets the marker finish its move. Each wave adds 23 units: wave 1 ends
    // at 47, wave 9 at 231.
    EXPECT_NEAR(spawner().currentPosUI->anchoredPosition.x, 23.f * wave + 24.f, 1e-3f);
  }
  // Counted over all nine rounds, so an early or repeated warning would show here.
  EXPECT_EQ(Count(Sounds(), "WarningSound"), 1);
  spawner().ResetSpawner();
  EXPECT_EQ(spawner().currentPosUI->anchoredPosition, start);
}

TEST_F(WavesTest, ABossKillInTheSameThemeStartsTheNextStageAfterOnePlusFourAndAHalfSeconds) {
  PlaceBossWave(3);
  Run("kill-enemies");
  // The stage number rises at the kill itself, while the text on screen follows a second later.
  EXPECT_EQ(dm().currentStage, 4);
  EXPECT_EQ(dm().farthestStage, 4);
  Seconds(1.f);
  EXPECT_EQ(gm().stageText->text, "关卡5") << "the counter shows the stage once it starts";
  // 1 + 4.45 s and the command's own frame of 1/60 s make about 5.47 s, just short of the 5.5 s in
  // the test's name. The 0.05 s further down carries it past.
  Seconds(4.45f);  // the kill command ran one frame already
  EXPECT_EQ(spawner().currentSpawnedNumber, 0);
  Seconds(0.05f);
  EXPECT_GT(spawner().currentSpawnedNumber, 0);
  EXPECT_FALSE(gm().fadeInOut->activeSelf()) << "no fade within a theme";
}

TEST_F(WavesTest, EnteringANewThemeFadesRebuildsTheLandscapeAndShowsTheMap) {
  PlaceBossWave(9);
  GameObject* before = gm().currentBackgroundSet;
  // Health is brought down to 1 so that the full healing on entering the theme can be seen.
  gm().currentHP = Money(1);
  Run("kill-enemies");
  EXPECT_EQ(gm().currentThemeNumber, 1);
  // Times from the kill: the fade is up at 3.1 s, the new landscape and the map are there at 4.1
  // s, the map is gone by 10.1 s and the fade by 12.2 s.
  Seconds(3.1f);
  EXPECT_TRUE(gm().fadeInOut->activeSelf());
  Seconds(1.f);
  EXPECT_NE(gm().currentBackgroundSet, before);
  EXPECT_EQ(gm().currentBackgroundSet->name, "landscape_1");
  EXPECT_EQ(gm().currentHP, gm().finalHP) << "a new theme heals fully";
  EXPECT_TRUE(gm().mapPanel->activeSelf());
  Seconds(6.f);
  EXPECT_FALSE(gm().mapPanel->activeSelf());
  EXPECT_EQ(gm().mapIcon->anchoredPosition, gm().mapIconDest[1]->anchoredPosition);
  Seconds(2.1f);
  EXPECT_FALSE(gm().fadeInOut->activeSelf());
  EXPECT_TRUE(spawner().firstWave) << "waves start over";
}

TEST_F(WavesTest, ANewCycleShowsNoMapAndWaitsTwoSecondsInTheDark) {
  PlaceBossWave(48);
  Run("kill-enemies");
  ASSERT_EQ(dm().currentStage, 49);
  // Stage 49 is theme 4; the cycle starts again at stage 50 (theme 0).
  dm().currentStage = 49;
  // Ends the stage change that the kill set off, so that only the one started below is running.
  spawner().StopAllCoroutineInSpawner();
  // Theme 0 stands for the start of a cycle. It is set directly, without SetTheme, which would
  // derive theme 4 from stage 49.
  gm().currentThemeNumber = 0;
  spawner().StartCoroutine(spawner().StartNewStage(true, 3.f));
  Seconds(3.f + 1.05f);
  EXPECT_TRUE(gm().fadeInOut->activeSelf());
  EXPECT_FALSE(gm().mapPanel->activeSelf());
  // The 2 s are the wait in the dark that takes the map's place, and the 2.1 s leave room for the
  // fade to clear.
  Seconds(2.f + 2.1f);
  EXPECT_FALSE(gm().fadeInOut->activeSelf());
}

TEST_F(WavesTest, ABossWaveWipedOutBeforeItsBossAppearsIsNotACleared) {
  PlaceBossWave(2);
  // The helper has already placed the boss, so the wave is cleared away and started again by hand
  // to catch the moment before it appears.
  for (EnemyController* e : Live()) e->gameObject().SetActive(false);
  dm().currentStage = 2;
  spawner().ResetSpawner();
  spawner().currentWaveNumber = 9;
  spawner().lastWave = true;
  spawner().firstWave = false;
  spawner().StartWave();
  // The count equals the live enemies once the escort is complete. The boss is added to the count
  // only when it is placed, so it does not hold up this wait.
  Until([&] { return spawner().currentSpawnedNumber > 0 && Live().size() == static_cast<size_t>(spawner().currentSpawnedNumber); }, 5.f);
  Run("kill-enemies");  // before the boss's 0.7 s
  EXPECT_EQ(dm().currentStage, 2);
  Seconds(0.8f);
  // The boss still comes after its escort has fallen, and only its own death moves the stage from
  // 2 to 3.
  EXPECT_EQ(Tags(Live()), (std::multiset<std::string>{"b0_0"}));
  Run("kill-enemies");
  EXPECT_EQ(dm().currentStage, 3);
}

// ---- content checks -------------------------------------------------------------------

TEST(BattleContentCheck, RefusesBadSpawnTablesWithOneLineNamingTheField) {
  // The game's own table serves as the base. Each case spoils one thing in a copy of it, so a
  // refusal can only come from that edit.
  const nlohmann::json good = ContentReader::LoadFile(std::string(DF_SOURCE_DIR) + "/assets", "content/enemies.json");
  BattleContent ok;
  // If the unchanged table were refused, every case below would fail for the wrong reason.
  ASSERT_NO_THROW(ReadBattleContent(good, "enemies.json", ok));
  EXPECT_EQ(ok.enemyNames.size(), 5u);

  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> edit;
    const char* expect;  // part of the message
  };
  // Most limits are tried just outside or far beyond their range. The pool size 4294967297 is 2^32
  // + 1, which would turn into a harmless 1 if it were cut to 32 bits before the range check, so
  // the message must speak of the number itself.
  const Case cases[] = {
      {"unknown tag", [](nlohmann::json& j) { j["enemyNames"][2]["names"][1] = "ghost"; },
       "enemies.json: enemyNames[2].names[1]: no pool holds the tag \"ghost\""},
      {"unknown boss", [](nlohmann::json& j) { j["enemyNames"][0]["b1"] = "nobody"; }, "enemyNames[0].b1"},
      {"unknown mutation", [](nlohmann::json& j) { j["mutationEnemyNames"][4]["names"][0] = "x"; },
       "mutationEnemyNames[4].names[0]"},
      {"empty wave", [](nlohmann::json& j) { j["enemyNames"][1]["minWaveSpawnAmount"] = 0; },
       "enemyNames[1].minWaveSpawnAmount: must be from 1 to 100"},
      {"endless wave", [](nlohmann::json& j) { j["enemyNames"][1]["maxWaveSpawnAmount"] = 100000000; },
       "enemyNames[1].maxWaveSpawnAmount: must be from 1 to 100"},
      // A pool is made whole at start and every drop is an object: 10^8 stalled the start.
      {"huge pool", [](nlohmann::json& j) { j["templates"][0]["poolSize"] = 100000000; }, "templates[0].poolSize"},
      {"wrapping pool", [](nlohmann::json& j) { j["templates"][0]["poolSize"] = 4294967297; }, "templates[0].poolSize: whole number out of range"},
      {"gold shower", [](nlohmann::json& j) { j["templates"][1]["rewardGoldNumber"] = 100000000; }, "templates[1].rewardGoldNumber"},
      {"gem shower", [](nlohmann::json& j) { j["templates"][1]["rewardGem"] = 1000; }, "templates[1].rewardGem"},
      {"sure gems", [](nlohmann::json& j) { j["templates"][2]["rewardGemPossibility"] = 1.5; }, "templates[2].rewardGemPossibility: a chance is from 0 to 1"},
      {"negative chance", [](nlohmann::json& j) { j["templates"][2]["rewardGemPossibility"] = -0.1; }, "templates[2].rewardGemPossibility"},
      {"healing blows", [](nlohmann::json& j) { j["templates"][0]["basicDamage"] = -3; }, "templates[0].basicDamage: must not be negative"},
      {"gold debt", [](nlohmann::json& j) { j["templates"][0]["basicRewardGold"] = "-1 A"; }, "templates[0].basicRewardGold"},
      {"infinite growth", [](nlohmann::json& j) { j["growth"]["enemyStrengthIncrementIncreaseRatio"] = 1e300; }, "growth.enemyStrengthIncrementIncreaseRatio: number out of range"},
      {"min above max", [](nlohmann::json& j) { j["enemyNames"][3]["minSpecies"][7] = 3; j["enemyNames"][3]["maxSpecies"][7] = 1; },
       "enemyNames[3].minSpecies[7]: above maxSpecies"},
      {"species outside", [](nlohmann::json& j) { j["enemyNames"][0]["maxSpecies"][9] = 4; }, "enemyNames[0].maxSpecies[9]"},
      {"one lane", [](nlohmann::json& j) { j["spawnLanes"] = nlohmann::json::array({{4.6, 2.3}}); },
       "spawnLanes: needs at least two spawn lanes"},
      {"four rows", [](nlohmann::json& j) { j["enemyNames"].erase(4); }, "enemyNames"},
      {"no final boss", [](nlohmann::json& j) {
         auto& t = j["templates"];
         // The size is read again on each round, so the index stays within the array after the
         // entry is erased.
         for (size_t i = 0; i < t.size(); ++i)
           if (t[i]["tag"] == "efb1") t.erase(i);
       }, "efb1"},
  };
  for (const Case& c : cases) {
    nlohmann::json bad = good;
    c.edit(bad);
    BattleContent out;
    try {
      ReadBattleContent(bad, "enemies.json", out);
      // Does not end the test, so one run reports every table that was wrongly accepted.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ContentError& e) {
      const std::string msg = e.what();
      // Only a part of the message is compared, but that part names the field, so a refusal for
      // some other reason does not pass.
      EXPECT_NE(msg.find(c.expect), std::string::npos) << c.what << ": " << msg;
      EXPECT_EQ(msg.find('\n'), std::string::npos) << "one line";
    }
  }
}

}  // namespace df::test
