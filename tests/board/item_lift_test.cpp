// item_lift_test.cpp — the look of a held item: on top of its board, larger,
// with a shadow that follows it; the partner under it lit while a drop would
// merge; everything back as it was when it is let go, and a shake only for a
// drop on an item it cannot merge with.
#include "board_fixture.h"
#include "engine/ui/events.h"

namespace df::test {
namespace {

class ItemLift : public BoardTest {
 protected:
  EventSystem& ev() { return scene().events(); }
  void Down(Vec2 w) { ev().PointerDown(ev().WorldToScreen(w)); Frames(1); }
  void MoveTo(Vec2 w) {
    // In small steps, as a finger moves: the first passes the drag threshold.
    const Vec2 from = ev().ScreenToWorld(ev().pointerScreen());
    for (int i = 1; i <= 6; ++i) ev().PointerMove(ev().WorldToScreen(Lerp(from, w, i / 6.f)));
    Frames(1);
  }
  void Up(Vec2 w) { ev().PointerUp(ev().WorldToScreen(w)); Frames(1); }
  GameObject* Shadow(int category) { return shop().makingPanels[category]->Find("ItemShadow"); }
  // Ringed by the glow, drawn just below it.
  static bool Lit(Items* it) {
    GameObject* glow = it->gameObject().parent()->Find("MergeTargetGlow");
    return glow && !glow->destroyed() && glow->GetSiblingIndex() + 1 == it->gameObject().GetSiblingIndex() &&
           (glow->position() - it->gameObject().position()).Length() < 1e-3f;
  }
};

TEST_F(ItemLift, HeldItemIsOnTopLargerShadowedAndLightsItsPartner) {
  Items* held = Put(0, 2, {-1.5f, -2});
  Items* partner = Put(0, 2, {1.5f, -2});
  Items* other = Put(0, 3, {0, -3.5f});  // last made: on top before the lift
  Down({-1.5f, -2});
  ASSERT_TRUE(held->lifted());
  EXPECT_EQ(Board(0).back(), held);
  EXPECT_GT(held->gameObject().transform.localScale.x, 1.05f);
  GameObject* shadow = Shadow(0);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->GetSiblingIndex() + 1, held->gameObject().GetSiblingIndex());  // drawn just below it

  MoveTo({0, -3.5f});  // over the level-3 item: nothing to merge with, nothing lit
  EXPECT_FALSE(Lit(other));
  EXPECT_FALSE(Lit(partner));
  MoveTo({1.5f, -2});
  EXPECT_TRUE(Lit(partner));
  EXPECT_GT(shadow->position().x, 1.5f);  // followed, offset down and to the right
  EXPECT_LT(shadow->position().y, -2.f);
  MoveTo({-2, -4});  // away again: the partner goes back to its own look
  EXPECT_FALSE(Lit(partner));

  Up({-2, -4});
  EXPECT_FALSE(held->lifted());
  EXPECT_FLOAT_EQ(held->gameObject().transform.localScale.x, 1.f);
  EXPECT_EQ(Shadow(0), nullptr);
  EXPECT_EQ(Board(0).back(), held);  // dropped last, drawn on top
  ExpectInvariant();
}

TEST_F(ItemLift, OnlyARefusedDropShakes) {
  struct Case {
    const char* what;
    int underLevel;  // level of the item it is dropped on, -1 for none
    bool shakes;
  };
  for (const Case c : {Case{"empty board", -1, false}, Case{"another level", 4, true}}) {
    SCOPED_TRACE(c.what);
    for (Items* it : Board(0)) scene().Destroy(&it->gameObject());
    std::fill(dm().LevelCounters(0)->begin(), dm().LevelCounters(0)->end(), 0);
    dm().currentBeMadeItemNumber[0] = 0;
    Frames(1);
    Items* held = Put(0, 2, {-1.5f, -2});
    if (c.underLevel >= 0) Put(0, c.underLevel, {1.5f, -2});
    Down({-1.5f, -2});
    MoveTo({1.5f, -2});
    Up({1.5f, -2});
    Frames(3);
    EXPECT_EQ(std::abs(held->gameObject().transform.localRotation) > 0.5f, c.shakes);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(held->gameObject().transform.localRotation, 0.f);  // settles upright
    ExpectInvariant();
  }
}

TEST_F(ItemLift, AMergeLeavesNoShadowOrLitItemBehind) {
  Put(0, 2, {-1.5f, -2});
  Put(0, 2, {1.5f, -2});
  Down({-1.5f, -2});
  MoveTo({1.5f, -2});
  Up({1.5f, -2});
  EXPECT_EQ(Levels(0), (std::vector<int>{3}));
  EXPECT_EQ(Shadow(0), nullptr);
  EXPECT_FALSE(Lit(Board(0)[0]));
  ExpectInvariant();
}

}  // namespace
}  // namespace df::test
