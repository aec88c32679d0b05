// board_invariant_test.cpp — a long random run of production, hand merges,
// drops on nothing, board changes, minimum-level raises and auto-merge, with
// the counters checked against the boards after every step.
#include <random>

#include "board_fixture.h"

namespace df::test {
namespace {

class BoardInvariant : public BoardTest {};

TEST_F(BoardInvariant, CountersAlwaysEqualTheBoards) {
  std::mt19937 rng(7);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  dm().tutorialOrder = 11;
  shop().SetAutoMergeButton();
  shop().makingUpgradePro[3]->increaseAmount = 1.f;
  int merges = 0, produced = 0, raises = 0;
  for (int step = 0; step < 2500; ++step) {
    const int action = pick(100);
    if (action < 40) {
      dm().currentMakableNumber = 3;
      const int before = dm().totalMakingItemCount;
      shop().ProduceItem(shop().itemCategory);
      produced += dm().totalMakingItemCount - before;
    } else if (action < 75) {
      // A hand merge: drop a shown item onto a partner of its level, or onto nothing.
      std::vector<Items*> shown;
      for (Items* it : Board(shop().itemCategory < 0 ? 0 : shop().itemCategory))
        if (it->gameObject().activeInHierarchy()) shown.push_back(it);
      if (shown.size() >= 2) {
        Items* a = shown[pick(static_cast<int>(shown.size()))];
        Items* b = nullptr;
        for (Items* it : shown)
          if (it != a && it->itemLevel == a->itemLevel) b = it;
        const int before = dm().currentBeMadeItemNumber[a->categoryNumber];
        a->gameObject().SetPosition(b && pick(4) ? b->gameObject().position() : Vec2{-2.7f, -4.9f});
        a->CheckMergable();
        merges += before - dm().currentBeMadeItemNumber[a->categoryNumber];
      }
    } else if (action < 85) {
      shop().ChangeItemCategory(pick(3));
    } else if (action < 88) {
      shop().ChangePanel(false);
      Frames(pick(30));
      ExpectInvariant("upgrade side, step " + std::to_string(step));
      shop().ChangePanel(true);
    } else if (action < 90 && dm().makingUpgradeLevel[3] < 6) {
      dm().makingUpgradeLevel[3] += 1;
      shop().CheckMinimumItemLevelIsHigherThanProducingItems();
      ++raises;
    } else if (action < 93) {
      dm().currentAutoMergeCoolTime = 0;
      dm().autoMergeTimer = 0;
      shop().ActivateAutoMerge();
    }
    Frames(1 + pick(20));
    ASSERT_NO_FATAL_FAILURE(ExpectInvariant("step " + std::to_string(step)));
  }
  // The run must have exercised what it claims to.
  EXPECT_GT(produced, 300);
  EXPECT_GT(merges, 100);
  EXPECT_GT(raises, 3);
}

}  // namespace
}  // namespace df::test
