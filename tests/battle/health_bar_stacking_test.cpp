// health_bar_stacking_test.cpp — which of overlapping enemy health bars is
// drawn: the rule on its own, and two enemies on one spot in the scene.
#include <gtest/gtest.h>

#include <vector>

#include "battle/enemy_controller.h"
#include "battle/health_bar_stacking.h"
#include "battle_fixture.h"
#include "engine/scene/render_components.h"

namespace df {
namespace {

HealthBarBox Bar(float x, float y, int lane = 0, bool boss = false) {
  return {{x, y}, {0.4f, 0.06f}, boss, lane};
}

TEST(HealthBarStacking, OnlyTheFrontOfOverlappingBarsIsDrawn) {
  struct Case {
    const char* what;
    std::vector<HealthBarBox> bars;
    std::vector<bool> drawn;
  };
  const std::vector<Case> cases = {
      {"apart on one lane", {Bar(0, 3), Bar(1, 3)}, {true, true}},
      {"on the lanes' spacing", {Bar(0, 3.35f, 0), Bar(0, 3.1f, 1), Bar(0, 2.85f, 2)}, {true, true, true}},
      {"one spot, one lane: the one nearer the demon", {Bar(0.3f, 3), Bar(0.1f, 3), Bar(0.2f, 3)},
       {false, true, false}},
      {"overlapping across lanes: the front lane", {Bar(0, 3.3f, 0), Bar(0.1f, 3.25f, 1)}, {false, true}},
      {"a boss's bar wins", {Bar(0, 3, 2), Bar(0.2f, 3.02f, 0, true)}, {false, true}},
      // A hidden bar hides nothing: the third overlaps only the hidden second.
      {"a chain", {Bar(0, 3), Bar(0.5f, 3), Bar(1.0f, 3)}, {true, false, true}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FrontHealthBars(c.bars), c.drawn) << c.what;
}

}  // namespace
}  // namespace df

namespace df::test {
namespace {

bool BarDrawn(EnemyController* e) { return e->hp->GetComponent<SpriteRenderer>()->enabled(); }

TEST_F(BattleTest, OnlyTheFrontEnemysBarIsDrawnUntilTheCrowdParts) {
  ctx().headless = false;  // the stacking only works where something is drawn
  EnemyController* back = SpawnOne("b0_0");
  EnemyController* front = SpawnOne("b0_0");
  ASSERT_TRUE(back && front && back != front);
  back->gameObject().SetPosition(front->gameObject().position() + Vec2{0.1f, 0.f});
  Frames(2);
  EXPECT_TRUE(BarDrawn(front)) << "the one nearer the demon";
  EXPECT_FALSE(BarDrawn(back));
  EXPECT_TRUE(back->hp->activeSelf()) << "only the drawing changes";
  back->gameObject().SetPosition(front->gameObject().position() + Vec2{1.5f, 0.f});
  Frames(2);
  EXPECT_TRUE(BarDrawn(front));
  EXPECT_TRUE(BarDrawn(back));
  ctx().headless = true;
}

}  // namespace
}  // namespace df::test
