// The headless command protocol and the start-up refusal of bad content.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <functional>

#include <sys/wait.h>

#include "engine/content_error.h"
#include "engine/ui/ui.h"
#include "automation/automation.h"

namespace df {
namespace {

namespace fs = std::filesystem;

// Makes an empty directory. The process id keeps test programs running side by side apart, and the
// removal clears what an earlier process with the same id left. A second call with the same name
// wipes the first directory, so directories needed together must have different names.
fs::path TempDir(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("df_test_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// Gives each test its own game and save directory. Members are initialised in declaration order,
// and Options() reads dir while host is being built, so dir must stay declared before host.
class AutomationFixture : public ::testing::Test {
 protected:
  AutomationFixture() : dir(TempDir("automation")), host(Options()) {}
  GameOptions Options() {
    GameOptions o;
    o.dataDir = dir.string();
    o.skipTutorial = true;
    o.seed = 1;
    return o;
  }
  // An answer that is not valid JSON throws here and fails the test, so each use also checks the
  // form of the reply.
  Json Run(const std::string& line) { return Json::parse(automation.Execute(host, line)); }
  fs::path dir;
  GameHost host;
  Automation automation;
};

TEST_F(AutomationFixture, AnswersEveryLineWithOneJsonObject) {
  struct Case {
    const char* line;
    bool ok;
  };
  // The lines run in order on one game. upgradeLevel has seven entries, so index 7 is the first
  // one out of range, and the long unit number is too large for 64 bits.
  const Case cases[] = {
      {"get DataManager.currentGold", true}, {"get DataManager.upgradeLevel[3]", true},
      {"get Time.timeScale", true},          {"frames 3", true},
      {"", false},                           {"nonsense", false},
      {"get", false},                        {"get DataManager.nope", false},
      {"get DataManager.upgradeLevel[7]", false}, {"get DataManager.upgradeLevel[x]", false},
      {"frames -1", false},                  {"frames many", false},
      {"call ItemInfoManager.CalculateItemInfo 1", false},
      {"call ItemInfoManager.CalculateItemInfo one 2", false},
      {"money frobnicate 1 2", false},       {"money text 1@x", false},
      {"press NoSuchButton", false},         {"set DataManager.currentGem \"lots\"", false},
      {"drag nan 0 0 0", false},             {"drag 0 0 inf 0", false},
      {"money unit 5x", false},              {"money unit 99999999999999999999", false},
  };
  for (const Case& c : cases) {
    const std::string out = automation.Execute(host, c.line);
    // A reader takes one line as one answer, so a line break inside the JSON would shift the
    // replies that follow.
    EXPECT_EQ(out.find('\n'), std::string::npos) << c.line;
    const Json j = Json::parse(out);
    EXPECT_EQ(j["ok"].get<bool>(), c.ok) << c.line << " -> " << out;
    if (!c.ok) {
      EXPECT_TRUE(j["error"].is_string()) << c.line;
    }
  }
}

TEST_F(AutomationFixture, GetSetAndCallReachTheRecordAndTheCatalog) {
  EXPECT_EQ(Run("set DataManager.upgradeLevel[3] 5")["value"], 5);
  // The whole array is read back to show that the indexed set changed entry 3 and left its
  // neighbours alone.
  EXPECT_EQ(Run("get DataManager.upgradeLevel")["value"], Json::parse("[0,0,0,5,0,0,0]"));
  // Three spellings of an amount are accepted: number@unit, display text and an object. Units
  // count like spreadsheet columns, A = 1 to Z = 26, so AB is 26 + 2 = 28. The object's 2500 at
  // unit 1 is carried into the next unit and reads 2.5 B.
  EXPECT_EQ(Run("set DataManager.currentGold 1.5@1")["value"]["text"], "1.5 A");
  EXPECT_EQ(Run("set DataManager.currentGold \"12.3 AB\"")["value"]["unit"], 28);
  EXPECT_EQ(Run("set DataManager.currentGold {\"value\":2500,\"unit\":1}")["value"]["text"], "2.5 B");
  // A unit must be a whole number that is not negative and fits its type. 4294967296 is 2^32,
  // which would wrap to 0 if cut to 32 bits.
  for (const char* unit : {"-1", "1.5", "4294967296"})
    EXPECT_FALSE(Run(std::string("set DataManager.currentGold {\"value\":1,\"unit\":") + unit + "}")["ok"]) << unit;
  const Json shield = Run("call ItemInfoManager.CalculateItemInfo 3 5");
  EXPECT_EQ(shield["value"]["value"], 0.0);
  EXPECT_EQ(Run("get ItemInfoManager.weapons[0].sprite")["value"], "weapon_00");
  // A static operation of a base class answers before any enemy exists.
  const Json exp = Run("call EnemyController.CalculateExponentialFunc 1.1 65");
  ASSERT_TRUE(exp["ok"].get<bool>()) << exp.dump();
  EXPECT_GT(exp["value"]["value"].get<double>(), 0.0);
  EXPECT_NEAR(Run("get DataManager.bgmVolumeScale")["value"].get<double>(), 0.7, 1e-6);
}

TEST_F(AutomationFixture, MoneyCommandsFollowTheAmountRules) {
  // Rounding for display does not carry into a new unit: 999.6 shows as 1000, not as 1.0 A.
  EXPECT_EQ(Run("money text 999.6")["text"], "1000");
  // 1234567 is 1.234567 at unit 2, and the pattern allows up to three decimals, hence 1.235 B.
  // Optional digits that are zero vanish, so the next line shows 2 and not 2.00.
  EXPECT_EQ(Run("money text 1234567 0.###")["text"], "1.235 B");
  EXPECT_EQ(Run("money text 2@27 0.##")["text"], "2 AA");
  EXPECT_EQ(Run("money sub 1@1 2@1")["value"]["text"], "-1.0 A");
  // The unit counts before the number: 1@1 means 1000, which is greater than 999 although its
  // number part is smaller.
  const Json cmp = Run("money cmp 1@1 999");
  EXPECT_TRUE(cmp["gt"].get<bool>());
  EXPECT_FALSE(cmp["eq"].get<bool>());
  EXPECT_TRUE(cmp["ne"].get<bool>());
  EXPECT_EQ(Run("money unit 27")["value"], "AA");
  // Read in base 26 with A as 1, AAA is 676 + 26 + 1 = 703.
  EXPECT_EQ(Run("money units AAA")["value"], 703);
  EXPECT_EQ(Run("money units \"\"")["value"], 0);
  // 3e9 is above the 32-bit limit of 2147483647, so the answer says so instead of giving a wrapped
  // number. The next case fits, and its fraction is dropped, not rounded up to 1235.
  EXPECT_EQ(Run("money int32 3e9")["valid"], false);
  const Json i = Run("money int32 1234.9");
  EXPECT_EQ(i["valid"], true);
  EXPECT_EQ(i["value"], 1234);
  // Text that is no amount counts as zero here and is not an error.
  EXPECT_EQ(Run("money text \"abc\"")["text"], "0");
}

TEST_F(AutomationFixture, PressClicksOnlyWhatAPointerWouldReach) {
  Scene& scene = host.game().scene();
  auto canvas = [&](const char* name, int order) {
    GameObject* c = scene.CreateObject(name);
    c->AddComponent<Canvas>()->sortingOrder = order;
    c->AddComponent<RectTransform>();
    return c;
  };
  // Probe and cover both get this same rectangle, so the cover hides the whole button once its
  // canvas is sorted higher.
  auto element = [&](const char* name, GameObject* parent) {
    GameObject* o = scene.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {100, 100};
    rt->sizeDelta = {200, 100};
    o->AddComponent<Image>();
    return o;
  };
  // The high sorting order puts the probe over the game's own canvases, which could otherwise take
  // the pointer.
  GameObject* probe = element("ProbeButton", canvas("ProbeCanvas", 1000));
  auto* button = probe->AddComponent<Button>();
  int clicks = 0;
  button->onClick.push_back([&] { ++clicks; });

  EXPECT_TRUE(Run("press ProbeButton")["pressed"]);
  EXPECT_EQ(clicks, 1);
  // Each state is put back before the next is tried, so every refusal has a single cause. A
  // disabled button gives the same reason as one that is not interactable.
  button->interactable = false;
  EXPECT_EQ(Run("press ProbeButton")["reason"], "not interactable");
  button->interactable = true;
  button->SetEnabled(false);
  EXPECT_EQ(Run("press ProbeButton")["reason"], "not interactable");
  button->SetEnabled(true);
  probe->SetActive(false);
  EXPECT_EQ(Run("press ProbeButton")["reason"], "hidden");
  probe->SetActive(true);
  GameObject* cover = element("CoverBox", canvas("CoverCanvas", 1001));
  EXPECT_EQ(Run("press ProbeButton")["reason"], "covered by CoverBox");
  cover->SetActive(false);
  EXPECT_TRUE(Run("press ProbeButton")["pressed"]);
  // Only the first and last presses count; none of the refused ones may have reached the click
  // handler.
  EXPECT_EQ(clicks, 2);
}

TEST_F(AutomationFixture, AHandSetNegativeStagePlaysAsTheFirst) {
  // The game never makes the stage negative, but a typed set must not crash the battle.
  for (const char* stage : {"-7", "-57"}) {
    EXPECT_TRUE(Run(std::string("set DataManager.currentStage ") + stage)["ok"].get<bool>());
    // The player is set up before the wave starts. The answers of these two calls are not checked;
    // what matters is that twelve seconds of battle then run and the game still answers.
    Run("call GameManager.SetPlayerCharacterNumber");
    Run("call EnemySpawner.StartWave");
    EXPECT_TRUE(Run("wait 12")["ok"].get<bool>());
    EXPECT_TRUE(Run("battle")["ok"].get<bool>());
  }
}

TEST_F(AutomationFixture, WaitRunsFramesOnTheVirtualClock) {
  Run("wait 0.5");
  // The clock steps 1/60 s a frame, so 0.5 s makes 30 frames.
  EXPECT_EQ(host.game().ctx().time.frameCount, 30);
  Run("call SaveAndLoad.TimeScaleStopController");
  // With the time scale at zero, game time stands still. The wait must still come back, so it
  // cannot be measured in game time.
  Run("wait 1");
  EXPECT_EQ(Run("get Time.timeScale")["value"], 0.0);
}

// Each of these once overflowed the stack, ran for hours or wrapped the stand-in
// clock; every one must be a prompt error answer that leaves the game as it was.
TEST_F(AutomationFixture, RefusesCommandsThatWouldNeverReturnOrOverflow) {
  // A million open brackets would exhaust the stack of a parser that recurses at each level. The
  // cases try them closed, unclosed and as a call argument, since each must be stopped by depth
  // before anything else.
  const std::string deep(1'000'000, '[');
  struct Case {
    std::string line;
    const char* error;  // part of the error answer
  };
  const Case cases[] = {
      {"set DataManager.currentGem " + deep + std::string(1'000'000, ']'), "nested"},
      {"set DataManager.currentGem " + deep, "nested"},
      {"call DataManager.Nope " + deep + "]", "nested"},
      {"frames 2147483647", "at most"},
      {"wait 10000000", "at most"},
      {"drag 0 -2 0 -3 2147483647", "at most"},
      {"clock +1e10", "seconds"},
      {"clock wall +9e9", "seconds"},
  };
  // Taken before the refused commands, so that a clock moved in part by one of them shows in the
  // comparison afterwards.
  const Json before = Run("clock");
  for (const Case& c : cases) {
    const Json j = Run(c.line);
    EXPECT_FALSE(j["ok"].get<bool>()) << c.line.substr(0, 40);
    // The default stands in when the answer has no error text, so the check fails with a message
    // instead of throwing. Cutting the line short keeps a million brackets out of the log.
    EXPECT_NE(j.value("error", std::string()).find(c.error), std::string::npos) << c.line.substr(0, 40) << " -> " << j.dump().substr(0, 200);
  }
  EXPECT_EQ(Run("clock")["binary"], before["binary"]) << "a refused move must not move the clock";
  EXPECT_EQ(host.game().ctx().time.frameCount, 0);
  // Steps that are fine one at a time must not add up past what the clock can hold.
  Json last;
  // Only the answer to the fourth step is kept. By then the total would be 8e9 seconds, though
  // each step alone is well below the 9e9 refused above.
  for (int i = 0; i < 4; ++i) last = Run("clock +2e9");
  EXPECT_FALSE(last["ok"].get<bool>()) << last.dump();
  // The game must still run frames after the refusals, with the clock near its limit.
  EXPECT_TRUE(Run("frames 1")["ok"].get<bool>());
  EXPECT_TRUE(Run("set DataManager.currentGem [[1]]")["error"].is_string()) << "a shallow array is an ordinary bad value";
}

TEST(ContentRefusal, BadFilesStopStartUpWithOneLineNamingFileFieldAndIndex) {
  const fs::path src = fs::path(DF_SOURCE_DIR) / "assets";
  struct Case {
    const char* file;
    std::string contents;
    std::string expect;
  };
  std::string items;
  {
    std::ifstream in(src / "content/items.json");
    items.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Every variant below starts from a copy of the valid file and changes one thing, so the error
  // can only come from that change.
  Json good = Json::parse(items);
  Json wrongType = good;
  wrongType["weapons"][3]["abilityAmount"] = true;
  Json typo = good;
  typo["weapons"][9]["abilityAmount"] = "1.5A";  // the parser would read zero
  Json missing = good;
  missing["shields"][7].erase("sprite");
  Json shortList = good;
  // Removing one entry leaves 31 of the 32 expected. The list is then refused as a whole, before
  // its entries are looked at.
  shortList["portions"].erase(shortList["portions"].begin());
  Json negative = good;
  negative["weapons"][4]["abilityAmount"] = -5;
  Json noEffect = good;
  noEffect["weapons"][6]["effectName"] = "ef9";
  Json noSound = good;
  // The number becomes part of a file name, so 21 asks for sound/weapon21.json, and the error
  // names that file.
  noSound["weapons"][7]["sfxNumber"] = 21;
  Json noPicture = good;
  noPicture["shields"][2]["sprite"] = "shield_99";
  std::string upgradesText;
  {
    std::ifstream in(src / "content/upgrades.json");
    upgradesText.assign(std::istreambuf_iterator<char>(in), {});
  }
  Json paying = Json::parse(upgradesText);
  paying["upgradePro"][1]["basicPrice"] = -100;
  Json cheaper = Json::parse(upgradesText);
  cheaper["makingUpgradePro"][0]["increasePriceAmount"] = -2;
  // Scene and prefab files: what used to pass the start and throw on first use, or be ignored.
  auto edited = [&](const char* file, const std::function<void(Json&)>& edit) {
    std::ifstream in(src / file);
    Json j = Json::parse(in);
    edit(j);
    return j.dump();
  };
  const std::string shapeNotList = edited("scene/prefabs/enemy_melee_shape.json", [](Json& j) { j["components"] = "MeleeEnemy"; });
  const std::string shapeBadField = edited("scene/prefabs/enemy_melee_shape.json", [](Json& j) {
    j["children"][0]["components"][0]["radius"] = "wide";
  });
  // The added component becomes the third, which is why the expected message says components[2].
  const std::string fxNoPicture = edited("scene/prefabs/fx_de0.json", [](Json& j) {
    j["components"].push_back({{"type", "SpriteRenderer"}, {"sprite", "fx_nothing"}});
  });
  const std::string hugePool = edited("scene/battle.json", [](Json& j) {
    // Pools are found by object name, not by position. The size is far over the limit of 1000 and
    // must be refused before that many objects are made.
    for (Json& o : j)
      if (o["name"] == "DropsObjectPooler") o["components"][0]["pools"][0]["size"] = 100000000;
  });
  const std::string noDeathEffect = edited("content/enemies.json", [](Json& j) { j["templates"][0]["deathEffect"] = "de7"; });
  // The manager is missing from core.json, yet the error is expected against scene/main.json: the
  // rule is that one of the scene files listed there makes it, so no single file is at fault.
  const std::string noDataManager = edited("scene/core.json", [](Json& j) {
    for (size_t i = 0; i < j.size(); ++i)
      if (j[i]["name"] == "DataManager") j.erase(i);
  });
  const std::string nullReference = edited("scene/battle.json", [](Json& j) { j[0]["components"][0]["playerPos"] = nullptr; });
  // Each row holds the file to replace, its new contents and how the message must begin. 1e400 is
  // well-formed JSON but too large for a double, and it must be reported as bad JSON like a syntax
  // error.
  const Case cases[] = {
      {"content/items.json", "{ not json", "content/items.json: bad JSON"},
      {"content/items.json", wrongType.dump(), "content/items.json: weapons[3].abilityAmount: expected an amount"},
      {"content/items.json", typo.dump(), "content/items.json: weapons[9].abilityAmount: expected an amount"},
      {"content/items.json", missing.dump(), "content/items.json: shields[7].sprite: missing field"},
      {"content/items.json", shortList.dump(), "content/items.json: portions: expected 32 elements, found 31"},
      {"content/settings.json", "", "content/settings.json: bad JSON"},
      {"content/items.json", negative.dump(), "content/items.json: weapons[4].abilityAmount: must not be negative"},
      {"content/items.json", noPicture.dump(), "content/items.json: shields[2].sprite: no picture named \"shield_99\""},
      {"content/items.json", "{\"weapons\": [1e400]}", "content/items.json: bad JSON"},
      {"content/items.json", noEffect.dump(), "content/items.json: weapons[6].effectName: no effect pool has the tag \"ef9\""},
      {"content/items.json", noSound.dump(), "content/items.json: weapons[7].sfxNumber: no sound sound/weapon21.json"},
      {"content/upgrades.json", paying.dump(), "content/upgrades.json: upgradePro[1].basicPrice: must not be negative"},
      {"content/upgrades.json", cheaper.dump(), "content/upgrades.json: makingUpgradePro[0].increasePriceAmount"},
      {"scene/prefabs/enemy_melee_shape.json", shapeNotList, "scene/prefabs/enemy_melee_shape.json: [0](enemy_melee_shape).components: expected an array"},
      {"scene/prefabs/enemy_melee_shape.json", shapeBadField, "scene/prefabs/enemy_melee_shape.json: [0](enemy_melee_shape).children[0](hit).components[0].radius: expected a number"},
      {"scene/prefabs/fx_de0.json", fxNoPicture, "scene/prefabs/fx_de0.json: [0](fx_de0).components[2]: sprite: no picture named \"fx_nothing\""},
      {"scene/battle.json", hugePool, "scene/battle.json: [3](DropsObjectPooler).components[0]: pools[0].size: must be from 0 to 1000"},
      {"content/enemies.json", noDeathEffect, "content/enemies.json: templates[0].deathEffect: no effect pool has the tag \"de7\""},
      {"scene/core.json", noDataManager, "scene/main.json: files: no scene file makes the DataManager"},
      {"scene/battle.json", nullReference, "scene/battle.json: [0](GameManager).components[0].playerPos: null is not a value here"},
  };
  // Each case starts the game twice: first with the broken file, then with that file removed. The
  // assets are copied afresh each time, so no damage carries over to the next case.
  for (const Case& c : cases) {
    const fs::path assets = TempDir("assets");
    fs::copy(src, assets, fs::copy_options::recursive);
    { std::ofstream(assets / c.file) << c.contents; }
    const fs::path data = TempDir("data");
    GameOptions o;
    o.assetsDir = assets.string();
    o.dataDir = data.string();
    o.skipTutorial = true;
    // Building the game has to throw ContentError. Another exception type is not caught here and
    // fails the test, while a start that succeeds is recorded and the loop goes on.
    try {
      Game g(o);
      ADD_FAILURE() << "accepted " << c.expect;
    } catch (const ContentError& e) {
      // rfind with position 0 can match only at the start, so this tests for a prefix. The end of
      // the message may vary; file, field and index may not.
      EXPECT_EQ(std::string(e.what()).rfind(c.expect, 0), 0u) << e.what();
    }
    // Checked right after the refusal: the content must be validated before anything is written to
    // the save directory.
    EXPECT_TRUE(fs::is_empty(data)) << "a refused start must not write saves";
    fs::remove(assets / c.file);
    try {
      Game g(o);
      ADD_FAILURE() << "accepted a missing file";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos) << e.what();
    }
    fs::remove_all(assets);
    fs::remove_all(data);
  }
}

TEST(ContentRefusal, TheProgramSaysItInOneLineAndExitsWithTwo) {
  std::error_code ec;
  // On Linux this link leads to the running test program, and the game is looked for beside it.
  // With the error code overload a failed read gives an empty path instead of an exception, and
  // the test is skipped.
  const fs::path game = fs::read_symlink("/proc/self/exe", ec).parent_path() / "demon-forge";
  if (ec || !fs::exists(game)) GTEST_SKIP() << "the game binary is not built beside the tests";
  // The game finds assets/ above its own folder, so a copy runs on a broken copy of them.
  const fs::path root = TempDir("exit_root");
  fs::create_directories(root / "bin");
  fs::copy_file(game, root / "bin" / "demon-forge");
  fs::copy(fs::path(DF_SOURCE_DIR) / "assets", root / "assets", fs::copy_options::recursive);
  {
    std::ifstream in(root / "assets/content/settings.json");
    // The file is parsed in full before it is opened for writing, which empties it. The unnamed
    // output stream closes at the end of its statement, so the text is on disk before the game
    // starts.
    Json settings = Json::parse(in);
    settings["siblings"][2]["storeUrl"] = 5;
    std::ofstream(root / "assets/content/settings.json") << settings.dump();
  }
  const fs::path data = TempDir("exit_data");
  // Input comes from /dev/null, so a game that started by mistake would meet the end of its input
  // and not wait for commands. Output and errors go to separate files to be checked apart.
  const std::string cmd = (root / "bin" / "demon-forge").string() + " --headless --skip-tutorial --data-dir " + data.string() +
                          " < /dev/null > " + (root / "out").string() + " 2> " + (root / "err").string();
  const int status = std::system(cmd.c_str());
  // The exit code can be read from the status only after a normal exit, so this stops the test
  // otherwise.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::ifstream err(root / "err");
  const std::string all((std::istreambuf_iterator<char>(err)), {});
  // The whole error output is compared, line break included, so an extra log line or a second
  // message would fail.
  EXPECT_EQ(all, "content error: content/settings.json: siblings[2].storeUrl: expected a text\n");
  EXPECT_TRUE(fs::is_empty(data)) << "a refused start must not write saves";
  // Standard output carries the command answers, so a refused start must leave it empty.
  EXPECT_EQ(fs::file_size(root / "out"), 0u);
  fs::remove_all(root);
  fs::remove_all(data);
}

}  // namespace
}  // namespace df
