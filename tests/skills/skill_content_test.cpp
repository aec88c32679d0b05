// The skill list as content: what the game refuses to start with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/content_error.h"
#include "game/game.h"
#include "shop/shop_content.h"

namespace df {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

Json ShippedSkills() {
  // The file is read anew at each call, so a caller can damage its copy without affecting the next
  // one. If the file cannot be opened, the parse throws and the test fails.
  std::ifstream in(fs::path(DF_SOURCE_DIR) / "assets/content/skills.json");
  return Json::parse(in);
}

TEST(SkillContent, TheShippedListLoadsElevenSkillsBySkillNumber) {
  ShopContent c;
  LoadShopContent(c, std::string(DF_SOURCE_DIR) + "/assets");
  ASSERT_EQ(c.skills.size(), 11u);
  // The position in the list is the skill number, which is why the checks below can pick the heal
  // as 5 and the cooldown decrease as 10.
  for (size_t s = 0; s < c.skills.size(); ++s) {
    EXPECT_FALSE(c.skills[s].korTitle.empty()) << s;
    EXPECT_FALSE(c.skills[s].engTitle.empty()) << s;
    EXPECT_EQ(c.skills[s].currentPrice, c.skills[s].basicPrice) << s;
  }
  // The heal never restores more than the whole health, and the cooldown
  // decrease never removes a whole cooldown, even at the last level.
  EXPECT_LE(SkillAmount(c.skills[5], 5, c.skills[5].maxLevel), 1.f);
  EXPECT_LT(SkillAmount(c.skills[10], 10, c.skills[10].maxLevel), 1.f);
}

TEST(SkillContent, ABadSkillIsRefusedNamingFileFieldAndIndex) {
  struct Case {
    // A plain function pointer is enough because none of the edits captures anything.
    void (*edit)(Json&);
    const char* expect;
  };
  // Each case makes one change to a list that otherwise loads, so the refusal can only come from
  // that change. The negative price is tried both as a number and as text with a unit.
  const Case cases[] = {
      {[](Json& j) { j["skills"].erase(j["skills"].begin()); },
       "content/skills.json: skills: expected 11 elements, found 10"},
      {[](Json& j) { j["skills"].push_back(j["skills"][0]); },
       "content/skills.json: skills: expected 11 elements, found 12"},
      {[](Json& j) { j["skills"][4]["maxLevel"] = 0; }, "content/skills.json: skills[4].maxLevel: must be at least 1"},
      {[](Json& j) { j["skills"][7]["basicPrice"] = -5; },
       "content/skills.json: skills[7].basicPrice: must not be negative"},
      {[](Json& j) { j["skills"][2]["basicPrice"] = "-3 B"; },
       "content/skills.json: skills[2].basicPrice: must not be negative"},
      {[](Json& j) { j["skills"][9]["coolTime"] = 0; }, "content/skills.json: skills[9].coolTime: must be above 0"},
      {[](Json& j) { j["skills"][1]["coolTime"] = -4.5; }, "content/skills.json: skills[1].coolTime: must be above 0"},
      {[](Json& j) { j["skills"][3].erase("korTitle"); }, "content/skills.json: skills[3].korTitle: missing field"},
  };
  const fs::path assets = fs::path(::testing::TempDir()) / "df_skill_content";
  fs::remove_all(assets);
  fs::create_directories(assets / "content");
  // The loader also reads the upgrades, so a valid copy has to be there or every case would fail
  // for the wrong reason.
  fs::copy_file(fs::path(DF_SOURCE_DIR) / "assets/content/upgrades.json", assets / "content/upgrades.json");
  for (const Case& c : cases) {
    Json j = ShippedSkills();
    c.edit(j);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the loader opens it.
    std::ofstream(assets / "content/skills.json") << j.dump();
    ShopContent out;
    try {
      LoadShopContent(out, assets.string());
      ADD_FAILURE() << "accepted: " << c.expect;
    } catch (const ContentError& e) {
      // rfind from position 0 finds the text only at the very start, so the message must begin
      // with the file, field and index but may go on after them.
      EXPECT_EQ(std::string(e.what()).rfind(c.expect, 0), 0u) << e.what();
    }
  }
  fs::remove_all(assets);
}

TEST(SkillContent, ASkillWhoseIconIsNoPictureStopsTheStartBeforeAnySave) {
  const fs::path root = fs::path(::testing::TempDir()) / "df_skill_icon";
  fs::remove_all(root);
  fs::create_directories(root);
  // A whole game is started here, so the complete assets are copied and only the skill list is
  // replaced.
  fs::copy(fs::path(DF_SOURCE_DIR) / "assets", root / "assets", fs::copy_options::recursive);
  Json j = ShippedSkills();
  j["skills"][6]["sprite"] = "skill_99";
  std::ofstream(root / "assets/content/skills.json") << j.dump();
  GameOptions o;
  o.assetsDir = (root / "assets").string();
  // The data folder lies inside the test's own root and is not created here, so anything found in
  // it later was written by the game.
  o.dataDir = (root / "data").string();
  o.skipTutorial = true;
  try {
    Game g(o);
    ADD_FAILURE() << "accepted a skill without its icon";
  } catch (const ContentError& e) {
    EXPECT_STREQ(e.what(), "content/skills.json: skills[6].sprite: no picture named \"skill_99\"");
  }
  // Both outcomes are accepted, a folder never made or one left empty; what matters is that no
  // save was written before the refusal.
  EXPECT_TRUE(!fs::exists(root / "data") || fs::is_empty(root / "data"));
  fs::remove_all(root);
}

}  // namespace
}  // namespace df
