// The moment of a new best item: a flash flies from the merge spot to the
// demon's hand, the item panel pops in (grows and fades in) and its sunburst
// turns until the panel is closed. Checked on the tweens' state frame by frame.
#include <cmath>

#include "battle/game_manager.h"
#include "board/merge_moment.h"
#include "board_fixture.h"
#include "engine/scene/render_components.h"

namespace df::test {
namespace {

class MergeMoment : public BoardTest {
 protected:
  GameObject* Flash() { return scene().Find("NewItemFlash"); }
  GameObject& Box() { return *shop().itemInfoPanel->Find("InfoBox"); }
  Graphic& Backdrop() { return *shop().itemInfoPanel->GetComponent<Image>(); }
  Vec2 Hand() { return shop().gameManager->playerWeaponSpriteRenderer->gameObject().position(); }
  void MergeWeapons(int level) {
    shop().ChangeItemCategory(0);
    shop().Merge(Put(0, level, {-1, -2}), Put(0, level, {1, -2}));
  }
};

TEST_F(MergeMoment, ANewBestItemFliesToTheHandAndItsPanelPopsIn) {
  const float restAlpha = Backdrop().color.a;
  ASSERT_GT(restAlpha, 0.f);
  MergeWeapons(0);
  ASSERT_TRUE(shop().itemInfoPanel->activeSelf());
  ASSERT_NE(Flash(), nullptr);
  EXPECT_NEAR(Flash()->position().x, 0.f, 1e-4f);  // the merge spot, between the two items
  EXPECT_NEAR(Flash()->position().y, -2.f, 1e-4f);
  EXPECT_NEAR(Box().transform.localScale.x, merge_moment::kPanelStartScale, 1e-4f);
  EXPECT_EQ(Backdrop().color.a, 0.f);

  Seconds(merge_moment::kFlashSeconds + 0.05f);
  ASSERT_NE(Flash(), nullptr);
  EXPECT_NEAR(Flash()->position().x, Hand().x, 0.05f);
  EXPECT_NEAR(Flash()->position().y, Hand().y, 0.05f);
  EXPECT_GT(Backdrop().color.a, 0.f);  // fading in while the flash arrives

  Seconds(merge_moment::kPanelDelaySeconds + merge_moment::kPanelPopSeconds);
  EXPECT_EQ(Flash(), nullptr);
  EXPECT_NEAR(Box().transform.localScale.x, 1.f, 1e-4f);
  EXPECT_NEAR(Backdrop().color.a, restAlpha, 1e-4f);

  const float turned = shop().newItemParticle->transform.localRotation;
  Seconds(1.f);
  EXPECT_GT(std::fabs(shop().newItemParticle->transform.localRotation - turned), 30.f);  // 45 degrees a second
  shop().CloseItemInfoPanel();
  Seconds(1.f);
  EXPECT_EQ(shop().newItemParticle->transform.localRotation, 0.f);
}

TEST_F(MergeMoment, AMergeBelowTheBestOneStaysQuiet) {
  dm().currentEquippedItemNumber[0] = 5;
  MergeWeapons(2);
  EXPECT_EQ(Flash(), nullptr);
  EXPECT_FALSE(shop().itemInfoPanel->activeSelf());
  EXPECT_EQ(Box().transform.localScale.x, 1.f);
}

TEST_F(MergeMoment, ASecondPopMidwayStillEndsAtThePanelsOwnLook) {
  const float restAlpha = Backdrop().color.a;
  MergeWeapons(0);
  Seconds(merge_moment::kPanelDelaySeconds + 0.1f);  // half faded in, half grown
  MergeWeapons(1);
  Seconds(1.f);
  EXPECT_NEAR(Backdrop().color.a, restAlpha, 1e-4f);
  EXPECT_NEAR(Box().transform.localScale.x, 1.f, 1e-4f);
}

}  // namespace
}  // namespace df::test
