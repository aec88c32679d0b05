// board_scenario_test.cpp — one play through the headless commands only:
// production, a hand merge that equips and opens the item panel, the end of
// the tutorial, auto-merge at work, its recharge and the gem offer.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "automation/automation.h"
#include "support/headless_host.h"

namespace df {
namespace {

class BoardScenario : public testing::HeadlessHostTest {
 protected:
  static std::map<std::string, std::string> Texts(const Json& panel) {
    std::map<std::string, std::string> m;
    for (const auto& t : panel["texts"]) m[t["name"]] = t["text"];
    return m;
  }
  static std::vector<std::string> Names(const Json& sounds) { return sounds["sounds"]; }
  static bool Has(const std::vector<std::string>& v, const char* s) { return std::find(v.begin(), v.end(), s) != v.end(); }
};

TEST_F(BoardScenario, ProduceMergeEquipAutoMergeAndRecharge) {
  Ok("sounds");
  // Production: the first run starts with a full stock of three.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(Ok("produce")["counts"][0], i);
  EXPECT_EQ(Ok("produce")["stock"], 0);  // a fourth press only speeds the timer up
  EXPECT_TRUE(Has(Names(Ok("sounds")), "MakingButtonClickSound"));
  Ok("wait 1.5");
  Json items = Ok("items 0")["items"];
  ASSERT_EQ(items.size(), 3u);
  for (const auto& it : items) EXPECT_EQ(it["level"], 0);

  // A hand merge equips the new best weapon and presents it.
  const Json merged = Ok("merge-pair 0 0");
  EXPECT_TRUE(merged["merged"]);
  EXPECT_EQ(merged["counts"][0], 2);
  EXPECT_EQ(Ok("get DataManager.currentEquippedItemNumber[0]")["value"], 1);
  Json panel = Ok("panel ItemInfoPanel");
  EXPECT_TRUE(panel["shown"]);
  EXPECT_EQ(Texts(panel)["InfoTitleText"], "새로운 아이템");
  EXPECT_EQ(Texts(panel)["InfoConfirmButtonText"], "확인");
  const auto sounds = Names(Ok("sounds"));
  EXPECT_TRUE(Has(sounds, "MergeSound"));
  EXPECT_TRUE(Has(sounds, "GetNewItemSound"));
  Ok("press ItemInfoConfirmButton");
  EXPECT_FALSE(Ok("panel ItemInfoPanel")["shown"]);

  // After the tutorial the auto-merge button shows and merges the board by itself.
  Ok("set DataManager.tutorialOrder 11");
  Ok("call ShopManager.SetAutoMergeButton");
  Ok("set DataManager.currentMakableNumber 3");
  Ok("produce");
  Ok("produce");
  Ok("wait 1.5");
  const Json started = Ok("automerge");
  EXPECT_TRUE(started["pressed"]);
  EXPECT_EQ(started["autoMergeTimer"], 100);
  EXPECT_EQ(Ok("get ShopManager.autoMergeTimeText")["value"]["text"], "1:40");
  Ok("wait 5");
  items = Ok("items 0")["items"];
  std::vector<int> levels;
  for (const auto& it : items) levels.push_back(it["level"]);
  std::sort(levels.begin(), levels.end());
  EXPECT_EQ(levels, (std::vector<int>{0, 2}));  // 0,0,0,1 → 0,1,1 → 0,2
  EXPECT_TRUE(Has(Names(Ok("sounds")), "ActivateSound"));
  // The level-2 weapon was presented; a player closes its panel before reaching the buttons under it.
  EXPECT_TRUE(Ok("panel ItemInfoPanel")["shown"]);
  EXPECT_TRUE(Ok("press ItemInfoConfirmButton")["pressed"]);

  // The run ends, the recharge shows, and the offer trades gems for it.
  Ok("wait 96");
  EXPECT_EQ(Ok("get ShopManager.autoMergeTimeText")["value"]["text"].get<std::string>().substr(0, 3), "58:");
  EXPECT_TRUE(Ok("get ShopManager.autoMergeCoolTimeLeftOnly")["value"]);
  const Json offer = Ok("automerge");
  EXPECT_TRUE(offer["pressed"]);
  panel = Ok("panel AutoMergeReloadPanel");
  EXPECT_TRUE(panel["shown"]);
  EXPECT_EQ(Texts(panel)["AutoMergeReloadTitleText"], "자동 제작!");
  EXPECT_EQ(Texts(panel)["AutoMergeReloadContentText"], "자동 제작을 즉시 활성화 하시겠습니까?");
  EXPECT_EQ(Texts(panel)["AutoMergeReloadYesText"], "x5");
  EXPECT_EQ(Texts(panel)["AutoMergeReloadNoText"], "아니오");
  EXPECT_EQ(Ok("get Time.timeScale")["value"], 0);
  const int gems = Ok("get DataManager.currentGem")["value"];
  Ok("press AutoMergeReloadYesButton");
  EXPECT_EQ(Ok("get DataManager.currentGem")["value"], gems - 5);
  EXPECT_EQ(Ok("get DataManager.currentAutoMergeCoolTime")["value"], 0);
  EXPECT_FALSE(Ok("panel AutoMergeReloadPanel")["shown"]);
  EXPECT_EQ(Ok("get Time.timeScale")["value"], 1);
  EXPECT_TRUE(Has(Names(Ok("sounds")), "BuySound"));
  Ok("wait 1");
  EXPECT_FALSE(Ok("get ShopManager.autoMergeTimeText")["value"]["active"]);
  EXPECT_TRUE(Ok("automerge")["pressed"]);
  EXPECT_EQ(Ok("get DataManager.autoMergeTimer")["value"], 100);
}

TEST_F(BoardScenario, BadInputGetsErrorAnswers) {
  for (const char* line : {"category 3", "merge-pair 0 0", "merge-pair 1 0", "items 9", "side sideways", "panel Nope",
                           "call ShopManager.ProduceItem 7", "call ShopManager.ChangeItemCategory -1"}) {
    const Json j = Json::parse(automation_.Execute(*host_, line));
    // Either refused with an error answer or ignored by the game; never a crash, never a board change.
    if (j.value("ok", false)) {
      EXPECT_EQ(Ok("get DataManager.currentBeMadeItemNumber")["value"], (Json{0, 0, 0})) << line;
    }
  }
  EXPECT_EQ(Ok("get ShopManager.itemCategory")["value"], 0);
}

}  // namespace
}  // namespace df
