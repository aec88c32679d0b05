// A thin item is as easy to pick up as a wide one: the touch area is the
// item's whole picture box, so a press a little beside a slim vial's glass
// still takes the vial, as it would take a broad shield.
#include "board_fixture.h"
#include "engine/ui/events.h"

namespace df::test {
namespace {

class TouchArea : public BoardTest {};

TEST_F(TouchArea, APressBesideTheDrawingStillTakesTheItem) {
  struct Case { int category, level; } cases[] = {{2, 0}, {2, 1}, {0, 0}, {1, 12}};
  const Vec2 offsets[] = {{0.55f, 0}, {-0.55f, 0}, {0, 0.55f}, {0, -0.55f}};  // an item box is 1.28 across
  for (const Case& c : cases) {
    shop().ChangeItemCategory(c.category);
    Items* it = Put(c.category, c.level, {0, -2});
    Frames(1);
    for (const Vec2 d : offsets) {
      const Graphic* top = scene().events().HitTest(scene().events().WorldToScreen(Vec2{d.x, -2.f + d.y}));
      EXPECT_TRUE(top && &top->gameObject() == &it->gameObject())
          << "category " << c.category << " level " << c.level << " offset " << d.x << "," << d.y;
    }
    scene().Destroy(&it->gameObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace df::test
