// player_combat_test.cpp — the demon's abilities, head-up texts, equipment
// pictures, damage taken, the hurt face, potions and the node search.
#include "battle/eyes_blink.h"
#include "battle_fixture.h"
#include "core/item_info_manager.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"
#include "shop/shop_manager.h"
#include "shop/upgrade.h"

namespace df::test {

namespace {
// Gives a test write access to one entry of the shop's upgrade list, so it can fix the amount per
// level. The level is set apart, in dm().upgradeLevel under the same index, and both are needed
// before an effect shows. An index past the end throws from at().
Upgrade& Line(GameManager& gm, int i) { return *gm.shopManager->upgradePro.at(static_cast<size_t>(i)); }
}  // namespace

// The expected number tells the orders of calculation apart. 50 × 1.2 = 60, plus the base 10 is
// 70, times 1.2 is 84. Adding the base before the upgrade would give 86.4, and adding it last
// would give 82.
TEST_F(BattleTest, AbilitiesAddTheBaseAfterTheUpgradeAndBeforeRageAndDemon) {
  ItemInfoManager::Instance(ctx())->weapons[0]->abilityAmount = Money(50);
  Line(gm(), 0).increaseAmount = 0.1f;
  dm().upgradeLevel[0] = 2;
  dm().demonLevel = 3;
  gm().SetAbilities();
  EXPECT_NEAR(static_cast<double>(gm().finalDamage), 84.0, 1e-4);  // (50 × 1.2 + 10) × 1 × 1.2
  // Rage multiplies the base too: 70 × 2 × 1.2 = 168. With the base left out of the doubling the
  // result would be 154.
  gm().rageBouns = 2.f;
  gm().SetAbilities();
  EXPECT_NEAR(static_cast<double>(gm().finalDamage), 168.0, 1e-4);

  Line(gm(), 3).increaseAmount = 0.05f;
  dm().upgradeLevel[3] = 4;
  gm().SetAbilities();
  // Nothing is added to the line's own product here: 4 levels × 0.05 = 0.2.
  EXPECT_FLOAT_EQ(gm().criticalRatio, 0.2f);
}

TEST_F(BattleTest, SetAbilitiesLeavesCurrentHealthAndTheBarShowsTheLowerShare) {
  const Money before = gm().currentHP;
  // Better equipment in slot 1 raises the maximum only. Current health stays as it was, so its
  // share of the new maximum, and with it the bar, falls below full.
  dm().currentEquippedItemNumber[1] = 5;
  gm().SetAbilities();
  gm().ResetHPBar();
  EXPECT_EQ(gm().currentHP, before);
  EXPECT_LT(gm().HPBarImage->fillAmount, 1.f);
}

TEST_F(BattleTest, HeadUpTextsUseTheirFormats) {
  dm().currentGold = Money(1234.5678);
  dm().currentGem = 42;
  dm().currentStage = 11;
  gm().ResetText();
  EXPECT_EQ(gm().goldText->text, Money(1234.5678).ToString("0.###"));
  EXPECT_EQ(gm().gemText->text, "42");
  // Stages count from 0 in the data and from 1 on screen, so 11 is shown as 12.
  EXPECT_EQ(gm().stageText->text, "关卡12");
  gm().currentHP = Money(1e9);
  gm().ResetHPBar();
  EXPECT_EQ(gm().currentHP, gm().finalHP) << "the bar caps the health";
  // Both halves read the same because the text is built from the health after it was capped, not
  // from the 1e9 set above.
  EXPECT_EQ(gm().HPText->text, gm().finalHP.ToString("0.##") + "/" + gm().finalHP.ToString("0.##"));
}

TEST_F(BattleTest, GoldIsMultipliedByTheGoldLine) {
  Line(gm(), 5).increaseAmount = 0.25f;
  dm().upgradeLevel[5] = 2;
  dm().currentGold = Money(0);
  // 100 × (1 + 2 × 0.25) = 150. The purse starts at zero, so the balance is the payment alone, and
  // the text must follow without a call to ResetText.
  gm().GetGold(Money(100));
  EXPECT_NEAR(static_cast<double>(dm().currentGold), 150.0, 1e-6);
  EXPECT_EQ(gm().goldText->text, "150");
}

TEST_F(BattleTest, EquipmentPicturesFollowTheCatalogAboveItsLastLevel) {
  EXPECT_EQ(gm().playerWeaponSpriteRenderer->sprite, "weapon_00");
  EXPECT_EQ(gm().playerShieldSpriteRenderer->sprite, "shield_00");
  EXPECT_EQ(gm().playerPortionSpriteRenderer->sprite, "potion_00");
  EXPECT_EQ(gm().normalAttackEffect, ItemInfoManager::Instance(ctx())->weapons[0]->effectName);
  // Levels 40 and 33 lie beyond the last picture, 31, and must fall back to it instead of naming a
  // sprite that the catalog lacks.
  dm().currentEquippedItemNumber = {40, 33, 31};
  // A dummy value, so that finding "ca0" afterwards proves the call assigned the effect.
  gm().criticalAttackEffect = "x";
  gm().SetItemImageAndEffect();
  EXPECT_EQ(gm().playerWeaponSpriteRenderer->sprite, "weapon_31");
  EXPECT_EQ(gm().playerShieldSpriteRenderer->sprite, "shield_31");
  EXPECT_EQ(gm().normalAttackEffect, ItemInfoManager::Instance(ctx())->weapons[31]->effectName);
  EXPECT_EQ(gm().criticalAttackEffect, "ca0");
}

TEST_F(BattleTest, InvincibleDemonTakesNothing) {
  gm().invincible = true;
  const Money hp = gm().currentHP;
  const std::string eye = gm().eyeSpriteRenderer->sprite;
  gm().TakeDamage(Money(50));
  EXPECT_EQ(gm().currentHP, hp);
  EXPECT_FALSE(gm().damagedFace);
  EXPECT_EQ(gm().eyeSpriteRenderer->sprite, eye);
}

TEST_F(BattleTest, DamageIsReducedByTheArmourLineAndShowsOneHurtFace) {
  Line(gm(), 4).increaseAmount = 0.1f;
  dm().upgradeLevel[4] = 2;
  const Money hp = gm().currentHP;
  gm().TakeDamage(Money(10));
  // Two levels of 0.1 take off a fifth: 10 × (1 − 0.2) = 8. No frame runs between the blow and
  // this check, so nothing else can change the health.
  EXPECT_NEAR(static_cast<double>(hp - gm().currentHP), 8.0, 1e-4);
  EXPECT_EQ(gm().eyeSpriteRenderer->sprite, gm().player0eyes[1]);
  Seconds(0.2f);
  gm().TakeDamage(Money(10));  // a second blow within 0.4 s
  // 0.2 + 0.21 = 0.41 s after the first blow, but only 0.21 s after the second. A timer restarted
  // by the second blow would still show the hurt face here.
  Seconds(0.21f);
  EXPECT_FALSE(gm().damagedFace) << "the face ends 0.4 s after the first blow";
  EXPECT_EQ(gm().eyeSpriteRenderer->sprite, gm().player0eyes[0]);
}

TEST_F(BattleTest, RageKeepsItsEyesOnAHitButNotOnDeath) {
  gm().rageBouns = 2.f;
  // Eye 2 is put up by hand, so the test can see whether the light blow replaces it. The deadly
  // blow further down must switch to eye 1 even though rage is still on.
  gm().ShowEye(2);
  gm().TakeDamage(Money(1));
  EXPECT_FALSE(gm().damagedFace);
  EXPECT_EQ(gm().eyeSpriteRenderer->sprite, gm().player0eyes[2]);
  gm().TakeDamage(Money(1e6));
  EXPECT_TRUE(gm().playerDead);
  EXPECT_EQ(gm().eyeSpriteRenderer->sprite, gm().player0eyes[1]);
  EXPECT_EQ(gm().currentHP, Money(0));
  EXPECT_EQ(gm().HPText->text.substr(0, 2), "0/") << "never a negative health";
}

TEST_F(BattleTest, PotionComesAfterAFullIntervalAndNeverOverfills) {
  // Without enemies no blow disturbs the health, and with the manager's coroutines stopped the
  // loop started below is the only one that drinks.
  spawner().StopAllCoroutineInSpawner();
  gm().StopAllCoroutines();
  gm().portionDrinkCoolTime = 2.f;
  gm().currentHP = gm().finalHP - Money(10);
  gm().StartCoroutine(gm().ActivePortion());
  // 1.9 s and then 0.2 s straddle the 2 s interval, which shows that the loop waits before its
  // first drink.
  Seconds(1.9f);
  EXPECT_EQ(gm().currentHP, gm().finalHP - Money(10));
  Seconds(0.2f);
  EXPECT_EQ(gm().currentHP, gm().finalHP) << "a drink heals, capped at the maximum";
  EXPECT_EQ(Count(Sounds(), "GetPotionSound"), 1);
  EXPECT_TRUE(gm().playerPortionSpriteRenderer->gameObject().activeSelf());
  // Brings the clock to 4.1 s, past the second interval at 4 s.
  Seconds(2.f);
  EXPECT_EQ(gm().currentHP, gm().finalHP) << "a drink at full health changes nothing";
}

TEST_F(BattleTest, TheDemonBlinksWithinItsPauseRangeForABlinkDuration) {
  auto* blink = gm().currentPlayer->GetComponentInChildren<EyesBlink>();
  ASSERT_NE(blink, nullptr);
  ASSERT_EQ(blink->eyes.size(), 1u);
  SpriteRenderer* lid = blink->eyes[0];
  // The pause counts down, so the lower bound allows for one frame that has already been taken
  // off.
  EXPECT_GE(blink->nextBlinkTime, blink->blinkFrequencyMin - 1.f / 60.f);
  EXPECT_LE(blink->nextBlinkTime, blink->blinkFrequencyMax);
  ASSERT_TRUE(Until([&] { return lid->sprite == blink->ClosedEye; }, 5.1f)) << "a blink within the longest pause";
  Seconds(0.12f);
  EXPECT_EQ(lid->sprite, blink->OpenedEye);
  // Once the lid is open again a new pause has been drawn. The 0.2 s allows for the part of it
  // that has already run.
  EXPECT_GE(blink->nextBlinkTime, blink->blinkFrequencyMin - 0.2f);
}

TEST_F(BattleTest, NodeSearchIsDepthFirstPreOrderAndSkipsTheRoot) {
  GameObject* root = scene().CreateObject("x");
  GameObject* a = scene().CreateObject("a", root);
  // This node lies one level deeper than its namesake but under the first child, so a
  // breadth-first search would return the other one.
  GameObject* deep = scene().CreateObject("x", a);  // found before the later sibling
  scene().CreateObject("x", root);
  EXPECT_EQ(GameManager::FindDescendentTransform(root, "x"), deep);
  EXPECT_EQ(GameManager::FindDescendentTransform(root, "none"), nullptr);
  // The start object bears the name itself and has no children, so a null result shows that the
  // root is never compared.
  EXPECT_EQ(GameManager::FindDescendentTransform(deep, "x"), nullptr);
}

TEST_F(BattleTest, BodyFollowsTheStageAtStartUp) {
  // Stage 50 is the first with body 1, and it has to be set before the relaunch because the choice
  // is made only at creation.
  dm().currentStage = 50;
  host_->Relaunch();  // the body is chosen when the battle controller is created
  Frames(1);
  EXPECT_EQ(gm().playerNumber, 1);
  ASSERT_NE(gm().currentPlayer, nullptr);
  EXPECT_EQ(gm().currentPlayer->name, "demon1");
  EXPECT_EQ(gm().eyeSpriteRenderer->sprite, "demon1_eye_normal");
}

}  // namespace df::test
