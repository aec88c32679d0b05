// skill_effects_test.cpp — what each skill does when it fires: its strength,
// its damage, heal, stock and cooldown arithmetic, its timings, the
// overlapping of two activations, and that nothing stays behind when a skill
// ends across a death, a stage change or a relaunch.
#include "skill_fixture.h"

namespace df::test {

namespace {
// Amounts are turned into double so that a spread can be checked between bounds, which an exact
// comparison of two Money values could not express.
double D(const Money& m) { return static_cast<double>(m); }
}  // namespace

// ---- activation ----------------------------------------------------------------------

TEST_F(SkillEffectsTest, ActivationCountsCastsAndIsRefusedWhileDead) {
  Animator* anim = gm().playerAnimator;
  // Taking the fired triggers also empties the list, so the count below holds the casts of this
  // test alone.
  anim->TakeFired();
  const int before = dm().currentUseSkillCount;
  // A number outside the eleven still counts and casts, and does nothing else.
  sk().ActivateSkill(11);
  sk().ActivateSkill(-1);
  EXPECT_EQ(dm().currentUseSkillCount, before + 2);
  EXPECT_EQ(Count(anim->TakeFired(), "cast"), 2);
  EXPECT_TRUE(Sounds().empty());

  gm().playerDead = true;
  // Every valid number is tried while dead, and the use count stays at before + 2, so the refusal
  // has to come ahead of the counting, the cast and the sound. The frame that follows gives a
  // delayed start the chance to show itself.
  for (int s = 0; s < kSkillCount; ++s) sk().ActivateSkill(s);
  Frames(1);
  EXPECT_EQ(dm().currentUseSkillCount, before + 2);
  EXPECT_TRUE(anim->TakeFired().empty());
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(LiveSkillObjects(), 0);
  EXPECT_EQ(ShownEffectObjects(), 0);
}

// Both skills get the same numbers, so 6 against 4 comes from the rule alone. Level 2 matters: at
// level 0 both rules would give 3 and the test could not tell them apart.
TEST_F(SkillEffectsTest, StrengthFollowsTheLevelByEachRule) {
  skill(1).basicAmount = 3.f;
  skill(1).increaseAmount = 0.5f;
  dm().skillUpgradeLevel[1] = 2;
  EXPECT_FLOAT_EQ(sk().SkillAmountNow(1), 6.f);  // multiplying: (0.5 × 2 + 1) × 3
  skill(6).basicAmount = 3.f;
  skill(6).increaseAmount = 0.5f;
  dm().skillUpgradeLevel[6] = 2;
  EXPECT_FLOAT_EQ(sk().SkillAmountNow(6), 4.f);  // adding: 0.5 × 2 + 3
}

// ---- attacks ---------------------------------------------------------------------------

TEST_F(SkillEffectsTest, LightningStrikesTheFirstLivingEnemyWithinTheSpread) {
  gm().finalDamage = Money(100);
  skill(1).basicAmount = 3.f;
  skill(1).increaseAmount = 0.5f;
  dm().skillUpgradeLevel[1] = 2;  // K = 600 × R
  // The dying enemy is handed out before the living one and stays active, so only its die flag can
  // make the strike go past it.
  EnemyController* dead = Dummy();
  dead->die = true;
  EnemyController* target = Dummy("e0_1");
  bool varied = false;
  double last = -1;
  // Strength 6 on a damage of 100 gives 510 to 690 a strike. Twelve strikes take at most 8,280 of
  // the target's 1,000,000, so it lives through them all and stays the one that is struck.
  for (int i = 0; i < 12; ++i) {
    const Money hp = target->currentHp;
    sk().ActivateSkill(1);
    const double dealt = D(hp) - D(target->currentHp);
    EXPECT_GE(dealt, 600 * 0.85 - 1e-6);
    EXPECT_LE(dealt, 600 * 1.15 + 1e-6);
    // The start value of -1 keeps the first strike from being compared with nothing. One differing
    // pair in a row is enough, so a chance repeat does no harm.
    varied |= last >= 0 && dealt != last;
    last = dealt;
  }
  EXPECT_TRUE(varied) << "a fresh spread at every use";
  EXPECT_EQ(D(dead->currentHp), 1e6) << "a dying enemy is passed over";
  EXPECT_EQ(Count(Sounds(), "Skill_LighteningSound"), 12);
  EXPECT_FALSE(LiveOf("s1").empty());
  Seconds(2.1f);
  EXPECT_TRUE(LiveOf("s1").empty());
  EXPECT_TRUE(LiveOf("s1_0").empty());
}

// The fixture has stopped the waves and no dummy is placed. The use is still counted, while the
// sound and the strike object both depend on finding a target.
TEST_F(SkillEffectsTest, LightningWithNobodyToStrikeOnlyCounts) {
  const int before = dm().currentUseSkillCount;
  sk().ActivateSkill(1);
  EXPECT_EQ(dm().currentUseSkillCount, before + 1);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_TRUE(LiveOf("s1").empty());
}

TEST_F(SkillEffectsTest, MissilesAndMeteorsCarryTheirOwnSpreadAndAllComeDown) {
  gm().finalDamage = Money(10);
  Strength(0, 2.f);  // K = 20
  Strength(2, 5.f);  // K = 50
  Dummy();
  sk().ActivateSkill(0);
  sk().ActivateSkill(2);
  // The lists are taken before any frame runs. All 5 missiles and 20 meteors are therefore handed
  // out at the activation itself, and only their departure is staggered.
  const auto missiles = LiveOf("s0");
  const auto meteors = LiveOf("s2");
  ASSERT_EQ(missiles.size(), 5u);
  ASSERT_EQ(meteors.size(), 20u);
  for (auto [list, k, blast] : {std::tuple{missiles, 20.0, "s0_0"}, std::tuple{meteors, 50.0, "s2_0"}})
    for (GameObject* o : list) {
      auto* m = o->GetComponent<MissileController>();
      EXPECT_EQ(m->explosionName, blast);
      EXPECT_GE(D(m->damage), k * 0.85 - 1e-6);
      EXPECT_LE(D(m->damage), k * 1.15 + 1e-6);
      // This holds for the late ones too: an object still waiting for its turn already has a
      // running tween, which is what will bring it down and back to the pool.
      EXPECT_TRUE(m->actionTween.IsActive());
    }
  // No frame has passed, so the first of each list still stands at its starting point: missiles
  // leave from the player, meteors from the skill's spawn position.
  EXPECT_EQ(missiles.front()->position(), sk().playerPos);
  EXPECT_EQ(meteors.front()->position(), sk().skillSpawnPos);
  // The last missile leaves 0.8 s late and the last meteor 1.9 s late; every one
  // ends on an enemy, the ground or a bound, and its burst fades.
  Seconds(5.f);
  EXPECT_EQ(LiveSkillObjects(), 0);
}

TEST_F(SkillEffectsTest, GroundFireTicksTwentyTwoTimesThenSinksAndGoesOut) {
  gm().finalDamage = Money(100);
  Strength(3, 1.f);  // K = 100; a tick is 30 × R
  EnemyController* e = Dummy();
  sk().ActivateSkill(3);
  EXPECT_EQ(Count(Sounds(), "Skill_FlameSound"), 1);
  ASSERT_EQ(LiveOf("s3").size(), 1u);
  // The pointer is kept because the parent will be switched off later, when LiveOf no longer finds
  // it. The pooled object itself survives, so its scale can still be read.
  GameObject* fire = LiveOf("s3")[0]->FindDescendant("GroundFire");
  ASSERT_NE(fire, nullptr);
  std::vector<int> tickFrames;
  Money hp = e->currentHp;
  for (int f = 1; f <= 60 * 4; ++f) {
    Frames(1);
    // A drop in health marks a tick, at most one a frame. Two ticks falling in one frame would
    // take at least 51, above the bound of 34.5, so they could not pass unseen as one.
    if (e->currentHp < hp) {
      const double dealt = D(hp) - D(e->currentHp);
      EXPECT_GE(dealt, 30 * 0.85 - 1e-4);
      EXPECT_LE(dealt, 30 * 1.15 + 1e-4);
      tickFrames.push_back(f);
      hp = e->currentHp;
    }
    if (f == 190) {
      EXPECT_NEAR(fire->transform.localScale.y, 8.f, 0.3f) << "risen to its full height";
    }
  }
  ASSERT_EQ(tickFrames.size(), 22u);
  // At 60 frames a second, 0.15 s is 9 frames.
  EXPECT_EQ(tickFrames.front(), 9) << "the first tick 0.15 s after the activation";
  EXPECT_TRUE(LiveOf("s3").empty()) << "switched off half a second after the last tick";
  // The fire goes back to the pool, so its height must be restored on the way out; otherwise the
  // next ground fire would begin at the full height of about 8 instead of growing from 1.
  EXPECT_FLOAT_EQ(fire->transform.localScale.y, 1.f);
  EXPECT_EQ(LiveOf("s3_0").size(), 1u);
  Seconds(2.1f);
  EXPECT_TRUE(LiveOf("s3_0").empty()) << "the burst goes out 6 s after the activation";
}

TEST_F(SkillEffectsTest, BigLightningDischargesAfterTheChargeWithTheStrengthOfItsActivation) {
  gm().finalDamage = Money(100);
  Strength(4, 2.f);  // K = 200 × R, one R for every enemy
  EnemyController* a = Dummy();
  EnemyController* b = Dummy("e0_1");
  sk().ActivateSkill(4);
  EXPECT_EQ(Count(Sounds(), "Skill_BigLighteningExplosionSound"), 1);
  // A discharge that read these values late would deal about 1e6 × 100 = 1e8, far over the 230
  // allowed below, so the damage has to be fixed when the skill is activated.
  gm().finalDamage = Money(1e6);  // a change after the activation does not reach the discharge
  Strength(4, 100.f);
  // The two waits bracket the discharge: at 1.9 s the enemies are untouched and the charge has
  // more than doubled in size, and by 2.1 s the blow has landed and the burst has replaced the
  // charge.
  Seconds(1.9f);
  EXPECT_EQ(D(a->currentHp), 1e6);
  ASSERT_EQ(LiveOf("s4").size(), 1u);
  EXPECT_GT(LiveOf("s4")[0]->transform.localScale.x, 2.f);
  Seconds(0.2f);
  const double dealt = 1e6 - D(a->currentHp);
  EXPECT_GE(dealt, 200 * 0.85 - 1e-3);
  EXPECT_LE(dealt, 200 * 1.15 + 1e-3);
  // Exact equality is intended. With a separate draw for each enemy the two healths would almost
  // surely differ.
  EXPECT_EQ(a->currentHp, b->currentHp);
  EXPECT_TRUE(LiveOf("s4").empty());
  ASSERT_EQ(LiveOf("s4_0").size(), 1u);
  Seconds(2.1f);
  EXPECT_EQ(LiveSkillObjects(), 0);
  sk().ActivateSkill(4);
  EXPECT_FLOAT_EQ(LiveOf("s4")[0]->transform.localScale.x, 1.f) << "the charge starts small again";
}

// ---- supporting skills --------------------------------------------------------------------

TEST_F(SkillEffectsTest, HealRestoresItsShareUpToTheMaximum) {
  Strength(5, 0.3f);
  struct Case {
    double before, after;
  };
  // The share is taken of the maximum, not of the health left: 0.3 × 100 = 30, so 20 becomes 50,
  // while 90 would reach 120 and stops at 100. At full health the skill still fires and sounds.
  for (Case c : {Case{20, 50}, Case{90, 100}, Case{100, 100}}) {
    gm().finalHP = Money(100);
    gm().currentHP = Money(c.before);
    sk().ActivateSkill(5);
    EXPECT_NEAR(D(gm().currentHP), c.after, 1e-4) << "from " << c.before;
  }
  EXPECT_EQ(Count(Sounds(), "Skill_healSound"), 3);
  EXPECT_TRUE(sk().heal->activeSelf());
  Seconds(2.05f);
  EXPECT_FALSE(sk().heal->activeSelf());
}

TEST_F(SkillEffectsTest, ItemChargingAddsTheWholePartUpToTheStockMaximum) {
  Strength(9, 2.9f);
  const int cap = shop().CalculateFinalMakingMaxNumber(dm().makingUpgradeLevel[1]);
  // With a smaller stock maximum the first case, 0 to 2, would not clearly differ from a stock
  // that had been filled up.
  ASSERT_GE(cap, 3);
  struct Case {
    int before, after;
  };
  // A strength of 2.9 adds 2, because the fraction is dropped and not rounded. One below the
  // maximum, only one of the two fits.
  for (Case c : {Case{0, 2}, Case{cap - 1, cap}, Case{cap, cap}}) {
    dm().currentMakableNumber = c.before;
    sk().ActivateSkill(9);
    EXPECT_EQ(dm().currentMakableNumber, c.after) << "from " << c.before;
    EXPECT_EQ(shop().currentMakableItemNumberText->text.substr(0, std::to_string(c.after).size()),
              std::to_string(c.after));
  }
  Strength(9, 1e30f);  // a strength beyond any int fills the stock
  dm().currentMakableNumber = 0;
  // Converting 1e30 straight to an int is undefined in C++, so the strength has to be bounded
  // before it becomes a whole number.
  sk().ActivateSkill(9);
  EXPECT_EQ(dm().currentMakableNumber, cap);
  const auto sounds = Sounds();
  EXPECT_EQ(sounds.front(), "Skill_itemChargingSound");
  EXPECT_TRUE(sk().itemCharging->activeSelf());
  Seconds(2.55f);
  EXPECT_FALSE(sk().itemCharging->activeSelf());
}

TEST_F(SkillEffectsTest, CooldownDecreaseShortensTheOtherSlotsByTheirFullCooldowns) {
  Strength(10, 0.5f);
  // Cooldowns are held by slot and strengths by skill number, so the equipped list is what links
  // them: slot 1 holds skill 0 and slot 2 holds skill 1. The -1 marks a slot with no skill, which
  // has no full cooldown to take a share of.
  dm().equippedSkillNumber = {10, 0, 1, -1};
  dm().skillCoolTime = {0.f, 20.f, 10.f, 7.f};
  sk().ActivateSkill(10);
  EXPECT_FLOAT_EQ(dm().skillCoolTime[0], 0.f) << "the firing slot is counted after the skill";
  EXPECT_FLOAT_EQ(dm().skillCoolTime[1], 5.f);   // 20 − 0.5 × 30
  EXPECT_FLOAT_EQ(dm().skillCoolTime[2], 0.f);   // 10 − 15, floored
  EXPECT_FLOAT_EQ(dm().skillCoolTime[3], 7.f) << "an empty slot is left alone";
  // A halved cooldown halves the cut too.
  dm().skillCoolTimeUpgrade[0] = 0.5f;
  dm().skillCoolTime[1] = 10.f;
  // The upgrade belongs to skill 0, which sits in slot 1, so its full cooldown is now 30 × 0.5 =
  // 15. Half of that is 7.5, and 10 − 7.5 leaves 2.5.
  sk().ActivateSkill(10);
  EXPECT_FLOAT_EQ(dm().skillCoolTime[1], 2.5f);
  EXPECT_EQ(Count(Sounds(), "Skill_coolTimeDecreaseSound"), 2);
}

TEST_F(SkillEffectsTest, MoneyFountainPaysTwentyTimesOverOnePointNineSeconds) {
  dm().currentGold = Money(0);
  gm().standardRewardGold = Money(1000);
  EXPECT_EQ(D(sk().CalculateGetMoney()), 500);
  // One payment is the strength times half the standard reward, 2 × 500 = 1,000. One comes at once
  // and 19 more follow over 1.9 s, which makes 20,000.
  Strength(8, 2.f);
  sk().ActivateSkill(8);
  EXPECT_EQ(D(dm().currentGold), 1000) << "the first payment at once";
  EXPECT_TRUE(sk().moneyFountain->activeSelf());
  Seconds(1.9f);
  EXPECT_EQ(D(dm().currentGold), 20000);
  // The fountain is still shown after its last payment, so this wait proves that it pays nothing
  // more before it is hidden.
  Seconds(1.2f);
  EXPECT_EQ(D(dm().currentGold), 20000);
  EXPECT_EQ(Count(Sounds(), "GetCoinSound"), 20);
  EXPECT_EQ(gm().goldText->text, Money(20000).ToString("0.###"));
  EXPECT_FALSE(sk().moneyFountain->activeSelf()) << "hidden 3 s after the activation";
}

TEST_F(SkillEffectsTest, ShieldBlocksDamageForItsSecondsAndALaterOneKeepsItsOwn) {
  Strength(6, 3.f);
  const Money full = gm().currentHP;
  sk().ActivateSkill(6);
  EXPECT_EQ(Sounds().front(), "Skill_shieldSound");
  EXPECT_TRUE(gm().invincible);
  gm().TakeDamage(Money(1e9));
  EXPECT_EQ(gm().currentHP, full);
  Seconds(2.f);
  sk().ActivateSkill(6);  // a second shield with a second of the first left
  // The first shield runs from 0 to 3 s and the second from 2 to 5 s. This looks at 3.5 s, after
  // the first has ended, and the next wait reaches 5.1 s, after both.
  Seconds(1.5f);
  EXPECT_TRUE(gm().invincible) << "the first end does not cut the second shield short";
  EXPECT_TRUE(sk().invincibleShield->activeSelf());
  Seconds(1.6f);
  EXPECT_FALSE(gm().invincible);
  EXPECT_FALSE(sk().invincibleShield->activeSelf());
  EXPECT_EQ(sk().RunningShields(), 0);
}

TEST_F(SkillEffectsTest, RageDoublesAbilitiesFillsHealthAndWearsOff) {
  Strength(7, 4.f);
  // The abilities are computed once before they are read, so the doubled values are compared with
  // the same calculation without rage. Health is halved next, to make the filling visible.
  gm().SetAbilities();
  const Money damage = gm().finalDamage, hp = gm().finalHP;
  gm().currentHP = hp * Money(0.5);
  sk().ActivateSkill(7);
  EXPECT_EQ(Sounds().front(), "Skill_rageSound");
  EXPECT_NEAR(D(gm().finalDamage), 2 * D(damage), 1e-6);
  EXPECT_NEAR(D(gm().finalHP), 2 * D(hp), 1e-6);
  EXPECT_EQ(gm().currentHP, gm().finalHP) << "filled to the doubled maximum";
  EXPECT_EQ(gm().eyeSpriteRenderer->sprite, gm().player0eyes[2]);
  EXPECT_EQ(gm().currentDamageText->text, gm().finalDamage.ToString("0.##"));
  EXPECT_TRUE(sk().rageMode->activeSelf());
  Seconds(4.05f);
  EXPECT_FLOAT_EQ(gm().rageBouns, 1.f);
  EXPECT_EQ(gm().finalDamage, damage);
  EXPECT_EQ(gm().currentHP, hp) << "cut down to the normal maximum";
  EXPECT_EQ(gm().eyeSpriteRenderer->sprite, gm().player0eyes[0]);
  EXPECT_FALSE(sk().rageMode->activeSelf());
}

// ---- nothing stays behind ----------------------------------------------------------------------

namespace {
// Fires every timed skill at once: rage and shield last 3 s, the rest their own times.
void FireEverything(SkillEffectsTest* t, SkillManager& sk) {
  (void)t;
  // The caller sets the strengths of 6 and 7, which are their durations in seconds; without that
  // they would last the fixture's 1 s. Skill 1 is not in the list.
  for (int s : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10}) sk.ActivateSkill(s);
}
}  // namespace

