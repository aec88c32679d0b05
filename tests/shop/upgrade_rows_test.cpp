// upgrade_rows_test.cpp — the rows of the upgrade side (explanations in both
// text sets, "MAX"), both purchases with their refusals, the production
// lines' effects on the board and the category buttons' tutorial guards.
#include "board/board_fixture.h"
#include "battle/game_manager.h"

namespace df::test {
namespace {

// Tests edit the shop's own lines, set levels and currency directly in the data manager, then call
// a Set...Property method or a purchase and read the row's widgets. Setting a level alone is not
// enough: the rows are redrawn by those calls.
class UpgradeRows : public BoardTest {
 protected:
  // A line with round numbers, so the expected texts read plainly.
  Upgrade& Line(bool making, int i, float increase, int maxLevel) {
    // The reference is to the line the shop itself holds, so changes made through it are what the
    // next redraw or purchase reads.
    Upgrade& a = making ? *shop().makingUpgradePro[i] : *shop().upgradePro[i];
    a.increaseAmount = increase;
    a.maxLevel = maxLevel;
    a.korExplanation = "설명";
    a.engExplanation = "说明";
    return a;
  }
  // Makes the price the same at every level: the increment rule with an increase of 0 always gives
  // the basic price.
  void Price(Upgrade& a, double basic, bool gold) {
    a.basicPrice = Money(basic);
    a.increasePriceAmount = 0.f;
    a.exponential = false;
    a.goldPrice = gold;
  }
  // Looked up on each call, so it follows the scene that is current then; the scene must hold a
  // GameManager object.
  GameManager& gm() { return *scene().FindAny("GameManager")->GetComponent<GameManager>(); }
};

TEST_F(UpgradeRows, ExplanationsInBothTextSets) {
  struct Case {
    const char* lang;
    bool making;
    int line;
    float increase;
    int level, maxLevel;
    const char* text;
  } cases[] = {
      {"ko", true, 0, 1.f, 2, 12, "설명\n13초 ▶ 12초"},
      {"zh", true, 0, 1.f, 2, 12, "说明\n13s ▶ 12s"},
      {"ko", true, 0, 1.f, 12, 12, "설명\n3초"},
      {"ko", true, 1, 1.f, 2, 17, "설명\n5 ▶ 6"},  // stock maximum 3 + 1 per level
      {"zh", true, 2, 1.f, 10, 10, "说明\n20"},
      {"ko", true, 3, 1.f, 2, 10, "설명\nLv.2 ▶ Lv.3"},
      {"zh", true, 3, 1.f, 10, 10, "说明\nLv.10"},
      {"zh", true, 4, 10.f, 1, 20, "说明\n110s ▶ 120s"},
      {"ko", false, 0, 0.05f, 3, 200, "설명\n15% ▶ 20%"},
      {"zh", false, 4, 0.01f, 60, 60, "说明\n60%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + (c.making ? " making " : " character ") + std::to_string(c.line) + " level " +
                 std::to_string(c.level));
    // Each case boots in its own language before the line is edited, so the edits land in the
    // scene under test.
    Boot(c.lang);
    Line(c.making, c.line, c.increase, c.maxLevel);
    (c.making ? dm().makingUpgradeLevel[c.line] : dm().upgradeLevel[c.line]) = c.level;
    // Redraws only the side under test, now that line and level are both set.
    c.making ? shop().SetMakingUpgradeProperty() : shop().SetUpgradeProperty();
    const auto& row = (c.making ? shop().makingUpgradeList : shop().upgradeList)[c.line];
    EXPECT_EQ(row.upgradeExplanationText->text, c.text);
    EXPECT_EQ(row.upgradeCurrentLevel->text, "Lv. " + std::to_string(c.level));
    // At the last level the button is disabled and the price gives way to "MAX"; below it neither
    // may happen.
    const bool max = c.level >= c.maxLevel;
    EXPECT_EQ(row.purchaseButton->interactable, !max);
    if (max) EXPECT_EQ(row.upgradePriceText->text, "MAX");
    else EXPECT_NE(row.upgradePriceText->text, "MAX");
  }
}

TEST_F(UpgradeRows, RowsShowTitleIconAndPriceInTheLinesCurrency) {
  // Priced by the exponential rule at the held level 2: 20000 × 5² = 500000, shown as "500 A".
  Upgrade& gold = Line(false, 0, 0.1f, 200);
  gold.basicPrice = Money(20000.0);
  gold.increasePriceAmount = 5.f;
  gold.exponential = true;
  dm().upgradeLevel[0] = 2;
  Upgrade& gem = Line(true, 3, 1.f, 10);
  Price(gem, 10.0, false);
  shop().SetUpgradeProperty();
  shop().SetMakingUpgradeProperty();
  const auto& g = shop().upgradeList[0];
  EXPECT_EQ(g.upgradePriceText->text, "500 A");
  EXPECT_EQ(g.upgradePriceImage->sprite, shop().goldImage);
  EXPECT_EQ(g.upgradeTitleText->text, gold.korTitle);
  EXPECT_EQ(g.upgradeIconImage->sprite, gold.sprite);
  EXPECT_EQ(shop().makingUpgradeList[3].upgradePriceImage->sprite, shop().gemImage);
  EXPECT_EQ(shop().makingUpgradeList[3].upgradePriceText->text, "10");
  // After the second boot both sides of the comparison are read through shop() again, not through
  // the references taken before it. The zh text set takes its titles from the engTitle field.
  Boot("zh");
  EXPECT_EQ(shop().upgradeList[0].upgradeTitleText->text, shop().upgradePro[0]->engTitle);
}

// Follows one line with two levels at a flat price of 100: refused with 99 gold, then bought
// twice, 250 to 150 to 50, then refused at the maximum although the gold left is looked at only
// for being unchanged.
TEST_F(UpgradeRows, GoldPurchasePaysOrRefusesWithNoChange) {
  Upgrade& a = Line(false, 0, 0.5f, 2);
  Price(a, 100.0, true);
  shop().SetUpgradeProperty();
  const Money damageBefore = gm().finalDamage;

  dm().currentGold = Money(99.0);
  shop().PurchaseUpgrade(0);
  // Sounds() hands over what has played since its last call, so an exact list covers just the
  // purchase before it.
  EXPECT_EQ(Sounds(), std::vector<std::string>{"ErrorSound"});
  EXPECT_EQ(dm().currentGold, Money(99.0));
  EXPECT_EQ(dm().upgradeLevel[0], 0);

  dm().currentGold = Money(250.0);
  shop().PurchaseUpgrade(0);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"BuySound"});
  EXPECT_EQ(dm().currentGold, Money(150.0));
  EXPECT_EQ(dm().upgradeLevel[0], 1);
  EXPECT_GT(gm().finalDamage, damageBefore);  // the abilities follow at once
  EXPECT_EQ(shop().upgradeList[0].upgradeCurrentLevel->text, "Lv. 1");

