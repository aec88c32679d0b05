// upgrade_content_test.cpp — the upgrade lines as shipped load and stay
// playable at their last levels; nonsense in the file is refused in one line
// naming the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/content_error.h"
#include "shop/shop_content.h"
#include "shop/shop_manager.h"

namespace df {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Parses the shipped file afresh on each call, so an edit made for one case never carries over to
// the next.
Json Shipped() {
  std::ifstream in(fs::path(DF_SOURCE_DIR) / "assets/content/upgrades.json");
  return Json::parse(in);
}

// Works out the shipped numbers at each line's last level, straight from the loaded content and
// without starting a host.
TEST(UpgradeContent, ShippedLinesStayPlayableAtTheirLastLevels) {
  ShopContent c;
  LoadShopContent(c, std::string(DF_SOURCE_DIR) + "/assets");
  ASSERT_EQ(c.makingUpgrades.size(), 5u);
  ASSERT_EQ(c.characterUpgrades.size(), 7u);
  const ShopManager defaults;
  const Upgrade& time = c.makingUpgrades[0];
  EXPECT_GT(defaults.basicMakingTime - time.increaseAmount * static_cast<float>(time.maxLevel), 0.f);
  const Upgrade& taken = c.characterUpgrades[4];
  // This line takes its amount off a whole of 1 per level: 0.01 over 60 levels leaves 0.4, while
  // 100 such levels would leave nothing.
  EXPECT_GT(1.f - taken.increaseAmount * static_cast<float>(taken.maxLevel), 0.f);
  for (const auto* list : {&c.makingUpgrades, &c.characterUpgrades})
    for (const Upgrade& u : *list) {
      SCOPED_TRACE(u.korTitle);
      EXPECT_FALSE(u.korTitle.empty() || u.engTitle.empty() || u.korExplanation.empty() || u.engExplanation.empty());
      // A purchase is priced at the level held before it, so the last one is priced at maxLevel -
      // 1; a line with a single level asks its basic price.
      const Money last = u.exponential
                             ? ShopManager::CalculateUpgradePriceByExponentialFunc(u.basicPrice, u.increasePriceAmount,
                                                                                  u.maxLevel - 1)
                             : ShopManager::CalculateUpgradePriceByIncrementFunc(u.basicPrice, u.increasePriceAmount,
                                                                                u.maxLevel - 1);
      // Checked on its own because an infinite price could still pass the comparison below.
      EXPECT_TRUE(std::isfinite(last.value));
      EXPECT_GE(last, u.basicPrice);  // prices never fall with the level
    }
}

TEST(UpgradeContent, NonsenseIsRefusedNamingTheField) {
  struct Case {
    const char* what;
    // Receives a private copy of the shipped document and spoils it in place.
    std::function<void(Json&)> edit;
    // Matched as the text right after the file name; entries that stop at the field path leave the
    // rest of the wording free.
    const char* expect;
  } cases[] = {
      {"max level 0", [](Json& j) { j["upgradePro"][2]["maxLevel"] = 0; }, "upgradePro[2].maxLevel: must be at least 1"},
      {"negative price", [](Json& j) { j["makingUpgradePro"][1]["basicPrice"] = "-5"; },
       "makingUpgradePro[1].basicPrice: must not be negative"},
      {"falling exponential price", [](Json& j) { j["upgradePro"][0]["increasePriceAmount"] = 0.9; },
       "upgradePro[0].increasePriceAmount"},
      {"negative increment", [](Json& j) { j["makingUpgradePro"][4]["increasePriceAmount"] = -1; },
       "makingUpgradePro[4].increasePriceAmount: must not be negative"},
      {"negative effect", [](Json& j) { j["upgradePro"][5]["increaseAmount"] = -0.1; },
       "upgradePro[5].increaseAmount: must not be negative"},
      {"damage taken to nothing", [](Json& j) { j["upgradePro"][4]["maxLevel"] = 100; }, "upgradePro[4].maxLevel"},
      {"no icon", [](Json& j) { j["makingUpgradePro"][0]["sprite"] = ""; }, "makingUpgradePro[0].sprite"},
      {"six lines", [](Json& j) { j["upgradePro"].erase(6); }, "upgradePro"},
  };
  // The process id keeps test processes running side by side out of each other's files.
  const fs::path dir = fs::path(::testing::TempDir()) / ("upgrade_content_" + std::to_string(::getpid()));
  fs::create_directories(dir / "content");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json j = Shipped();
    // Fixes the step at 0.01 so that the case's 100 levels add up to the whole of 1, whatever
    // amount is shipped. Wrapping the literal in std::string compares the text, not two pointers.
    if (c.what == std::string("damage taken to nothing")) j["upgradePro"][4]["increaseAmount"] = 0.01;
    c.edit(j);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded; it also replaces the previous case's file.
    std::ofstream(dir / "content/upgrades.json") << j.dump();
    ShopContent out;
    try {
      LoadShopContent(out, dir.string());
      // Reached only if nothing was thrown; the failure is recorded and the remaining cases still
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find(std::string("content/upgrades.json: ") + c.expect), std::string::npos) << msg;
      EXPECT_EQ(msg.find('\n'), std::string::npos) << "one line";
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace df