TEST_F(SkillEffectsTest, SkillsEndingAcrossADeathAndTheRestartLeaveNothingStuck) {
  Strength(6, 3.f);
  Strength(7, 3.f);
  Dummy();
  gm().SetAbilities();
  const Money damage = gm().finalDamage, hp = gm().finalHP;
  FireEverything(this, sk());
  Frames(30);
  gm().invincible = false;  // let the killing blow through
  gm().TakeDamage(gm().currentHP * Money(10));
  ASSERT_TRUE(gm().playerDead);
  // Put back so that the shield's own end has something to clear; otherwise the later check would
  // pass without the shield having ended properly.
  gm().invincible = true;
  Seconds(3.f);  // rage and shield end while the demon lies dead
  EXPECT_FLOAT_EQ(gm().rageBouns, 1.f);
  EXPECT_FALSE(gm().invincible);
  EXPECT_EQ(gm().eyeSpriteRenderer->sprite, gm().player0eyes[1]) << "a fallen demon keeps his hurt eyes";
  ASSERT_TRUE(Until([&] { return !gm().playerDead; }, 10.f));
  // Keep the new wave off the demon, so that only the skills' ends act on him.
  spawner().StopAllCoroutineInSpawner();
  // A hit from the new wave would lower the health, which has to equal the normal maximum exactly
  // below.
  for (EnemyController* e : Live()) e->gameObject().SetActive(false);
  Seconds(7.f);
  EXPECT_FLOAT_EQ(gm().rageBouns, 1.f);
  EXPECT_FALSE(gm().invincible);
  EXPECT_EQ(gm().finalDamage, damage);
  EXPECT_EQ(gm().finalHP, hp);
  EXPECT_EQ(gm().currentHP, hp);
  EXPECT_EQ(gm().eyeSpriteRenderer->sprite, gm().player0eyes[0]);
  EXPECT_EQ(ShownEffectObjects(), 0);
  EXPECT_EQ(LiveSkillObjects(), 0);
}