  shop().PurchaseUpgrade(0);  // the second and last level
  // Discards the second purchase's sound, so that the list checked after the stale press holds
  // only that press.
  Sounds();
  EXPECT_EQ(shop().upgradeList[0].upgradePriceText->text, "MAX");
  EXPECT_FALSE(shop().upgradeList[0].purchaseButton->interactable);
  EXPECT_EQ(shop().upgradeList[0].upgradeExplanationText->text.find(" ▶ "), std::string::npos);
  // A stale press at the maximum: the error sound, and neither the gold nor the level moves.
  shop().PurchaseUpgrade(0);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"ErrorSound"});
  EXPECT_EQ(dm().currentGold, Money(50.0));
  EXPECT_EQ(dm().upgradeLevel[0], 2);
}

// The price of 10.5 tells the two steps apart: the comparison uses the full amount, so 10 gems are
// refused, while the payment drops the fraction, so 11 gems leave 1.
TEST_F(UpgradeRows, GemPurchaseComparesAmountsAndPaysWholeGems) {
  struct Case {
    double price;
    int gems, gemsAfter, levelAfter;
    const char* sound;
  } cases[] = {
      {10.0, 9, 9, 0, "ErrorSound"},
      {10.0, 10, 0, 1, "BuySound"},
      {10.5, 10, 10, 0, "ErrorSound"},  // 10 gems are less than 10.5
      {10.5, 11, 1, 1, "BuySound"},     // and a fractional price costs its whole part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.price) + " with " + std::to_string(c.gems));
    // The cases share one boot, so the level bought by an earlier case has to be put back to 0.
    dm().makingUpgradeLevel[4] = 0;
    Upgrade& a = Line(true, 4, 10.f, 20);
    Price(a, c.price, false);
    shop().SetMakingUpgradeProperty();
    dm().currentGem = c.gems;
    // Kept to show that a gem purchase leaves the gold alone, whether it succeeds or is refused.
    const Money gold = dm().currentGold;
    Sounds();
    shop().PurchaseMakingUpgrade(4);
    EXPECT_EQ(Sounds(), std::vector<std::string>{c.sound});
    EXPECT_EQ(dm().currentGem, c.gemsAfter);
    EXPECT_EQ(dm().makingUpgradeLevel[4], c.levelAfter);
    EXPECT_EQ(dm().currentGold, gold);
  }
}

