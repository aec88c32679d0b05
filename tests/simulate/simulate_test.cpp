// simulate_test.cpp — the balance simulator end to end: tools/simulate plays two
// strategies for ten simulated minutes; its CSVs must have their shape and tell
// a history the game allows (the stage only goes down through a death), and the
// run set must have its plot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) out.push_back(std::exchange(cur, {}));
    else cur += c;
  }
  out.push_back(cur);
  return out;
}

const std::vector<std::string> kHeader{"seconds",      "play_seconds", "strategy",     "stage",        "farthest_stage",
                                       "dead",         "log10_gold",   "gold",         "gems",         "demon_level",
                                       "weapon_level", "shield_level", "potion_level", "deaths",       "purchases",
                                       "cleared_stage_deaths"};
enum Col { kSeconds, kPlay, kStrategy, kStage, kFarthest, kDead, kLogGold, kGold, kGems, kDemon, kW, kS, kP, kDeaths, kBought, kClearedDeaths };

TEST(Simulate, TenMinutesOfTwoStrategiesGiveWellFormedHistories) {
  const char* bin = std::getenv("DF_BINARY_DIR");
  if (!bin) bin = DF_TEST_BINARY_DIR;
  const std::string out = ::testing::TempDir() + "df_simulate_" + std::to_string(::getpid());
  std::filesystem::remove_all(out);
  const std::string cmd = std::string("DF_SIMULATE_NO_BUILD=1 DF_BUILD_DIR='") + bin + "' '" DF_SOURCE_DIR
                          "/tools/simulate' --hours 0.1667 --strategies idle,merger --seed 3 --out '" + out +
                          "' 2>'" + out + ".log'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(out + ".log").rdbuf();

  for (const std::string strategy : {"idle", "merger"}) {
    SCOPED_TRACE(strategy);
    std::ifstream csv(out + "/" + strategy + "-seed3.csv");
    ASSERT_TRUE(csv);
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(Fields(line), kHeader);
    std::vector<std::vector<std::string>> rows;
    while (std::getline(csv, line)) rows.push_back(Fields(line));
    ASSERT_GE(rows.size(), 10u);  // a row every 30 s
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto& r = rows[i];
      ASSERT_EQ(r.size(), kHeader.size()) << "row " << i;
      EXPECT_EQ(r[kStrategy], strategy);
      EXPECT_GE(std::stoi(r[kStage]), 1);
      EXPECT_GE(std::stoi(r[kFarthest]), std::stoi(r[kStage]));
      EXPECT_FALSE(r[kGold].empty());
      EXPECT_GE(std::stoi(r[kW]), 0);
      if (i == 0) continue;
      const auto& p = rows[i - 1];
      EXPECT_GE(std::stod(r[kSeconds]), std::stod(p[kSeconds]));
      EXPECT_GE(std::stod(r[kPlay]), std::stod(p[kPlay]));
      EXPECT_GE(std::stoi(r[kFarthest]), std::stoi(p[kFarthest]));
      EXPECT_GE(std::stoi(r[kBought]), std::stoi(p[kBought]));
      EXPECT_GE(std::stoi(r[kDeaths]), std::stoi(p[kDeaths]));
      EXPECT_LE(std::stoi(r[kClearedDeaths]), std::stoi(r[kDeaths]));
      if (std::stoi(r[kStage]) < std::stoi(p[kStage])) {
        EXPECT_GT(std::stoi(r[kDeaths]), std::stoi(p[kDeaths])) << "the stage went down without a death at row " << i;
      }
    }
    EXPECT_GE(std::stod(rows.back()[kSeconds]), 600.0);
    // Ten minutes of the merger's play clear the first stages and buy something.
    if (strategy == std::string("merger")) {
      EXPECT_GE(std::stoi(rows.back()[kFarthest]), 3);
      EXPECT_GT(std::stoi(rows.back()[kBought]), 0);
    } else {  // the idle player is away for part of it: less play than time
      EXPECT_LT(std::stod(rows.back()[kPlay]), std::stod(rows.back()[kSeconds]));
    }
  }
  std::ifstream png(out + "/stage-seed3.png", std::ios::binary);
  char magic[4] = {};
  png.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  std::filesystem::remove_all(out);
  std::filesystem::remove(out + ".log");
}

}  // namespace
