// headless_soak_test.cpp — play-test runs through the headless command set.
//
// A seeded random run of every kind of command a player or a tool can send
// (production, tabs, sides, hand merges, auto-merge, every button of the
// scene, drags anywhere, waits, leaving and coming back, time away, relaunch,
// scene reload, saves, damaged save strings, odd field values), checked after
// each step; and a long idle battle that must neither stall nor grow the scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>

#include "automation/automation.h"
#include "engine/scene/routine.h"
#include "engine/scene/tween.h"

namespace df {
namespace {

class HeadlessSoak : public ::testing::Test {
 protected:
  void Start(const std::string& name, const char* lang) {
    // Per process: test runs of other checkouts on this machine must not share it.
    dir_ = ::testing::TempDir() + name + "_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir_);
    GameOptions o;
    o.dataDir = dir_;
    o.skipTutorial = true;
    o.seed = 1;
    o.language = lang;
    host_ = std::make_unique<GameHost>(o);
  }
  void TearDown() override {
    host_.reset();
    std::filesystem::remove_all(dir_);
  }
  // Any answer will do (a refusal is fine); it must be one JSON object with "ok".
  Json Send(const std::string& line) {
    const std::string text = a_.Execute(*host_, line);
    Json j = Json::parse(text, nullptr, false);
    EXPECT_TRUE(j.is_object() && j.contains("ok")) << line << " -> " << text;
    return j;
  }
  Json Ok(const std::string& line) {
    Json j = Send(line);
    EXPECT_TRUE(j.value("ok", false)) << line << " -> " << j.dump();
    return j;
  }
  Json Value(const std::string& path) { return Ok("get " + path)["value"]; }
  bool PausingPanelShown() { return Ok("panel AutoMergeReloadPanel").value("shown", false); }

  // Every level counter and board count equals the items on the boards (after
  // a frame: a new start lays its boards out in its first frame).
  void ExpectBoardsMatchCounters(const std::string& where) {
    Ok("frames 1");
    static const char* kCounters[3] = {"DataManager.currentBeMadeWeaponInfo", "DataManager.currentBeMadeShieldInfo",
                                       "DataManager.currentBeMadePortionInfo"};
    const Json items = Ok("items")["items"];
    const Json counts = Value("DataManager.currentBeMadeItemNumber");
    for (int c = 0; c < 3; ++c) {
      std::map<int, int> seen;
      for (const Json& it : items)
        if (it["category"] == c) ++seen[it["level"].get<int>()];
      const Json levels = Value(kCounters[c]);
      int sum = 0;
      for (int l = 0; l < static_cast<int>(levels.size()); ++l) {
        sum += levels[l].get<int>();
        ASSERT_EQ(levels[l].get<int>(), seen[l]) << where << ": category " << c << " level " << l;
      }
      ASSERT_EQ(sum, counts[c].get<int>()) << where << ": category " << c;
    }
  }
  // Equal save strings, the gold compared by value: "1000.0 A" written from
  // 999.96 A reads back as 1.0 B.
  void ExpectSameRecord(const Json& a, const Json& b, const std::string& where) {
    const std::string x = a, y = b;
    const size_t xs = x.find('%'), ys = y.find('%');
    ASSERT_NE(xs, std::string::npos) << where;
    EXPECT_EQ(x.substr(xs), y.substr(ys)) << where;
    EXPECT_TRUE(Ok("money cmp \"" + x.substr(0, xs) + "\" \"" + y.substr(0, ys) + "\"")["eq"].get<bool>())
        << where << ": gold " << x.substr(0, xs) << " became " << y.substr(0, ys);
  }
  // With no pausing panel open the game runs at normal or double speed.
  void ExpectRunning(const std::string& where) {
    if (PausingPanelShown()) return;
    const float scale = Value("Time.timeScale").get<float>();
    EXPECT_TRUE(scale == 1.f || scale == 2.f) << where << ": time scale " << scale;
    EXPECT_EQ(Value("SaveAndLoad.timeScaleZeroNumber"), 0) << where;
  }

  std::string dir_;
  std::unique_ptr<GameHost> host_;
  Automation a_;
};

// A damaged copy of a save string: a slot replaced, cut, padded, dropped or garbled.
std::string Mutate(const std::string& s, std::mt19937& rng) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t p; (p = s.find('%', from)) != std::string::npos; from = p + 1) parts.push_back(s.substr(from, p - from));
  parts.push_back(s.substr(from));
  static const char* kOdd[] = {"", "abc", "-5", "1e999", "nan", "inf", "99999999999", "-2147483648", "40",
                               "128", "-1", "1.5 A", "True"};
  const size_t i = rng() % parts.size();
  switch (rng() % 4) {
    case 0: parts[i] = kOdd[rng() % std::size(kOdd)]; break;
    case 1: parts.resize(i); break;
    case 2: parts.erase(parts.begin() + static_cast<long>(i)); break;
    default:
      for (int k = 0; k < 6; ++k) parts[rng() % parts.size()] = kOdd[rng() % std::size(kOdd)];
  }
  std::string out;
  for (size_t k = 0; k < parts.size(); ++k) out += (k ? "%" : "") + parts[k];
  return out;
}

