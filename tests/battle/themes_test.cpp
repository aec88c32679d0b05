// themes_test.cpp — the landscape of a theme, its parallax scroll and wrap,
// and the stage map.
#include "battle_fixture.h"
#include "engine/ui/events.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"

namespace df::test {

TEST_F(BattleTest, BuildingTheLandscapeTwiceLeavesOneCopyWithItsCameraColour) {
  // Stage 27 belongs to theme 2, hence landscape_2 and the third camera colour below.
  dm().currentStage = 27;
  gm().SetTheme();
  gm().ChangeThemeBackground();
  gm().ChangeThemeBackground();
  // The frame gives the first copy time to go, in case its removal is only carried out at the end
  // of a frame.
  Frames(1);
  GameObject* parent = gm().backgroundParent;
  ASSERT_EQ(parent->childCount(), 1);
  EXPECT_EQ(parent->GetChild(0), gm().currentBackgroundSet);
  EXPECT_EQ(gm().currentBackgroundSet->name, "landscape_2");
  EXPECT_EQ(scene().events().mainCamera()->backgroundColor, gm().backgroundDefaultColor[2]);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(gm().foregrounds[i]->name, "foregroundSet" + std::to_string(i));
    EXPECT_EQ(gm().middlegrounds[i]->name, "middlegroundSet" + std::to_string(i));
    EXPECT_EQ(gm().backgrounds[i]->name, "backgroundSet" + std::to_string(i));
  }
}

TEST_F(BattleTest, LayersScrollInParallaxAndHoldStillWhilePaused) {
  auto x = [](GameObject* g) { return g->transform.localPosition.x; };
  const float f = x(gm().foregrounds[0]), m = x(gm().middlegrounds[0]), b = x(gm().backgrounds[0]);
  Seconds(1.f);
  // Layers move left, so the start minus the present position is positive. In one second the
  // middle layer covers a quarter of the foreground's way and the back layer a tenth.
  EXPECT_NEAR(f - x(gm().foregrounds[0]), 3.f, 0.06f);
  EXPECT_NEAR(m - x(gm().middlegrounds[0]), 0.75f, 0.02f);
  EXPECT_NEAR(b - x(gm().backgrounds[0]), 0.3f, 0.01f);
  ctx().time.timeScale = 0.f;
  const float held = x(gm().foregrounds[0]);
  Seconds(1.f);
  // Compared exactly: at time scale 0 not even a rounding step may creep in.
  EXPECT_EQ(x(gm().foregrounds[0]), held);
  ctx().time.timeScale = 1.f;
}

TEST_F(BattleTest, ASegmentAtTheWrapMarkerJumpsBehindItsPartner) {
  gm().moveSpeed = 30.f;  // a long way in a short time
  GameObject* seg0 = gm().foregrounds[0];
  GameObject* seg1 = gm().foregrounds[1];
  float lowest0 = 1e9f;
  // 240 frames of 1/60 s. The lowest position is recorded on every frame, since the final one
  // alone would not show a segment that ran too far and came back.
  for (int i = 0; i < 60 * 4; ++i) {
    Frames(1);
    lowest0 = std::min(lowest0, seg0->position().x);
  }
  // Each segment is 36 units wide; after the jump the pair still tiles.
  EXPECT_GT(lowest0, -3.8f - 36.f - 1.f) << "it jumped instead of running off";
  // The inner fabs makes it irrelevant which segment leads at the end, and the outer one measures
  // how far their distance is from 36. At 30 units per second a frame moves 0.5, which the 0.6
  // below allows for.
  const float gap = std::fabs(std::fabs(seg1->position().x - seg0->position().x) - 36.f);
  EXPECT_LT(gap, 0.6f);
}

TEST_F(BattleTest, AMapAnimationInThemeZeroKeepsTheMarkerOnTheFirstPlace) {
  gm().StartCoroutine(gm().MoveNextThemeMapIcon());
  EXPECT_TRUE(gm().mapPanel->activeSelf());
  // No frame has passed yet, so the routine must run up to its first wait inside StartCoroutine,
  // or the map would flash up opaque.
  EXPECT_EQ(gm().mapImage->color.a, 0.f) << "the map's fade shows its first frame fully transparent";
  Seconds(3.f);
  // Theme 0 has no earlier place to travel from, so the marker stands on place 0 halfway through
  // as well as at the end.
  EXPECT_EQ(gm().mapIcon->anchoredPosition, gm().mapIconDest[0]->anchoredPosition);
  ctx().time.timeScale = 0.f;
  const Color held = gm().mapImage->color;
  // The pause is longer than the 3 s that suffice to finish after it, so an animation on unscaled
  // time would be over by now.
  Seconds(5.f);
  EXPECT_EQ(gm().mapImage->color, held) << "paused, the map holds still";
  ctx().time.timeScale = 1.f;
  Seconds(3.f);
  EXPECT_FALSE(gm().mapPanel->activeSelf());
  EXPECT_EQ(gm().mapIcon->anchoredPosition, gm().mapIconDest[0]->anchoredPosition);
}

}  // namespace df::test

namespace df::test {

TEST_F(BattleTest, TheLandscapeAndMapRoutinesAnswerCallByTheirOwnNames) {
  // The second word names the object whose children are searched for segments. This one has none,
  // so the old entries are cleared, not kept.
  EXPECT_TRUE(Run("call GameManager.ChangeBackgroundSet GameManager")["ok"]);
  EXPECT_EQ(gm().foregrounds[0], nullptr) << "a root without segments leaves the layers empty";
  // Fills the layers again before the scrolling routine is called further down.
  EXPECT_TRUE(Run("call GameManager.ChangeBackgroundSet landscape_0")["ok"]);
  EXPECT_EQ(gm().foregrounds[1]->name, "foregroundSet1");
  EXPECT_TRUE(Run("call GameManager.MoveNextThemeMapIcon")["ok"]);
  EXPECT_TRUE(gm().mapPanel->activeSelf());
  EXPECT_TRUE(Run("call GameManager.BackgroundMoveCor")["ok"]);
  EXPECT_TRUE(Run("call GameManager.RestartGameCor")["ok"]);
  EXPECT_TRUE(gm().fadeInOut->activeSelf());
}

}  // namespace df::test
