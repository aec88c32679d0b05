// merging_test.cpp — dragging (clamped, blocked during a pull), releasing
// (merge with exactly one match, or nothing), the merge's counters, the
// equipment it brings, the badge beyond level 31 and the level cap.
#include "battle/game_manager.h"
#include "board_fixture.h"
#include "core/item_info_manager.h"

namespace df::test {
namespace {

// Makes merges by two routes, a drag sent as a text command and a direct CheckMergable call on an
// item placed on or near its match, then compares the board with the counters, the sounds and the
// item panel. Put lays down an item of a given category and level, and Levels reads a board back
// as a list of levels. A merge raises two equal items to one of the next level, and it equips the
// result only when that beats the equipped level. Tests that call CheckMergable directly let a
// frame pass before they read the merged board.
class Merging : public BoardTest {
 protected:
  // std::to_string writes six decimals, so 1.5f travels as "1.500000". A position read back from
  // an item is rounded the same way, far inside the tolerances used here.
  std::string Drag(Vec2 a, Vec2 b) {
    return "drag " + std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(b.x) + " " +
           std::to_string(b.y);
  }
  Money Shield(int level) { return ItemInfoManager::Instance(ctx())->CalculateItemInfo(1, level); }
};

TEST_F(Merging, TwoLevelZeroWeaponsBecomeOneEquippedLevelOne) {
  Put(0, 0, {0, -2});
  Put(0, 0, {1.5f, -2});
  // The drop point is the other item's exact position, so both lie at x 1.5 on release and their
  // midpoint is 1.5 as well. MergeAndRebuildAnswerTheCallCommand covers two items that lie apart.
  Run(Drag({0, -2}, {1.5f, -2}));
  EXPECT_EQ(Levels(0), (std::vector<int>{1}));
  // Two level-0 items are used up and one level-1 item appears: the level counters go from 2 and 0
  // to 0 and 1, and the board's total from 2 to 1.
  EXPECT_EQ((*dm().LevelCounters(0))[0], 0);
  EXPECT_EQ((*dm().LevelCounters(0))[1], 1);
  EXPECT_EQ(dm().currentBeMadeItemNumber[0], 1);
  EXPECT_EQ(dm().currentEquippedItemNumber[0], 1);
  const Vec2 at = Board(0)[0]->gameObject().position();
  EXPECT_NEAR(at.x, 1.5f, 1e-4f);
  EXPECT_NEAR(at.y, -2.f, 1e-4f);
  const auto sounds = Sounds();
  EXPECT_TRUE(Has(sounds, "MergeSound"));
  EXPECT_TRUE(Has(sounds, "GetNewItemSound"));
  const auto panel = Run("panel ItemInfoPanel");
  EXPECT_TRUE(panel["shown"]);
  std::map<std::string, std::string> texts;
  for (const auto& t : panel["texts"]) texts[t["name"]] = t["text"];
  EXPECT_EQ(texts["InfoTitleText"], "새로운 아이템");
  EXPECT_EQ(texts["InfoItemAbilityText"],
            "공격력 +" + ItemInfoManager::Instance(ctx())->CalculateItemInfo(0, 1).ToString("0.##"));
  EXPECT_EQ(texts["InfoConfirmButtonText"], "확인");
  EXPECT_EQ(Run("get ShopManager.currentBeMadeItemNumberText[0]")["value"]["text"], "1/10");
  Run("press ItemInfoConfirmButton");
  EXPECT_FALSE(Run("panel ItemInfoPanel")["shown"]);
  ExpectInvariant();
}

TEST_F(Merging, ReleaseOnNothingOrOnAnotherLevelChangesNothing) {
  Items* a = Put(0, 0, {0, -2});
  Put(0, 1, {1.5f, -2});
  for (Vec2 to : {Vec2{-2, -3.f}, Vec2{1.5f, -2}}) {  // empty board, then the level-1 item
    // Each drag starts from the item's present position, because the first drop leaves it at (-2,
    // -3) and not where it was put.
    Run(Drag(a->gameObject().position(), to));
    EXPECT_EQ(Levels(0), (std::vector<int>{0, 1}));
    EXPECT_NEAR(a->gameObject().position().x, to.x, 1e-3f);  // it stays where it was dropped
    EXPECT_NEAR(a->gameObject().position().y, to.y, 1e-3f);
  }
  EXPECT_FALSE(Has(Sounds(), "MergeSound"));
  ExpectInvariant();
}

TEST_F(Merging, ReleaseOnTwoMatchesMergesWithExactlyOne) {
  Items* a = Put(0, 0, {0, -2});
  Put(0, 0, {0.1f, -2});
  Put(0, 0, {-0.1f, -2});
  // Both neighbours lie 0.1 away and both match. One pair is used up, so three level-0 items
  // become one of level 0 and one of level 1; a merge with both would lose an item.
  a->CheckMergable();
  Frames(1);
  EXPECT_EQ(Levels(0), (std::vector<int>{0, 1}));
  ExpectInvariant();
}

TEST_F(Merging, DraggingStaysOnTheBoard) {
  Put(0, 0, {0, -2});
  // The target is off the board on both axes, so each coordinate must be clamped on its own: x to
  // the right edge, y to the bottom one.
  Run(Drag({0, -2}, {5.f, -7.f}));
  const Vec2 at = Board(0)[0]->gameObject().position();
  EXPECT_FLOAT_EQ(at.x, shop().maxX);
  EXPECT_FLOAT_EQ(at.y, shop().minY);
}

TEST_F(Merging, NoHandMergingWhileAutoMergePulls) {
  Put(0, 0, {0, -2});
  Items* b = Put(0, 0, {1.5f, -2});
  // The flag is set by hand, so no pull actually runs and the items move only if the drag moves
  // them.
  ShopManager::AutoMerging(ctx()) = true;
  Run(Drag({0, -2}, {1.5f, -2}));
  EXPECT_EQ(Levels(0), (std::vector<int>{0, 0}));
  EXPECT_NEAR(Board(0)[0]->gameObject().position().x, 0.f, 1e-4f);  // not even moved
  // A release that finds a match is ignored too.
  Board(0)[0]->gameObject().SetPosition(b->gameObject().position());
  Board(0)[0]->CheckMergable();
  EXPECT_EQ(Levels(0), (std::vector<int>{0, 0}));
}

TEST_F(Merging, ReachingTheEquippedLevelEquipsNothing) {
  // Two level-4 items give level 5, which equals the equipped level. A new best must be strictly
  // higher, so there is no panel and no new-item sound.
  dm().currentEquippedItemNumber[0] = 5;
  Items* a = Put(0, 4, {0, -2});
  Put(0, 4, {0, -2});
  a->CheckMergable();
  EXPECT_EQ(dm().currentEquippedItemNumber[0], 5);
  EXPECT_FALSE(Run("panel ItemInfoPanel")["shown"]);
  EXPECT_FALSE(Has(Sounds(), "GetNewItemSound"));
}

TEST_F(Merging, NewShieldLevelAddsItsHealthAtOnce) {
  GameManager* gm = GameManager::Find(scene());
  ASSERT_NE(gm, nullptr);
  Run("category 1");
  gm->currentHP = Money(10.0);
  Items* a = Put(1, 0, {0, -2});
  Put(1, 0, {0, -2});
  a->CheckMergable();
  EXPECT_EQ(dm().currentEquippedItemNumber[1], 1);
  // Only the difference between the two shield levels is added, not the whole value of level 1.
  // Comparing text with three decimals keeps tiny floating-point differences from failing the
  // test.
  EXPECT_EQ(gm->currentHP.ToString("0.###"), (Money(10.0) + (Shield(1) - Shield(0))).ToString("0.###"));
}

TEST_F(Merging, PastLevelThirtyOneTheBadgeCounts) {
  // With 31 equipped, the merged level 32 is a new best, so the panel's picture and badge are
  // filled in too. The picture stays at weapon_31 and the badge shows the level minus 31, here 1.
  dm().currentEquippedItemNumber[0] = 31;
  Items* a = Put(0, 31, {0, -2});
  Put(0, 31, {0, -2});
  a->CheckMergable();
  Frames(1);
  ASSERT_EQ(Board(0).size(), 1u);
  Items* it = Board(0)[0];
  EXPECT_EQ(it->itemLevel, 32);
  EXPECT_EQ(it->image()->sprite, "weapon_31");
  EXPECT_EQ(it->levelBadge()->text, "LV.1");
  EXPECT_TRUE(it->levelBadge()->gameObject().activeSelf());
  EXPECT_EQ(dm().currentEquippedItemNumber[0], 32);
  EXPECT_TRUE(shop().infoItemLevelText->gameObject().activeSelf());
  EXPECT_EQ(shop().infoItemLevelText->text, "LV.1");
  EXPECT_EQ(shop().infoItemImage->sprite, "weapon_31");
}

TEST_F(Merging, MergeAndRebuildAnswerTheCallCommand) {
  Put(0, 2, {-1, -2});
  Put(0, 0, {0, -3.5f});
  Put(0, 2, {2, -2});
  // By place on the board, as `items 0` lists them; the first is the moved one.
  EXPECT_TRUE(Run("call ShopManager.Merge 0 0 2")["ok"]);
  Frames(1);
  EXPECT_EQ(Levels(0), (std::vector<int>{0, 3}));
  EXPECT_NEAR(Board(0)[1]->gameObject().position().x, 0.5f, 1e-4f);  // at the midpoint
  EXPECT_NEAR(Board(0)[1]->gameObject().position().y, -2.f, 1e-4f);
  EXPECT_EQ(dm().currentEquippedItemNumber[0], 3);
  EXPECT_FALSE(Run("call ShopManager.Merge 0 0 5")["ok"]);  // no such item
  EXPECT_FALSE(Run("call ShopManager.Merge 7 0 1")["ok"]);  // no such board
  // The answer "ok" means that the call was carried out, not that a merge took place; the levels
  // read afterwards show the refusal.
  EXPECT_TRUE(Run("call ShopManager.Merge 0 0 1")["ok"]);   // levels 0 and 3: refused, nothing changes
  Frames(1);
  EXPECT_EQ(Levels(0), (std::vector<int>{0, 3}));
  // A rebuild over a board that already matches its counters makes nothing more.
  EXPECT_TRUE(Run("call ShopManager.InitCurrentBeMadeItemsOnTheBoard")["ok"]);
  EXPECT_EQ(Levels(0), (std::vector<int>{0, 3}));
  ExpectInvariant();
}

TEST_F(Merging, NoMergeGoesPastTheLastCounter) {
  // The highest level that still has a counter. Two items one below it may merge into it, but a
  // merge of two at the top would need a counter past the end of the array.
  const int top = kItemLevelSlots - 1;
  Items* a = Put(0, top - 1, {0, -2});
  Put(0, top - 1, {0, -2});
  a->CheckMergable();
  Frames(1);
  EXPECT_EQ(Levels(0), (std::vector<int>{top}));
  Items* b = Put(0, top, {0, -2});
  // The result is dropped on purpose: sounds from the first merge are read here, so the ErrorSound
  // checked below belongs to the refused one.
  Sounds();
  b->CheckMergable();
  Frames(1);
  EXPECT_EQ(Levels(0), (std::vector<int>{top, top}));
  EXPECT_TRUE(Has(Sounds(), "ErrorSound"));
  ExpectInvariant();
}

}  // namespace
}  // namespace df::test
