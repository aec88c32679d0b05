// scene_files_test.cpp — the scene files, pictures, prefabs and sounds are
// read beside the rest of the start, yet the faults of a start still come in
// the order of the boot: a content file before any scene file, a scene file
// that fails to build before a later one that fails to read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "automation/automation.h"
#include "engine/content_error.h"

namespace df {
namespace {

namespace fs = std::filesystem;

TEST(SceneFiles, FaultsComeInTheOrderOfTheBoot) {
  const fs::path src = fs::path(DF_SOURCE_DIR) / "assets";
  const fs::path root = fs::temp_directory_path() / ("df_scene_files_" + std::to_string(::getpid()));
  struct Case {
    std::vector<std::pair<std::string, std::string>> damage;  // file, text
    std::string blamed;                                       // the file the error names
  };
  const std::string unreadable = "[{\"name\": ";
  const std::string unknownComponent = R"([{"name": "X", "components": [{"type": "NoSuchComponent"}]}])";
  const Case cases[] = {
      {{{"scene/ui.json", unreadable}}, "scene/ui.json"},
      {{{"scene/core.json", unknownComponent}, {"scene/ui.json", unreadable}}, "scene/core.json"},
      {{{"scene/ui.json", unreadable}, {"content/items.json", "{"}}, "content/items.json"},
      {{{"scene/main.json", R"({"files": ["scene/core.json", 5]})"}}, "scene/main.json"},
      {{{"scene/main.json", R"({"files": ["scene/nowhere.json"]})"}}, "scene/nowhere.json"},
      {{{"scene/main.json", R"({"files": ["scene/core.json", 5]})"}, {"scene/core.json", unreadable}}, "scene/core.json"},
      // The pictures, prefabs and sounds are read beside the rest too, and
      // still blamed in the order they are loaded: content, art, prefabs,
      // sounds, then the scene files.
      {{{"sound/activate.json", "{"}, {"art/items/potion_01.json", "{"}}, "art/items/potion_01.json"},
      {{{"art/items/potion_02.json", "{"}, {"content/items.json", "{"}}, "content/items.json"},
      {{{"scene/prefabs/d0.json", "{"}, {"art/items/potion_02.json", "{"}}, "art/items/potion_02.json"},
      {{{"sound/activate.json", "{"}, {"scene/prefabs/d0.json", "{"}}, "scene/prefabs/d0.json"},
      {{{"scene/ui.json", unreadable}, {"sound/big_lightning.json", "{"}, {"sound/activate.json", "[]"}}, "sound/activate.json"},
  };
  for (const Case& c : cases) {
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(src, root / "assets", fs::copy_options::recursive);
    for (const auto& [file, text] : c.damage) std::ofstream(root / "assets" / file, std::ios::binary) << text;
    GameOptions o;
    o.assetsDir = (root / "assets").string();
    o.dataDir = (root / "data").string();
    o.seed = 1;
    try {
      GameHost host(o);
      ADD_FAILURE() << "started with " << c.damage.front().first << " damaged";
    } catch (const ContentError& e) {
      // Pictures are named by their whole path, the rest from the assets folder.
      const std::string what = e.what(), whole = (root / "assets" / c.blamed).generic_string();
      EXPECT_TRUE(what.starts_with(c.blamed + ":") || what.starts_with(whole + ":")) << c.blamed << " / " << what;
    }
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace df
