// story_content_test.cpp — a scene whose stories lack the pictures they are
// told with is refused at start with one line, before any save is touched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <fstream>

#include "automation/automation.h"
#include "engine/content_error.h"

namespace df {
namespace {

namespace fs = std::filesystem;

TEST(StoryContent, TooFewOrUnknownPicturesAreRefused) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const fs::path root = fs::path(::testing::TempDir()) / ("df_story_content_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  // The cases overwrite battle.json, so they work on a copy and leave the source assets alone.
  fs::copy(fs::path(DF_SOURCE_DIR) / "assets", root / "assets", fs::copy_options::recursive);
  const fs::path battle = root / "assets/scene/battle.json";
  // Kept in memory because the file is overwritten per case; each case starts from this scene and
  // differs from it in one field.
  const Json shipped = Json::parse(std::ifstream(battle));

  struct Case {
    const char* field;
    Json pictures;
    const char* expect;  // the end of the one line
  };
  const Case cases[] = {
      {"openingCartoonSprites", Json::array(),
       "openingCartoonSprites: the story needs at least 1 picture, it has 0"},
      {"endingCartoonSprites", Json::array({"story_0", "story_1", "story_2"}),
       "endingCartoonSprites: the story needs at least 4 pictures, it has 3"},
      {"openingCartoonSprites", Json::array({"story_0", "story_9"}),
       "openingCartoonSprites[1]: no picture named \"story_9\""},
  };
  for (const Case& c : cases) {
    Json scene = shipped;
    // Shows that the edit reached a GameManager; otherwise the unchanged scene would be tested.
    bool found = false;
    for (Json& object : scene)
      if (object.contains("components"))
        for (Json& component : object["components"])
        if (component["type"] == "GameManager") component[c.field] = c.pictures, found = true;
    ASSERT_TRUE(found) << "no GameManager in battle.json";
    // The temporary stream is closed at the end of this statement, so the whole scene is on disk
    // before the host reads it.
    std::ofstream(battle) << scene.dump();
    GameOptions o;
    o.dataDir = (root / "data").string();
    o.assetsDir = (root / "assets").string();
    o.skipTutorial = true;
    try {
      // The refusal comes from the constructor; getting past it means the bad scene was accepted.
      GameHost host(o);
      ADD_FAILURE() << "accepted: " << c.expect;
    } catch (const ContentError& e) {
      const std::string line = e.what();
      EXPECT_NE(line.find("scene/battle.json"), std::string::npos) << line;
      // Only the end is compared, which leaves the wording before it free apart from the file
      // name.
      EXPECT_TRUE(line.size() >= std::strlen(c.expect) && line.ends_with(c.expect)) << line;
      EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    EXPECT_FALSE(fs::exists(root / "data/prefs.db")) << "nothing is saved by a refused start";
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace df
