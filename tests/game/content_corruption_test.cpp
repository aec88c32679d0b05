// content_corruption_test.cpp — damaged content and scene files, made at
// random and on purpose, must each be refused with one ContentError or load
// into a game that plays; never another exception, an abort or a hang.
//
// Seeded (DF_CORRUPTION_SEED overrides the seed), so a failure names the
// case that reproduces it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "automation/automation.h"
#include "engine/content_error.h"

namespace df {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string PointerToken(const std::string& key) {
  std::string out;
  for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return out;
}

// Every place in a document (containers too), as JSON pointers.
void Places(const Json& j, const std::string& at, std::vector<std::string>& out) {
  out.push_back(at);
  if (j.is_object())
    for (auto it = j.begin(); it != j.end(); ++it) Places(it.value(), at + "/" + PointerToken(it.key()), out);
  else if (j.is_array())
    for (size_t i = 0; i < j.size(); ++i) Places(j[i], at + "/" + std::to_string(i), out);
}

// The values that broke loaders before: wrong kinds, nothing, the integer
// limits and past them, huge counts, negative and non-finite-sized numbers.
Json Hostile(std::mt19937& rng) {
  static const Json kValues[] = {
      nullptr, true, false, 0, -1, 1, 2147483647, 2147483648ll, 4294967297ll, -2147483648ll, 100000000,
      1e300, -1e300, 0.5, -0.5, 1.5, "", "x", "-1 A", "1.5A", "#zz", Json::array(), Json::object(),
      Json::array({nullptr}), Json::array({1, 2}), Json::object({{"type", "Nope"}}), std::string(5000, 'a')};
  return kValues[std::uniform_int_distribution<size_t>(0, std::size(kValues) - 1)(rng)];
}

struct Mutation {
  std::string text;  // the damaged file
  std::string what;  // how, for the failure message
};

Mutation Targeted(const std::string& original, std::mt19937& rng) {
  Json doc = Json::parse(original);
  std::vector<std::string> places;
  Places(doc, "", places);
  const std::string at = places[std::uniform_int_distribution<size_t>(0, places.size() - 1)(rng)];
  const Json::json_pointer ptr(at);
  const int kind = std::uniform_int_distribution<int>(0, 3)(rng);
  std::string what;
  if (kind == 0 && !at.empty()) {
    what = "removed " + at;
    const Json::json_pointer parent = ptr.parent_pointer();
    Json& p = doc[parent];
    if (p.is_object()) p.erase(ptr.back());
    else p.erase(static_cast<size_t>(std::stoul(ptr.back())));
  } else if (kind == 1 && doc[ptr].is_array() && !doc[ptr].empty()) {
    what = "grew " + at;
    Json& a = doc[ptr];
    for (int i = 0; i < 40; ++i) a.push_back(a[0]);
  } else {
    const Json v = Hostile(rng);
    what = "set " + at + " to " + v.dump().substr(0, 40);
    doc[ptr] = v;
  }
  return {doc.dump(), what};
}

Mutation Random(const std::string& original, std::mt19937& rng) {
  std::string s = original;
  auto pos = [&] { return std::uniform_int_distribution<size_t>(0, s.size() - 1)(rng); };
  const int kind = std::uniform_int_distribution<int>(0, 3)(rng);
  const size_t p = pos();
  switch (kind) {
    case 0:
      s[p] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
      return {s, "byte " + std::to_string(p) + " changed"};
    case 1:
      s.resize(p);
      return {s, "cut at " + std::to_string(p)};
    case 2: {
      const size_t n = std::min<size_t>(s.size() - p, std::uniform_int_distribution<size_t>(1, 64)(rng));
      s.erase(p, n);
      return {s, std::to_string(n) + " bytes gone at " + std::to_string(p)};
    }
    default: {
      // A digit run made longer turns a count or a size into a huge one.
      for (size_t i = p; i < s.size(); ++i)
        if (s[i] >= '1' && s[i] <= '9') {
          s.insert(i, "9999999");
          return {s, "digits grown at " + std::to_string(i)};
        }
      s.insert(p, "\xff\xfe");
      return {s, "junk bytes at " + std::to_string(p)};
    }
  }
}

TEST(ContentCorruption, EveryDamagedFileIsRefusedCleanlyOrPlays) {
  const char* seedText = std::getenv("DF_CORRUPTION_SEED");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20261224u;
  const fs::path src = fs::path(DF_SOURCE_DIR) / "assets";
  const fs::path root = fs::temp_directory_path() / ("df_corruption_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  fs::copy(src, root / "assets", fs::copy_options::recursive);
  std::vector<std::string> files;
  for (const char* dir : {"content", "scene"})
    for (const auto& e : fs::directory_iterator(src / dir))
      if (e.path().extension() == ".json") files.push_back(std::string(dir) + "/" + e.path().filename().string());
  files.push_back("scene/prefabs/enemy_melee_shape.json");
  files.push_back("scene/prefabs/enemy_player_shape.json");
  std::sort(files.begin(), files.end());

  std::mt19937 rng(seed);
  int refused = 0, played = 0;
  for (const std::string& file : files) {
    const std::string original = ReadAll(src / file);
    for (int n = 0; n < 14; ++n) {
      const Mutation m = n < 4 ? Random(original, rng) : Targeted(original, rng);
      const std::string label = file + ": " + m.what + " (seed " + std::to_string(seed) + ")";
      // Should a case bring the process down, the last line names it.
      std::fprintf(stderr, "case %s\n", label.c_str());
      { std::ofstream(root / "assets" / file, std::ios::binary) << m.text; }
      const fs::path data = root / "data";
      fs::remove_all(data);
      GameOptions o;
      o.assetsDir = (root / "assets").string();
      o.dataDir = data.string();
      o.skipTutorial = true;
      o.seed = 1;
      try {
        GameHost host(o);
        // A few seconds of play: spawns, drops and effects use the templates.
        RunFrames(host.game(), 300);
        ++played;
      } catch (const ContentError& e) {
        const std::string line = e.what();
        EXPECT_EQ(line.find('\n'), std::string::npos) << label << ": " << line;
        EXPECT_TRUE(!fs::exists(data) || fs::is_empty(data)) << label << ": a refused start wrote saves";
        ++refused;
      } catch (const std::exception& e) {
        ADD_FAILURE() << label << ": not a content error: " << e.what();
      }
    }
    { std::ofstream(root / "assets" / file, std::ios::binary) << original; }
  }
  // Both outcomes occur: the mutations reach past the parser.
  EXPECT_GT(refused, 0);
  EXPECT_GT(played, 0);
  std::printf("%d refused, %d played\n", refused, played);
  fs::remove_all(root);
}

}  // namespace
}  // namespace df