TEST_F(SkillEffectsTest, SkillsEndingDuringAThemeChangeLeaveNothingStuck) {
  Strength(6, 3.f);
  Strength(7, 3.f);
  gm().SetAbilities();
  const Money damage = gm().finalDamage;
  FireEverything(this, sk());
  // The stage change starts in the same frame as the skills, so their timers have to run out while
  // it is under way. The 12 s wait outlasts every effect.
  spawner().StartCoroutine(spawner().StartNewStage(true, 0.f));
  Seconds(12.f);
  EXPECT_FLOAT_EQ(gm().rageBouns, 1.f);
  EXPECT_FALSE(gm().invincible);
  EXPECT_EQ(gm().finalDamage, damage);
  EXPECT_EQ(ShownEffectObjects(), 0);
  EXPECT_EQ(LiveSkillObjects(), 0);
}

TEST_F(SkillEffectsTest, ARelaunchDuringRageAndShieldStartsWithoutThem) {
  // Durations of 30 s cannot run out in the dozen frames used here, so if both are gone
  // afterwards, the relaunch removed them.
  Strength(6, 30.f);
  Strength(7, 30.f);
  sk().ActivateSkill(6);
  sk().ActivateSkill(7);
  Frames(10);
  ASSERT_TRUE(Run("relaunch").value("ok", false));
  Frames(2);
  EXPECT_FLOAT_EQ(gm().rageBouns, 1.f);
  EXPECT_FALSE(gm().invincible);
  // The effects are looked up by name in the scene after the relaunch, so no pointer taken before
  // it is used.
  EXPECT_FALSE(scene().FindAny("RageModeEffect")->activeSelf());
  EXPECT_FALSE(scene().FindAny("InvincibleShieldEffect")->activeSelf());
}

}  // namespace df::test