TEST_F(HeadlessSoak, RandomCommandsKeepBoardsPauseAndSaves) {
  static const char* kButtons[] = {"AutoMergeButton", "AutoMergeReloadNoButton", "AutoMergeReloadYesButton",
                                   "ItemInfoConfirmButton", "MakingButton", "PotionTab", "ShieldTab",
                                   "UpgradeButton", "UpgradeCategory0", "UpgradeCategory1", "UpgradeCategory2",
                                   "WeaponTab"};
  // currentStage is left out: the game never makes it negative, and the battle trusts that.
  static const char* kFields[] = {"currentGold", "currentGem", "farthestStage",
                                  "currentMakableNumber", "currentAutoMergeCoolTime", "currentDoubleTimer",
                                  "tutorialOrder", "demonLevel", "autoMergeTimer", "bgmVolumeScale",
                                  "upgradeLevel[2]", "makingUpgradeLevel[0]", "makingUpgradeLevel[3]",
                                  "equippedSkillNumber[1]", "currentEquippedItemNumber[0]", "skillCoolTime[0]"};
  static const char* kOddValues[] = {"-1", "-1000000", "2147483647", "-2147483648", "1e30", "-1e30", "0.5", "true", "\"x\""};
  for (const char* lang : {"ko", "zh"}) {
    Start(std::string("soak_") + lang, lang);
    std::mt19937 rng(lang[0] == 'k' ? 11 : 12);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto coord = [&](float lo, float hi) { return std::to_string(lo + (hi - lo) * static_cast<float>(pick(1000)) / 1000.f); };
    bool odd = false;  // a field holds a value a save would not round-trip as it is
    int relaunchChecks = 0;
    for (int step = 0; step < 160; ++step) {
      const int r = pick(100);
      std::string c;
      if (r < 16) c = "produce";
      else if (r < 20) c = "category " + std::to_string(pick(3));
      else if (r < 24) c = pick(2) ? "side making" : "side upgrade";
      else if (r < 36) c = "merge-pair " + std::to_string(pick(3)) + " " + std::to_string(pick(3));
      else if (r < 39) c = "automerge";
      else if (r < 49) c = std::string("press ") + kButtons[pick(static_cast<int>(std::size(kButtons)))];
      else if (r < 55) c = "drag " + coord(-3.3f, 3.8f) + " " + coord(-5.5f, 7.1f) + " " + coord(-3.3f, 3.8f) + " " + coord(-5.5f, 7.1f) + " " + std::to_string(1 + pick(6));
      else if (r < 62) c = pick(3) ? "wait 0.5" : "wait 3";
      else if (r < 65) c = "background";
      else if (r < 68) c = "foreground";
      else if (r < 70) c = pick(2) ? "clock +3600" : "clock +86400";
      else if (r < 75) c = "relaunch";
      else if (r < 77) c = PausingPanelShown() ? "frames 1" : "reload-scene";  // the game reloads only unpaused
      else if (r < 80) c = "save";
      else if (r < 85) c = "loadstring " + Mutate(Ok("savestring")["value"].get<std::string>(), rng);
      else if (r < 90) c = std::string("set DataManager.") + kFields[pick(static_cast<int>(std::size(kFields)))] + " " + kOddValues[pick(static_cast<int>(std::size(kOddValues)))];
      else if (r < 95) c = "battle-until alive " + std::to_string(1 + pick(4));
      else c = "kill-enemies";
      const std::string where = "step " + std::to_string(step) + " (" + c.substr(0, 60) + ")";

      const bool checkRelaunch = c == "relaunch" && !odd;
      const Json before = checkRelaunch ? Ok("savestring")["value"] : Json();
      Send(c);
      if (c == "relaunch") odd = false;
      if (checkRelaunch) {
        ExpectSameRecord(before, Ok("savestring")["value"], where + ": a relaunch must restore what was saved");
        ++relaunchChecks;
      }
      if (c.rfind("set ", 0) == 0) odd = true;
      if (c.rfind("loadstring ", 0) == 0) {
        // A cloud load ends with the exit path; the next start must build boards
        // that match the (repaired) counters and must be stable from then on.
        Ok("relaunch");
        const Json loaded = Ok("savestring")["value"];
        Ok("relaunch");
        ExpectSameRecord(loaded, Ok("savestring")["value"], where + ": a second start changed a loaded record");
        odd = false;
      }
      ASSERT_NO_FATAL_FAILURE(ExpectBoardsMatchCounters(where));
      ExpectRunning(where);
      if (HasFailure()) return;
    }
    EXPECT_GT(relaunchChecks, 2) << lang;
    host_.reset();
  }
}

// Two hours of idle battle: the battle keeps going and the scene does not grow.
TEST_F(HeadlessSoak, TwoHourBattleNeitherStallsNorGrows) {
  Start("soak_long", "ko");
  Ok("wait 300");
  Scene& scene = host_->game().scene();
  const size_t components = scene.components().size();
  const size_t routines = scene.routines().count();
  int kills = Ok("battle")["kills"];
  for (int block = 0; block < 23; ++block) {
    Ok("wait 300");
    const Json b = Ok("battle");
    EXPECT_GT(b["kills"].get<int>(), kills) << "no kill in five minutes, block " << block;
    kills = b["kills"];
    // Pools are made at start; a few objects may come and go with a wave.
    EXPECT_LE(scene.components().size(), components + 40) << "block " << block;
    EXPECT_LE(scene.routines().count(), routines + 20) << "block " << block;
    EXPECT_LE(scene.tweens().activeCount(), 40u) << "block " << block;
    EXPECT_EQ(Value("Time.timeScale"), 1.0);
  }
  // A demon that never merges clears the first stage, then falls on the second
  // and starts over for as long as it runs: at least one stage change came round.
  EXPECT_GE(Ok("battle")["farthestStage"].get<int>(), 1);
}

}  // namespace
}  // namespace df
