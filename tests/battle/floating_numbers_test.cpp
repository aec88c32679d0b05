// floating_numbers_test.cpp — a burst of hits fans out into separate numbers
// (none on top of another, each higher, fanning sideways) and the fan starts
// afresh after a pause; neighbours' numbers never start on top of each
// other; a potion shows the health it really gave, in green.
#include "battle/art_motion.h"
#include "battle/floating_numbers.h"
#include "battle_fixture.h"
#include "engine/ui/ui.h"

namespace df::test {
namespace {

struct Shown {
  Vec2 at;  // reference pixels
  std::string text;
  Color color;
  float drift;
};

// The numbers on screen, newest first (each new one is put first).
std::vector<Shown> Numbers(Scene& s) {
  std::vector<Shown> out;
  for (const auto& ch : s.FindAny("MainCanvas")->children())
    if (ch->name == "t0" && ch->activeSelf()) {
      Text* t = ch->GetComponentInChildren<Text>(true);
      out.push_back({ch->GetComponent<RectTransform>()->anchoredPosition, t->text, t->color,
                     ch->GetComponent<FloatingNumber>()->driftX});
    }
  return out;
}

TEST_F(BattleTest, ABurstOfHitsFansOutAndAPauseStartsAgain) {
  EnemyController* e = SpawnOne("b0_0");
  e->finalMaxHp = e->currentHp = Money(1e9);
  for (int i = 0; i < 4; ++i) {
    e->TakeDamage(Money(21), false, false);
    Frames(3);  // 0.05 s apart, well inside one burst
  }
  const auto burst = Numbers(scene());
  ASSERT_EQ(burst.size(), 4u);
  for (size_t i = 0; i < burst.size(); ++i)
    for (size_t j = i + 1; j < burst.size(); ++j) {
      const Vec2 d = burst[i].at - burst[j].at;
      // A "21" is about 40 px wide and 36 tall: apart in one of the two.
      EXPECT_TRUE(std::abs(d.x) > 45.f || std::abs(d.y) > 24.f) << i << " overlaps " << j;
      EXPECT_GT(burst[i].at.y, burst[j].at.y) << "a later number starts higher";
    }
  EXPECT_GT(burst[2].drift, 0.f);  // the second of the burst drifts right, the third left
  EXPECT_LT(burst[1].drift, 0.f);

  EXPECT_EQ(burst.back().drift, 0.f);  // the first, in the middle

  Seconds(1.5f);  // all gone, and the burst is over
  e->TakeDamage(Money(21), false, false);
  EXPECT_EQ(Numbers(scene())[0].drift, 0.f) << "the fan starts again in the middle";
}

TEST_F(BattleTest, NumbersOfNeighboursNeverStartOnTopOfEachOther) {
  // The second enemy stands just where the first one's next fan slot points
  // (70 reference px to its right is 0.7 world units): hit together, their
  // numbers would share a spot ("1616") without the lift.
  EnemyController* a = SpawnOne("b0_0");
  EnemyController* b = SpawnOne("b0_0");
  ASSERT_TRUE(a && b && a != b);
  for (EnemyController* e : {a, b}) e->finalMaxHp = e->currentHp = Money(1e9);
  b->gameObject().SetPosition(a->gameObject().position() - Vec2{0.7f, 0.f});
  Frames(1);
  for (int i = 0; i < 3; ++i) {
    a->TakeDamage(Money(16), false, i == 2);
    b->TakeDamage(Money(16), false, false);
  }
  const auto shown = Numbers(scene());
  ASSERT_EQ(shown.size(), 6u);
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const Vec2 d = shown[i].at - shown[j].at;
      // A "16" is about 40 px wide and 40 tall (56 for the critical one).
      EXPECT_TRUE(std::abs(d.x) > 40.f || std::abs(d.y) >= 39.f) << i << " overlaps " << j << ": " << d.x << ", " << d.y;
    }
}

TEST_F(BattleTest, APotionShowsTheHealthItGaveInGreen) {
  gm().invincible = true;  // no hit between the drinks: the health only rises
  gm().finalRegeneration = Money(30);
  gm().currentHP = gm().finalHP - Money(10);  // only 10 to gain: the cap shows
  Seconds(gm().portionDrinkCoolTime + 0.1f);
  auto shown = Numbers(scene());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0].text, "+" + Money(10).ToString("0.##"));
  EXPECT_GT(shown[0].color.g, 0.9f);
  EXPECT_LT(shown[0].color.r, 0.5f);
  Seconds(1.5f);
  Seconds(gm().portionDrinkCoolTime);  // at full health a drink gains nothing and shows nothing
  for (const Shown& s : Numbers(scene())) EXPECT_NE(s.text.front(), '+');
}

}  // namespace
}  // namespace df::test
