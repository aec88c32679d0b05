// The drawn board frame and where items may lie agree: an item at any corner
// of the drop range is wholly inside its board's frame, and the frame is
// clear of the buttons below it and the tabs above it, so no item hides under
// a button or pokes out of the board. The view is letterboxed to 9:16, so
// these world rectangles hold at every window size.
#include <string>

#include "board_fixture.h"
#include "engine/scene/render_components.h"
#include "engine/ui/events.h"

namespace df::test {
namespace {

class BoardFrame : public BoardTest {
 protected:
  Rect Floor(int category) {
    GameObject* floor = shop().makingPanels[category]->Find("Floor");
    EXPECT_NE(floor, nullptr);
    return floor ? floor->GetComponent<RectTransform>()->WorldRect() : Rect{};
  }
  // A screen-canvas element's rectangle in world units.
  Rect WorldOfScreenElement(const std::string& name) {
    GameObject* o = scene().FindAny(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) return {};
    const Rect c = o->GetComponent<RectTransform>()->CanvasRect();
    auto& ev = scene().events();
    const Vec2 a = ev.ScreenToWorld(ev.CanvasToScreen({c.x, c.y}));
    const Vec2 b = ev.ScreenToWorld(ev.CanvasToScreen({c.x + c.w, c.y + c.h}));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
};

::testing::AssertionResult Inside(const Rect& inner, const Rect& outer) {
  constexpr float eps = 1e-3f;
  if (inner.x >= outer.x - eps && inner.y >= outer.y - eps && inner.x + inner.w <= outer.x + outer.w + eps &&
      inner.y + inner.h <= outer.y + outer.h + eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "x " << inner.x << ".." << inner.x + inner.w << " y " << inner.y << ".."
                                       << inner.y + inner.h << " is not inside x " << outer.x << ".."
                                       << outer.x + outer.w << " y " << outer.y << ".." << outer.y + outer.h;
}

TEST_F(BoardFrame, AnItemAtEveryCornerOfTheRangeLiesInsideItsFrame) {
  // put-item clamps to the range, so spots far outside it land on its corners.
  const char* corners[] = {"-9 9", "9 9", "-9 -9", "9 -9", "0 -9", "0 9"};
  for (int category = 0; category < 3; ++category) {
    const Rect frame = Floor(category);
    for (const char* at : corners) {
      ASSERT_TRUE(Run("put-item " + std::to_string(category) + " 31 " + at)["ok"].get<bool>());
      Frames(1);
      Items* it = Board(category).back();
      EXPECT_TRUE(Inside(it->gameObject().GetComponent<RectTransform>()->WorldRect(), frame))
          << "category " << category << " at " << at;
    }
  }
}

TEST_F(BoardFrame, TheFrameIsInViewAndClearOfTheButtonsAndTabs) {
  dm().tutorialOrder = 11;
  shop().SetAutoMergeButton();
  const Camera* cam = scene().FindComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  const Vec2 eye = cam->gameObject().position();
  const float halfW = cam->halfWidth(scene().events().screenSize);
  const Rect view{eye.x - halfW, eye.y - cam->orthographicSize, 2 * halfW, 2 * cam->orthographicSize};
  for (int category = 0; category < 3; ++category) {
    const Rect frame = Floor(category);
    EXPECT_TRUE(Inside(frame, view)) << "category " << category;
    for (const char* below : {"MakingButton", "UpgradeButton", "AutoMergeButton"})
      EXPECT_LE(WorldOfScreenElement(below).y + WorldOfScreenElement(below).h, frame.y) << below;
    for (const char* above : {"WeaponTab", "ShieldTab", "PotionTab"})
      EXPECT_GE(WorldOfScreenElement(above).y, frame.y + frame.h) << above;
  }
}

}  // namespace
}  // namespace df::test