TEST_F(UpgradeRows, ProductionPurchasesActOnTheBoardAtOnce) {
  Upgrade& stock = Line(true, 1, 1.f, 17);
  Price(stock, 10.0, true);
  Upgrade& minimum = Line(true, 3, 1.f, 10);
  Price(minimum, 1.0, false);
  shop().SetMakingUpgradeProperty();
  dm().currentGold = Money(1000.0);
  dm().currentGem = 100;
  shop().PurchaseMakingUpgrade(1);
  // The maximum goes from 3 to 4 with the first level, and the text must show it without a
  // separate redraw; the current stock is read back because only the maximum is under test.
  EXPECT_EQ(shop().currentMakableItemNumberText->text, std::to_string(dm().currentMakableNumber) + "/4");

  // The two items start at different levels, 0 and 2, on opposite sides of the board.
  Put(0, 0, {-1.f, -2.f});
  Put(0, 2, {1.f, -2.f});
  Frames(1);
  shop().PurchaseMakingUpgrade(3);
  shop().PurchaseMakingUpgrade(3);  // minimum level 2: the level-0 item rises, the level-2 one stays
  Frames(2);
  // Two entries, not one: raising the first item makes the pair equal but does not by itself merge
  // it.
  EXPECT_EQ(Levels(0), (std::vector<int>{2, 2}));
  ExpectInvariant("after raising");
}

// Each case sets a tutorial step, taps one category and checks the step, the panels, the sound and
// the highlight together.
TEST_F(UpgradeRows, CategoryButtonsFollowTheTutorialSteps) {
  struct Case {
    int order, tab, orderAfter;
    bool switched;
  } cases[] = {
      {8, 0, 8, false},   // below step 9 a tap does nothing
      {9, 0, 10, true},   // category 0 at step 9 moves on
      {9, 1, 9, true},    // other taps at those steps only switch panels
      {10, 1, 11, true},  // category 1 at step 10 ends the tutorial
      {10, 0, 10, true},
      {11, 2, 11, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.order) + " tab " + std::to_string(c.tab));
    // A new boot per case, since a tap changes both the tutorial step and the open panel.
    Boot("ko");
    shop().ChangePanel(false);  // the upgrade side opens on panel 2
    // Drops whatever opening the upgrade side played, so that the check below hears only the
    // category tap.
    Sounds();
    // Set after the side is opened, so the tap meets exactly this step.
    dm().tutorialOrder = c.order;
    shop().ChangeUpgradeCategory(c.tab);
    EXPECT_EQ(dm().tutorialOrder, c.orderAfter);
    // A refused tap leaves panel 2 open, so the tapped panel is active either because the tap
    // switched to it or because it was panel 2 already.
    EXPECT_EQ(shop().normalPanels[c.tab]->activeSelf(), c.switched || c.tab == 2);
    EXPECT_EQ(Sounds().empty(), !c.switched);
    if (c.switched) {
      // An accepted tap leaves exactly one of the three panels active, which also shows that the
      // panel open before was closed.
      for (int p = 0; p < 3; ++p) EXPECT_EQ(shop().normalPanels[p]->activeSelf(), p == c.tab) << p;
      EXPECT_EQ(shop().upgradeButtonsImage[c.tab]->color, shop().highlightedColor);
    }
  }
}

}  // namespace
}  // namespace df::test
