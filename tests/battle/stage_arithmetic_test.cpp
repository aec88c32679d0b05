// stage_arithmetic_test.cpp — the numbers that follow from the stage: body,
// theme, theme strength, mutation chance, the chunked exponential, and what
// a death costs.
#include <cmath>

#include "battle_fixture.h"

namespace df::test {

TEST_F(BattleTest, BodyThemeAndThemeStrengthFollowTheStage) {
  // A ratio of 0.5 is exact in a float, so the products below carry no rounding.
  gm().enemyStrengthIncreaseByThemeRatio = 0.5f;
  struct Case {
    int stage, body, theme;
    float strength;  // in steps of the ratio
  };
  // Whole divisions give all three columns: body is stage / 50 modulo 2, theme is stage / 10
  // modulo 5, and strength is stage / 10 + stage / 50. Stage 99 gives body 1, theme 4 and 9 + 1 =
  // 10 steps. The strength keeps growing when body and theme start over at 100.
  const Case cases[] = {{0, 0, 0, 0},  {9, 0, 0, 0},  {10, 0, 1, 1},  {49, 0, 4, 4},  {50, 1, 0, 6},
                        {99, 1, 4, 10}, {100, 0, 0, 12}, {149, 0, 4, 16}, {150, 1, 0, 18}};
  for (const Case& c : cases) {
    dm().currentStage = c.stage;
    gm().SetPlayerCharacterNumber();
    gm().SetTheme();
    EXPECT_EQ(gm().playerNumber, c.body) << "stage " << c.stage;
    EXPECT_EQ(gm().currentThemeNumber, c.theme) << "stage " << c.stage;
    EXPECT_FLOAT_EQ(gm().IncreaseEnemyAbilityByTheme(), 0.5f * c.strength) << "stage " << c.stage;
  }
}

TEST_F(BattleTest, MutationChanceGrowsEveryFiftyStagesUpToCertainty) {
  // The chance is 0.05 + 0.2 × (stage / 50), capped at 1. Stage 200 gives 0.85, while 250 would
  // give 1.05 and is cut to 1.
  const std::pair<int, float> cases[] = {{0, 0.05f},  {49, 0.05f},  {50, 0.25f}, {99, 0.25f},
                                         {100, 0.45f}, {200, 0.85f}, {250, 1.f},  {1000, 1.f}};
  for (auto [stage, chance] : cases) {
    dm().currentStage = stage;
    spawner().CalculateMutationSpawnPossibilty();
    EXPECT_NEAR(spawner().currentMutationSpawnPossibility, chance, 1e-6f) << "stage " << stage;
  }
}

TEST(ExponentialGrowth, IsBuiltInChunksOfThirty) {
  const float x = 1.1f;
  const double p30 = static_cast<double>(std::pow(x, 30.f));
  struct Case {
    int n;
    double expected;
  };
  // The cases sit on both sides of a chunk's edge. 65 splits into 30 + 30 + 5, so two full chunks
  // are multiplied by a remainder of five.
  const Case cases[] = {{0, 1.0},
                        {29, static_cast<double>(std::pow(x, 29.f))},
                        {30, p30},
                        {60, p30 * p30},
                        {65, p30 * p30 * static_cast<double>(std::pow(x, 5.f))}};
  for (const Case& c : cases)
    EXPECT_NEAR(static_cast<double>(EnemyController::CalculateExponentialFunc(x, c.n)), c.expected,
                c.expected * 1e-9)
        << "n " << c.n;
  // A plain number, independent of the pow calls that build the table above.
  EXPECT_NEAR(static_cast<double>(EnemyController::CalculateExponentialFunc(x, 65)), 490.4, 0.1);
  // Far beyond what a float holds, the amount keeps its magnitude in units.
  const Money far = EnemyController::CalculateExponentialFunc(x, 3000);
  // 1.1 to the power 3000 is about 10^124, while a float ends near 3.4 × 10^38.
  EXPECT_GT(far.unit, 40u);
}

TEST_F(BattleTest, DeathCostsOneStageExceptOnTheFirstStageOfATheme) {
  const std::pair<int, int> cases[] = {{23, 22}, {20, 20}, {0, 0}, {11, 10}, {59, 58}};
  for (auto [before, after] : cases) {
    dm().currentStage = before;
    // The theme has to be brought in line with the new stage first, or the comparison after the
    // death would use the previous case's theme.
    gm().SetTheme();
    const int theme = gm().currentThemeNumber;
    gm().currentHP = Money(1);
    gm().TakeDamage(Money(1000));
    ASSERT_TRUE(gm().playerDead);
    // The stage is lowered by the time the demon lives again, so it is read only after this wait.
    ASSERT_TRUE(Until([&] { return !gm().playerDead; }, 6.f)) << "stage " << before;
    EXPECT_EQ(dm().currentStage, after) << "stage " << before;
    EXPECT_EQ(gm().currentThemeNumber, theme) << "a death never changes the theme";
    Seconds(5);  // let the revival finish
  }
}

}  // namespace df::test
