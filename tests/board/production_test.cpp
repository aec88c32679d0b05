// production_test.cpp — production formulas, the real-time timer, the making
// button's three outcomes, high-level items, the rating trigger, rebuilding
// the boards from the counters and raising items to the minimum level.
#include "board_fixture.h"
#include "persistence/save_and_load.h"
#include "shop/upgrade.h"

namespace df::test {
namespace {

// Checks how stock is gathered and spent, from the bare formulas up to whole boards. Stock grows
// with unscaled time or with presses of the making button, and ProduceItem turns one unit into an
// item at the minimum level while the board has room. The upgrade lines feed these limits through
// an increaseAmount and a level, so tests set both directly instead of buying upgrades. At level 0
// a unit takes 15 seconds, the stock holds 3 and a board holds 10, and most numbers below follow
// from that.
class Production : public BoardTest {};

TEST_F(Production, FormulasUseSinglePrecisionAndTruncateTowardZero) {
  struct Case {
    int line;
    float k;
    int level;
    float expect;
  } cases[] = {
      {0, 0.5f, 4, 13.f},    // 15 - 0.5×4
      {1, 0.7f, 3, 5.f},     // 3 + whole(2.1)
      {1, -0.5f, 3, 2.f},    // 3 + whole(-1.5) = 3 - 1: toward zero, not down
      {2, 0.3f, 10, 13.f},   // 10 + whole(3.0000001)
      {3, 0.5f, 3, 1.f},     // whole(1.5)
      {3, 0.5f, 5, 2.f},
      {4, 10.f, 2, 120.f},   // 100 + 10×2
  };
  ShopManager& s = shop();
  // The line number selects both the upgrade whose increaseAmount is replaced and the formula that
  // reads it. The whole-number results are cast to float so that one comparison serves all five
  // formulas.
  for (const Case& c : cases) {
    s.makingUpgradePro[c.line]->increaseAmount = c.k;
    const float got = c.line == 0   ? s.CalculateFinalMakingTime(c.level)
                      : c.line == 1 ? static_cast<float>(s.CalculateFinalMakingMaxNumber(c.level))
                      : c.line == 2 ? static_cast<float>(s.CalculateFinalPossessMaxNumber(c.level))
                      : c.line == 3 ? static_cast<float>(s.CalculateFinalMinimumItemProduceLevel(c.level))
                                    : s.CalculateFinalAutoMakingItemTime(c.level);
    EXPECT_FLOAT_EQ(got, c.expect) << "line " << c.line << " k " << c.k << " level " << c.level;
  }
}

TEST_F(Production, TimeTextsDropWholeHours) {
  // Seconds are cut to whole ones and minutes wrap at 60: 3500 is 58 minutes and 20 seconds, 59.9
  // shows as 0:59, and 3600 is 60 minutes, which wraps to 0:00.
  const std::pair<float, const char*> cases[] = {
      {100.f, "1:40"}, {3599.f, "59:59"}, {3600.f, "0:00"}, {3500.f, "58:20"}, {59.9f, "0:59"}, {0.f, "0:00"}};
  for (auto [t, text] : cases) EXPECT_EQ(ShopManager::TimeText(t), text) << t;
}

TEST_F(Production, StockFillsOnRealTimeEvenWhilePaused) {
  dm().currentMakableNumber = 0;
  shop().currentMakingTimeAmount = 0;
  SaveAndLoad::Instance(ctx())->TimeScaleStopController();
  ASSERT_EQ(ctx().time.timeScale, 0.f);
  // At 15 seconds a unit, 44.8 seconds give two units and 14.8 seconds towards the third; the next
  // 0.3 passes 45 and completes it. The margins on both sides keep frame steps from deciding the
  // result.
  Seconds(44.8f);
  EXPECT_EQ(dm().currentMakableNumber, 2);
  Seconds(0.3f);
  EXPECT_EQ(dm().currentMakableNumber, 3);
  EXPECT_EQ(Run("get ShopManager.currentMakableItemNumberText")["value"]["text"], "3/3");
  // At the maximum the ring is empty and no time gathers.
  Seconds(2.f);
  EXPECT_EQ(shop().currentMakingTimeAmount, 0.f);
  EXPECT_EQ(shop().currentMakableItemTimerImage->fillAmount, 0.f);
}

TEST_F(Production, MakingButtonSpeedsUpRefusesOrProduces) {
  struct Case {
    int stock, onBoard;
    bool produces, message, error;
  } cases[] = {
      {0, 0, false, false, false},   // no stock: speed-up
      {2, 10, false, false, false},  // stock below the maximum, full board: speed-up, no message
      {3, 10, false, true, true},    // full stock, full board: refusal
      {1, 4, true, false, false},
  };
  // The board is judged together with the stock: a full board refuses the press only when the
  // stock is full as well. Below the maximum the press still helps by speeding up the timer, so it
  // gives no error.
  for (const Case& c : cases) {
    SCOPED_TRACE("stock " + std::to_string(c.stock) + " board " + std::to_string(c.onBoard));
    // Each case starts from a fresh boot, since items and counters of the case before would change
    // the outcome.
    Boot("ko");
    for (int i = 0; i < c.onBoard; ++i) Put(0, 0, {-2.f + 0.4f * i, -2.f});
    dm().currentMakableNumber = c.stock;
    shop().currentMakingTimeAmount = 0;
    // Clears any line already on screen and reads off earlier sounds, so that the checks below see
    // only what this press causes.
    options().HideInstruction();
    Sounds();
    shop().ProduceItem(0);
    const auto sounds = Sounds();
    EXPECT_EQ(dm().currentBeMadeItemNumber[0], c.onBoard + (c.produces ? 1 : 0));
    EXPECT_EQ(dm().currentMakableNumber, c.stock - (c.produces ? 1 : 0));
    EXPECT_EQ(Has(sounds, "ProduceSound"), c.produces);
    EXPECT_EQ(Has(sounds, "ErrorSound"), c.error);
    const bool speedUp = !c.produces && !c.error;
    EXPECT_EQ(Has(sounds, "MakingButtonClickSound"), speedUp);
    // A speed-up press adds one second to the timer. It was set to 0 above and no frame runs
    // before this check, so the value is exact.
    EXPECT_FLOAT_EQ(shop().currentMakingTimeAmount, speedUp ? 1.f : 0.f);
    const auto line = Run("instruction");
    EXPECT_EQ(line["shown"], c.message);
    if (c.message) {
      EXPECT_EQ(line["text"], "아이템이 가득찼습니다. 보유 최대 개수를 늘려보세요!");
    }
    ExpectInvariant();
  }
}

TEST_F(Production, RefusalSpeaksTheOtherTextSet) {
  Boot("zh");
  // Ten items fill the board, and a new game starts with its stock full; the refusal needs both.
  for (int i = 0; i < 10; ++i) Put(0, 0, {-2.f + 0.4f * i, -2.f});
  shop().ProduceItem(0);
  EXPECT_EQ(Run("instruction")["text"], "库存满. 请升级 '库存上限'");
}

TEST_F(Production, FifteenPressesWithoutStockMakeOneUnit) {
  dm().currentMakableNumber = 0;
  shop().currentMakingTimeAmount = 0;
  // Each press is worth one second of the 15 a unit takes, so 14 presses fall one short. The
  // fifteenth completes the unit and returns the timer to 0, but makes no item.
  for (int i = 0; i < 14; ++i) shop().ProduceItem(0);
  EXPECT_EQ(dm().currentMakableNumber, 0);
  shop().ProduceItem(0);
  EXPECT_EQ(dm().currentMakableNumber, 1);
  EXPECT_EQ(shop().currentMakingTimeAmount, 0.f);
  EXPECT_EQ(dm().currentBeMadeItemNumber[0], 0);
}

TEST_F(Production, ItemGlidesOntoTheBoardAtTheMinimumLevel) {
  shop().makingUpgradePro[3]->increaseAmount = 1.f;
  // The minimum level is the whole part of 1 × 33, so the item is made at level 33. Its badge
  // shows 33 - 31 = 2, while the picture stays at the last one, weapon_31.
  dm().makingUpgradeLevel[3] = 33;
  shop().ProduceItem(0);
  ASSERT_EQ(Board(0).size(), 1u);
  Items* it = Board(0)[0];
  EXPECT_EQ(it->itemLevel, 33);
  EXPECT_EQ(it->image()->sprite, "weapon_31");
  EXPECT_TRUE(it->levelBadge()->gameObject().activeSelf());
  EXPECT_EQ(it->levelBadge()->text, "LV.2");
  EXPECT_EQ((*dm().LevelCounters(0))[33], 1);
  EXPECT_EQ(dm().currentEquippedItemNumber[0], 0);  // producing never equips
  // The item needs time to glide in, so its place is checked only afterwards. The lower bound is
  // one unit above minY, tighter than the limit for dragging.
  Seconds(1.2f);
  const Vec2 p = it->gameObject().position();
  EXPECT_GE(p.x, shop().minX);
  EXPECT_LE(p.x, shop().maxX);
  EXPECT_GE(p.y, shop().minY + 1.f);
  EXPECT_LE(p.y, shop().maxY);
  ExpectInvariant();
}

TEST_F(Production, HundredAndFirstItemOpensTheRatingRequestOnce) {
  dm().totalMakingItemCount = 99;
  // More than the usual maximum of 3, so that neither press can run out of stock and turn into a
  // speed-up.
  dm().currentMakableNumber = 50;
  shop().ProduceItem(1);
  EXPECT_FALSE(dm().reviewPanelOpen);  // 100 made: not yet above 100
  shop().ProduceItem(1);
  EXPECT_TRUE(dm().reviewPanelOpen);
  EXPECT_EQ(dm().totalMakingItemCount, 101);
  EXPECT_EQ(dm().produceItemCountForAds, 2);
}

TEST_F(Production, BoardsAreRebuiltFromTheCountersAlone) {
  auto& w = *dm().LevelCounters(0);
  auto& s = *dm().LevelCounters(1);
  auto& p = *dm().LevelCounters(2);
  w[0] = 2;
  w[33] = 1;
  s[5] = 1;
  p[kItemLevelSlots - 1] = 1;
  // The totals are written by hand and must agree with the level counters set above: 2 + 1 on the
  // first board and one item on each of the others.
  dm().currentBeMadeItemNumber = {3, 1, 1};
  Run("reload-scene");
  Frames(2);
  EXPECT_EQ(Levels(0), (std::vector<int>{0, 0, 33}));
  EXPECT_EQ(Levels(1), (std::vector<int>{5}));
  EXPECT_EQ(Levels(2), (std::vector<int>{kItemLevelSlots - 1}));
  for (int c = 0; c < 3; ++c)
    for (Items* it : Board(c)) {
      const Vec2 at = it->gameObject().position();
      EXPECT_TRUE(at.x >= shop().minX && at.x <= shop().maxX && at.y >= shop().minY + 1 && at.y <= shop().maxY)
          << at.x << "," << at.y;
      if (it->itemLevel == 33) {
        EXPECT_EQ(it->levelBadge()->text, "LV.2");
      }
    }
  EXPECT_EQ(Run("get ShopManager.currentBeMadeItemNumberText[0]")["value"]["text"], "3/10");
  ExpectInvariant();
}

TEST_F(Production, RaisingTheMinimumLiftsLowItemsOnEveryBoard) {
  Put(0, 0, {-1, -2});
  Put(0, 1, {0, -2});
  Put(0, 5, {1, -2});
  Put(2, 0, {1, -3});  // a hidden board's item too
  shop().makingUpgradePro[3]->increaseAmount = 1.f;
  dm().makingUpgradeLevel[3] = 2;
  // Writing the upgrade fields directly does not raise anything by itself, so the check is called
  // by hand. The minimum is now 1 × 2 = 2: levels 0 and 1 become 2, level 5 stays, and the two
  // items now equal are not merged.
  shop().CheckMinimumItemLevelIsHigherThanProducingItems();
  EXPECT_EQ(Levels(0), (std::vector<int>{2, 2, 5}));
  EXPECT_EQ(Levels(2), (std::vector<int>{2}));
  EXPECT_EQ(dm().currentEquippedItemNumber[0], 0);
  EXPECT_EQ(Board(0)[0]->image()->sprite, "weapon_02");
  // The shown board stays shown, the others hidden.
  EXPECT_TRUE(shop().makingPanels[0]->activeSelf());
  EXPECT_FALSE(shop().makingPanels[2]->activeSelf());
  ExpectInvariant();
}

}  // namespace
}  // namespace df::test
