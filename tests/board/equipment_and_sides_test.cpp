// equipment_and_sides_test.cpp — the information panel's texts per category
// and text set, the category tabs (blocked during a pull, tutorial steps),
// the shop's start state and the switch between its two sides.
#include "board_fixture.h"
#include "core/item_info_manager.h"
#include "engine/ui/events.h"

namespace df::test {
namespace {

// Adds nothing to BoardTest; the separate name groups these cases in the test report and goes into
// the data directory's name.
class Equipment : public BoardTest {};

TEST_F(Equipment, PanelTextsPerCategoryAndTextSet) {
  struct Case {
    const char* lang;
    int category;
    const char* prefix;
    const char* confirm;
  } cases[] = {
      {"ko", 0, "공격력 +", "확인"}, {"ko", 1, "체력 +", "확인"}, {"ko", 2, "체력회복 +", "확인"},
      {"zh", 0, "伤害 +", "确认"},   {"zh", 1, "HP +", "确认"},   {"zh", 2, "恢复 +", "确认"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(c.category));
    // Boot destroys the old game and starts one in the case's language on an emptied directory, so
    // pointers taken from an earlier game are dead. shop() and dm() look their objects up on every
    // call and stay usable.
    Boot(c.lang);
    shop().SetItemInfoPanel(c.category, 35, "T", false, true);
    // The expected number comes from the game's own calculation, so this checks the prefix and the
    // "0.##" format and leaves the balance values free to change.
    const Money amount = ItemInfoManager::Instance(ctx())->CalculateItemInfo(c.category, 35);
    EXPECT_EQ(shop().infoItemAbilityText->text, std::string(c.prefix) + amount.ToString("0.##"));
    EXPECT_EQ(shop().infoConfirmButtonText->text, c.confirm);
    EXPECT_EQ(shop().infoTitleText->text, "T");
    // Level 35 reads as LV.4 and uses the picture numbered 31: 31 + 4 = 35.
    EXPECT_EQ(shop().infoItemLevelText->text, "LV.4");
    EXPECT_TRUE(shop().infoItemLevelText->gameObject().activeSelf());
    static const char* const kStem[3] = {"weapon_31", "shield_31", "potion_31"};
    EXPECT_EQ(shop().infoItemImage->sprite, kStem[c.category]);
    EXPECT_FALSE(shop().newItemParticle->activeSelf());  // no effect asked for
  }
}

TEST_F(Equipment, CategoryTabsSwitchBoardsButNotDuringAPull) {
  Run("category 2");
  EXPECT_EQ(shop().itemCategory, 2);
  EXPECT_TRUE(shop().makingPanels[2]->activeSelf());
  EXPECT_FALSE(shop().makingPanels[0]->activeSelf());
  EXPECT_EQ(shop().makingButtonImage[2]->color, shop().highlightedColor);
  EXPECT_EQ(shop().makingButtonImage[0]->color, (Color{1, 1, 1, 1}));
  // AutoMerging hands back a reference, so a pull can be faked without placing items or waiting
  // for a scan. The tab press below must then leave board 2 in place.
  ShopManager::AutoMerging(ctx()) = true;
  Run("category 1");
  EXPECT_EQ(shop().itemCategory, 2);
  EXPECT_TRUE(shop().makingPanels[2]->activeSelf());
}

TEST_F(Equipment, TabsMoveTheTutorialOnlyAtTheirSteps) {
  struct Case {
    int order, tab, orderAfter;
  } cases[] = {{2, 0, 3}, {3, 1, 4}, {2, 1, 2}, {4, 2, 4}, {5, 0, 5}};
  // All cases share one game, so the step is set again before each press. With {2, 0, 3} the
  // weapon tab moves step 2 to 3, while {2, 1, 2} shows the shield tab leaving step 2 alone.
  for (const Case& c : cases) {
    dm().tutorialOrder = c.order;
    shop().ChangeItemCategory(c.tab);
    EXPECT_EQ(dm().tutorialOrder, c.orderAfter) << c.order << " tab " << c.tab;
  }
  // The potion step ends once, however often the tab is pressed.
  EXPECT_TRUE(shop().potionTutorial);
}

class ShopSides : public BoardTest {};

TEST_F(ShopSides, StartShowsTheStockCountsAndTheFirstTab) {
  EXPECT_EQ(shop().currentMakableItemNumberText->text, "3/3");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(shop().currentBeMadeItemNumberText[i]->text, "0/10");
  EXPECT_EQ(shop().makingButtonImage[0]->color, shop().highlightedColor);
  EXPECT_EQ(shop().makingButtonImage[1]->color, (Color{1, 1, 1, 1}));
  // The button shows only once the tutorial is over (the first-run content decides which).
  EXPECT_EQ(shop().autoMergeButton->activeSelf(), dm().tutorialOrder > 10);
  EXPECT_TRUE(shop().makingPanels[0]->activeSelf());
}

TEST_F(ShopSides, MakingButtonProducesOrBringsBackTheLastBoard) {
  dm().tutorialOrder = 11;
  EXPECT_EQ(Run("produce")["counts"][0], 1);
  // Board 1 is chosen before leaving so that the return can be told apart from a fall back to
  // board 0.
  Run("category 1");
  Run("side upgrade");
  // -1 means that no board is shown, so code that indexes by itemCategory has to handle it first.
  EXPECT_EQ(shop().itemCategory, -1);
  EXPECT_TRUE(shop().normalPanels[2]->activeSelf());
  EXPECT_FALSE(shop().makingPanels[1]->activeSelf());
  EXPECT_FALSE(shop().makingPanelButtons->activeSelf());
  EXPECT_TRUE(shop().upgradePanelButtons->activeSelf());
  EXPECT_EQ(shop().bottomUpgradeButtonImage->color, shop().highlightedColor);
  EXPECT_EQ(shop().upgradeButtonsImage[2]->color, shop().highlightedColor);
  // Reading the sounds also empties the list, so the ClickSound found below can only come from the
  // next press.
  Sounds();
  const auto back = Run("produce");  // the making button, from the upgrade side
  EXPECT_EQ(back["category"], 1);
  EXPECT_EQ(back["counts"], (nlohmann::json{1, 0, 0}));  // nothing produced
  EXPECT_TRUE(Has(Sounds(), "ClickSound"));
  EXPECT_TRUE(shop().makingPanels[1]->activeSelf());
  EXPECT_FALSE(shop().normalPanels[2]->activeSelf());
  EXPECT_EQ(shop().bottomMakingButtonImage->color, shop().highlightedColor);
  EXPECT_EQ(shop().makingButtonImage[1]->color, shop().highlightedColor);
}

TEST_F(ShopSides, RefusedSwitchesAreSilent) {
  struct Case {
    int order;
    bool pulling;
    bool making;
    bool changes;
  } cases[] = {
      {11, true, false, false},  // upgrade side during a pull
      {11, true, true, true},    // the making button still produces during a pull
      {5, false, false, false},  // upgrade side before tutorial step 6
      {6, false, false, true},
      {7, false, true, false},   // making side during steps 7..10
      {10, false, true, false},
      {11, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.order) + (c.making ? " making" : " upgrade") + (c.pulling ? " pulling" : ""));
    // The making cases are judged by a count of exactly 1 on board 0, so each needs an empty board
    // and the first tab selected.
    Boot("ko");
    dm().tutorialOrder = c.order;
    ShopManager::AutoMerging(ctx()) = c.pulling;
    Sounds();
    shop().ChangePanel(c.making);
    // Each direction leaves a different trace: the making button pressed on the making side adds
    // one item, and opening the upgrade side sets the category to -1.
    const bool changed = c.making ? dm().currentBeMadeItemNumber[0] == 1 : shop().itemCategory == -1;
    EXPECT_EQ(changed, c.changes);
    if (!c.changes) {
      EXPECT_TRUE(Sounds().empty());
    }
  }
}

TEST_F(ShopSides, AnItemOnTheLowestRowCanStillBeGrabbed) {
  // The bottom buttons lie over the board's floor: no drop spot may hide an item under them.
  dm().tutorialOrder = 11;
  // The button's visibility is worked out only when this is called, so it must follow the change
  // of tutorialOrder for the button to take part in the hit tests.
  shop().SetAutoMergeButton();
  for (float x = shop().minX; x <= shop().maxX; x += 0.25f) {
    Items* it = Put(0, 0, {x, shop().minY});
    Frames(1);
    // HitTest gives the topmost graphic at the item's centre, so anything drawn over the item and
    // taking the press would be returned in its place.
    const Graphic* top = scene().events().HitTest(scene().events().WorldToScreen(it->gameObject().position()));
    EXPECT_TRUE(top && &top->gameObject() == &it->gameObject()) << "x " << x << " under "
                                                               << (top ? top->gameObject().name : "nothing");
    // Removes the item before the next spot is tried, 0.25 further on, where the two would
    // overlap. The counters raised by Put are not reset here, so this test does not call
    // ExpectInvariant.
    scene().Destroy(&it->gameObject());
  }
}

TEST_F(ShopSides, TutorialStepSixMovesOnWhenTheUpgradeSideOpens) {
  // Step 6 is the first at which the upgrade side opens; the table above has it refused at 5.
  dm().tutorialOrder = 6;
  Run("side upgrade");
  EXPECT_EQ(dm().tutorialOrder, 7);
}

TEST_F(ShopSides, UpgradeCategoriesSwitchPanels) {
  dm().tutorialOrder = 11;
  Run("side upgrade");
  // The upgrade side opens on panel 2 in a fresh game, so choosing 0 is a real change and both
  // panels can be checked.
  Run("press UpgradeCategory0");
  EXPECT_TRUE(shop().normalPanels[0]->activeSelf());
  EXPECT_FALSE(shop().normalPanels[2]->activeSelf());
  EXPECT_EQ(shop().upgradeButtonsImage[0]->color, shop().highlightedColor);
}

}  // namespace
}  // namespace df::test
