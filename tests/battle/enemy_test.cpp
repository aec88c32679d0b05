// enemy_test.cpp — enemies: stage scaling, floating numbers and the flash,
// death with and without the jump, rewards and their drops, the contact
// exchange, the retreat, and kills that arrive twice.
#include <set>

#include "battle/drops_controller.h"
#include "battle/missile_controller.h"
#include "battle_fixture.h"
#include "engine/scene/physics.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"
#include "shop/shop_manager.h"
#include "shop/upgrade.h"

namespace df::test {

namespace {
// Stages single moments of the fight on a headless game and checks enemies, their drops, missiles
// and the final boss. A typical test takes one enemy from the pool with SpawnOne, which also stops
// the waves, strikes it, steps time by hand and compares health, kills, payment and sounds. Game
// time moves on through Frames, Seconds and Until, so checks placed before the next of these calls
// see the immediate effect of a blow. The helpers here search the scene for active drops and for
// the newest damage number.
std::vector<DropsController*> LiveDrops(Scene& s, bool gem) {
  std::vector<DropsController*> out;
  for (Component* c : s.components())
    if (auto* d = dynamic_cast<DropsController*>(c); d && d->gameObject().activeInHierarchy() && d->gem == gem)
      out.push_back(d);
  return out;
}
// Because new numbers go in front, the first active "t0" is the latest one. The result is null
// once all of them are inactive again.
Text* LastNumber(Scene& s) {
  // Numbers are put first among the main canvas's children.
  GameObject* canvas = s.FindAny("MainCanvas");
  for (const auto& ch : canvas->children())
    if (ch->name == "t0" && ch->activeSelf()) return ch->GetComponentInChildren<Text>(true);
  return nullptr;
}
}  // namespace

// With stage 0 and theme 0 the factors used in the next test, such as 0.05 × 0 + 1, all come to 1.
TEST_F(BattleTest, AtStageZeroAnEnemyHasItsBaseValues) {
  EnemyController* e = SpawnOne("e0_1");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->finalMaxHp, e->basicMaxHp);
  EXPECT_EQ(e->finalDamage, e->basicDamage);
  EXPECT_EQ(e->finalRewardGold, e->basicRewardGold);
  EXPECT_EQ(e->currentHp, e->finalMaxHp);
}

TEST_F(BattleTest, StageScalingUsesGrowthAndThemeButGoldSkipsTheTheme) {
  // Stage and theme are set before the spawn because the enemy's final values are read directly
  // after it, with no frame in between.
  dm().currentStage = 12;
  gm().SetTheme();
  EnemyController* e = SpawnOne("e1_0");
  const double s = 12;
  // The strength ratio is the content's tuning; the gold ratio below is fixed.
  const float strengthRatio = gm().enemyStrengthExponentialIncreaseRatio;
  EXPECT_GT(strengthRatio, 1.09f) << "strength outgrows gold";
  // At stage 12 the linear part is 0.05 × 12 + 1 = 1.6 and theme 1 adds a factor of 1.5, so the
  // exponential growth is multiplied by 2.4.
  const double strength = static_cast<double>(EnemyController::CalculateExponentialFunc(strengthRatio, 12)) *
                          static_cast<double>(0.05f * 12 + 1.f) * static_cast<double>(0.5f * 1 + 1.f);
  EXPECT_NEAR(static_cast<double>(e->finalMaxHp), static_cast<double>(e->basicMaxHp) * strength, 1e-6 * strength * 100);
  // Gold has its own linear factor, 0.04 × 12 + 1 = 1.48, and no theme factor.
  const double gold = static_cast<double>(EnemyController::CalculateExponentialFunc(1.09f, 12)) *
                      static_cast<double>(0.04f * static_cast<float>(s) + 1.f);
  EXPECT_NEAR(static_cast<double>(e->finalRewardGold), static_cast<double>(e->basicRewardGold) * gold, 1e-3);
}

TEST_F(BattleTest, AHitShowsANumberAndAFlashCriticalsRedAndLarger) {
  EnemyController* e = SpawnOne("b0_0");
  // The second argument asks for the death jump, the third marks the hit as critical.
  e->TakeDamage(Money(12.345), false, false);
  Text* n = LastNumber(scene());
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->text, Money(12.345).ToString("0.##"));
  EXPECT_EQ(n->color, (Color{1, 1, 1, 1}));
  // The scale sits on the number's parent object, not on the text. It is copied here as the base
  // for the critical number's 1.4.
  const Vec2 normal = n->gameObject().parent()->transform.localScale;
  EXPECT_EQ(e->bodySprite->color, (Color{1, 0, 0, 1}));
  Seconds(0.4f);
  EXPECT_EQ(e->bodySprite->color, (Color{1, 1, 1, 1})) << "the flash fades back to white";
  e->TakeDamage(Money(20), false, true);
  n = LastNumber(scene());
  EXPECT_EQ(n->color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(n->gameObject().parent()->transform.localScale.x, normal.x * 1.4f);
  Seconds(1.1f);
  EXPECT_EQ(LastNumber(scene()), nullptr) << "numbers go back to their pool after 1 s";
}

TEST_F(BattleTest, ContactKillDiesAfterTheJumpSkillKillAtOnce) {
  EnemyController* e = SpawnOne("e0_0");
  const int kills = dm().currentKillMonsterCount;
  e->TakeDamage(e->currentHp, true, false);
  EXPECT_TRUE(e->die);
  EXPECT_TRUE(e->gameObject().activeSelf()) << "the death jump is running";
  e->TakeDamage(Money(5), true, false);  // a hit during the jump changes nothing
  // The kill is counted when the jump ends, between 0.4 s and 0.5 s after the blow, so the two
  // waits bracket that moment.
  Seconds(0.4f);
  EXPECT_EQ(dm().currentKillMonsterCount, kills);
  Seconds(0.1f);
  EXPECT_FALSE(e->gameObject().activeSelf());
  EXPECT_EQ(dm().currentKillMonsterCount, kills + 1);

  EnemyController* f = SpawnOne("e0_0");
  // Without the jump the enemy is switched off and counted inside the call, before any frame runs.
  // Damage of twice its health still counts as one kill.
  f->TakeDamage(f->currentHp * Money(2), false, false);
  EXPECT_FALSE(f->gameObject().activeSelf());
  EXPECT_EQ(dm().currentKillMonsterCount, kills + 2);
}

TEST_F(BattleTest, AKillSplitsItsGoldOverTwoOrThreeDropsThatPayWithTheGoldLine) {
  // An increase of 0.5 at level 1 makes the gold line pay 1 + 0.5 = 1.5 times the reward.
  gm().shopManager->upgradePro[5]->increaseAmount = 0.5f;
  dm().upgradeLevel[5] = 1;
  std::set<size_t> counts;
  // Twelve kills give both possible drop counts a chance to turn up, and the fixture's fixed seed
  // makes the draws repeatable.
  for (int k = 0; k < 12; ++k) {
    EnemyController* e = SpawnOne("e0_3");
    const Money reward = e->finalRewardGold;
    e->TakeDamage(e->currentHp, false, false);
    const auto drops = LiveDrops(scene(), false);
    counts.insert(drops.size());
    Money sum;
    for (DropsController* d : drops) sum += d->rewardGoldAmount;
    // The drops together carry the plain reward. The gold line's bonus shows up in the balance
    // only when they arrive.
    EXPECT_NEAR(static_cast<double>(sum), static_cast<double>(reward), 1e-9);
    const Money gold = dm().currentGold;
    // Arrival falls between 2.15 s and 2.4 s after the kill, hence the short second wait.
    Seconds(2.15f);
    EXPECT_EQ(dm().currentGold, gold) << "nothing is paid before the drops arrive";
    Seconds(0.25f);
    EXPECT_TRUE(LiveDrops(scene(), false).empty());
    EXPECT_NEAR(static_cast<double>(dm().currentGold - gold), static_cast<double>(reward) * 1.5, 1e-6);
  }
  EXPECT_EQ(counts, (std::set<size_t>{2, 3}));
}

TEST_F(BattleTest, ABossPaysGemsOnlyOnTheFirstClearOfItsStage) {
  // Stage 3 lies below the farthest stage 5, so it counts as cleared and its boss drops no gems.
  dm().currentStage = 3;
  dm().farthestStage = 5;
  for (int k = 0; k < 5; ++k) {
    EnemyController* b = SpawnOne("b0_0");
    b->TakeDamage(b->currentHp, false, false);
  }
  EXPECT_TRUE(LiveDrops(scene(), true).empty());
  EnemyController* m = SpawnOne("m0_0");
  // A chance of 1 takes the luck out of the drop, so a single kill is enough to prove it.
  m->rewardGemPossibility = 1.f;
  m->TakeDamage(m->currentHp, false, false);
  EXPECT_EQ(LiveDrops(scene(), true).size(), 1u) << "an ordinary enemy may drop gems below the farthest stage";
  // Now the current stage is the farthest one, which makes this the first clear: three gem drops,
  // each worth one gem.
  dm().farthestStage = 3;
  EnemyController* b = SpawnOne("b0_0");
  const int gems = dm().currentGem;
  b->TakeDamage(b->currentHp, false, false);
  EXPECT_EQ(LiveDrops(scene(), true).size(), 3u);
  Seconds(2.5f);
  EXPECT_EQ(dm().currentGem, gems + 3);
}

TEST_F(BattleTest, ContactTradesBlowsAndAKillingBlowStillHurtsTheDemon) {
  EnemyController* e = SpawnOne("e0_0");
  Seconds(0.2f);
  // A ratio of 0 rules out critical hits, so the enemy loses exactly finalDamage.
  gm().criticalRatio = 0.f;
  const Money hp = gm().currentHP;
  e->HitByBasicAttack();
  EXPECT_EQ(e->currentHp, e->finalMaxHp - gm().finalDamage);
  EXPECT_EQ(gm().currentHP, hp - e->finalDamage);
  auto sounds = Sounds();
  EXPECT_EQ(Count(sounds, "PlayerAttackSound"), 1);
  EXPECT_EQ(Count(sounds, "PlayerCriticalAttackSound"), 0);
  EXPECT_EQ(gm().playerAnimator->lastTrigger(), "attack");

  gm().criticalRatio = 2.f;  // above 1: every hit is critical
  // Health equal to one plain hit makes the next contact a killing one. The demon must still lose
  // the enemy's full damage in that exchange.
  e->currentHp = gm().finalDamage;
  const Money hp2 = gm().currentHP;
  e->HitByBasicAttack();
  EXPECT_TRUE(e->die);
  EXPECT_EQ(gm().currentHP, hp2 - e->finalDamage);
  EXPECT_EQ(Count(Sounds(), "PlayerCriticalAttackSound"), 1);
  bool beaten = false;
  for (const auto& t : e->bodyAnimator->fired()) beaten |= t == "Beaten";
  EXPECT_FALSE(beaten) << "a killed enemy only plays its death jump";
}

TEST_F(BattleTest, ABossNeverFlinchesAndNeverLandsInFrontOfItsFallBackPoint) {
  EnemyController* b = SpawnOne("b0_1");
  // Enough health to outlast forty blows, so the boss stays in the fight for the whole loop.
  b->currentHp = Money(1e12);
  for (int k = 0; k < 40; ++k) {
    b->HitByBasicAttack();
    Seconds(0.5f);  // the jump back lands
    // After each landing x may not be smaller than that of reAttackPos; the 1e-4 only absorbs
    // rounding.
    EXPECT_GE(b->body->position().x, b->reAttackPos.x - 1e-4f);
    // Refilled each round, because a dead demon would turn the next contact into a retreat.
    gm().currentHP = gm().finalHP;
  }
  for (const auto& t : b->bodyAnimator->fired()) EXPECT_NE(t, "Beaten");
}

TEST_F(BattleTest, ContactWhileTheDemonIsDeadMakesTheEnemyRetreatWithoutBlows) {
  EnemyController* e = SpawnOne("e0_0");
  // The flag alone selects the retreat: neither side loses health and the enemy's collider goes
  // off at the contact.
  gm().playerDead = true;
  const Money hp = gm().currentHP;
  e->HitByBasicAttack();
  EXPECT_EQ(e->currentHp, e->finalMaxHp);
  EXPECT_EQ(gm().currentHP, hp);
  EXPECT_FALSE(e->coll->enabled());
  Seconds(0.45f);
  // The retreat has two parts: first to whenPlayerDiePos within 0.45 s, then more than 9 units
  // further left in the next 3 s.
  EXPECT_NEAR(e->body->position().x, e->whenPlayerDiePos.x, 1e-4f);
  Seconds(3.f);
  EXPECT_LT(e->body->position().x, e->whenPlayerDiePos.x - 9.f) << "then it runs off to the left";
}

TEST_F(BattleTest, AnEnemyKilledTwiceInOneFramePaysAndCountsOnce) {
  EnemyController* e = SpawnOne("e0_0");
  GameObject* m = scene().CreateObject("missile");
  auto* mc = m->AddComponent<Collider2D>();
  mc->radius = 0.2f;
  auto* missile = m->AddComponent<MissileController>();
  // The damage equals the enemy's full health, so the missile would be a kill of its own if the
  // hit were accepted.
  missile->damage = e->currentHp;
  Seconds(0.2f);
  const int kills = dm().currentKillMonsterCount;
  const int count = spawner().currentSpawnedNumber;
  // Lowered to one plain hit, so that the contact below is certain to kill.
  e->currentHp = gm().finalDamage;
  e->HitByBasicAttack();  // the contact kills with the death jump
  ASSERT_TRUE(e->die);
  // The move itself does nothing yet; the overlap is found in the next frame, while the death jump
  // is still running.
  m->SetPosition(e->coll->center());  // the missile arrives in the same frame
  Frames(1);
  // Taken during the jump, before the contact kill releases its gold. A kill by the missile would
  // have put drops here already.
  const size_t drops = LiveDrops(scene(), false).size();
  Seconds(0.6f);
  EXPECT_EQ(dm().currentKillMonsterCount, kills + 1);
  // The spawner's count falls by one, not two, so the second blow does not take another enemy off
  // the wave.
  EXPECT_EQ(spawner().currentSpawnedNumber, count - 1);
  EXPECT_EQ(drops, 0u) << "the missile found the enemy already dead";
  EXPECT_GE(LiveDrops(scene(), false).size(), 2u);
  EXPECT_LE(LiveDrops(scene(), false).size(), 3u);
}

TEST_F(BattleTest, MissilesHitOneEnemyExplodeOnTheGroundOrVanishAtABoundary) {
  // One row per outcome. An empty target means the enemy itself; otherwise the missile is put on
  // the named scene object. The last row explodes under a name that plays no sound.
  struct Case {
    const char* target;    // scene object the missile is put on
    const char* explosion;
    bool damages, explodes;
    const char* sound;     // "" for silent
  };
  const Case cases[] = {{"", "s0_0", true, true, "Skill_ShadowMissileExplosionSound"},
                        {"SkillGround", "s2_0", false, true, "Skill_MetorExplosionSound"},
                        {"SkillBoundRight", "s0_0", false, false, ""},
                        {"", "ef0", true, true, ""}};
  for (const Case& c : cases) {
    EnemyController* e = SpawnOne("b0_0");
    Seconds(0.2f);
    GameObject* m = scene().CreateObject("missile");
    // Parked far from the fight, so that it touches nothing until the test moves it onto its
    // target.
    m->SetPosition({-30.f, -30.f});
    m->AddComponent<Collider2D>()->radius = 0.1f;
    auto* missile = m->AddComponent<MissileController>();
    missile->damage = Money(7);
    missile->explosionName = c.explosion;
    Frames(1);
    // Empties the sound record, so the check below sees just what this impact plays.
    Sounds();
    // Read after the frame above, so the missile is put where the enemy stands now.
    const Vec2 at = *c.target ? scene().FindAny(c.target)->position() : e->coll->center();
    m->SetPosition(at);
    Frames(1);
    // Comparing the result with c.damages also proves that ground and boundary hits leave the
    // enemy's health alone.
    EXPECT_EQ(e->currentHp == e->finalMaxHp - Money(7), c.damages) << c.explosion << " on " << c.target;
    const auto sounds = Sounds();
    if (*c.sound) {
      EXPECT_EQ(Count(sounds, c.sound), 1) << c.explosion;
    } else {
      EXPECT_TRUE(sounds.empty()) << c.explosion << " on " << c.target;
    }
    // An explosion switches the collider off at once, though the object may stay active a little
    // longer; by 0.35 s it is gone in all cases.
    EXPECT_EQ(missile->coll->enabled(), !c.explodes);
    if (!c.explodes) {
      EXPECT_FALSE(m->activeSelf()) << "a boundary removes it at once";
    }
    Seconds(0.35f);
    EXPECT_FALSE(m->activeSelf());
    // Enemy and missile are both cleared away so the next row starts with a single target.
    e->gameObject().SetActive(false);
    scene().Destroy(m);
  }
}

TEST_F(BattleTest, DropsThrownWhileTheDemonIsDeadGoAlmostStraightUpAndStillPay) {
  gm().playerDead = true;
  for (int k = 0; k < 10; ++k) {
    GameObject* d = pool("DropsObjectPooler").GetPooledObject("d0", {0.f, 3.f}, 0.f);
    auto* rb = d->GetComponent<Rigidbody2D>();
    // The throw is read straight after the drop leaves the pool, before any frame can change it:
    // at most 0.2 sideways and at least 1 upwards.
    EXPECT_LE(std::fabs(rb->velocity.x), 0.2f + 1e-6f);
    EXPECT_GE(rb->velocity.y, 1.f);
    d->GetComponent<DropsController>()->rewardGoldAmount = Money(1);
  }
  const Money gold = dm().currentGold;
  Seconds(2.5f);
  // Ten drops of 1 gold each have to add exactly 10, even though the demon is dead.
  EXPECT_NEAR(static_cast<double>(dm().currentGold - gold), 10.0, 1e-9);
}

}  // namespace df::test

namespace df::test {

TEST_F(BattleTest, TheFinalBossJumpsBeforeTheBattleEndsAndPaysNothing) {
  // This boss differs from an ordinary enemy: it jumps even when the blow did not ask for it, and
  // playerDead is set when it comes down. The kill is still counted, but no gold drops and the
  // body stays active.
  EnemyController* boss = SpawnOne("efb0");
  ASSERT_NE(dynamic_cast<PlayerEnemy*>(boss), nullptr);
  Seconds(0.5f);
  const int kills = dm().currentKillMonsterCount;
  boss->TakeDamage(boss->currentHp, false, false);  // a skill's kill: no death motion asked for
  EXPECT_TRUE(boss->die);
  EXPECT_FALSE(gm().playerDead) << "the death jump comes first";
  EXPECT_FALSE(boss->coll->enabled());
  Seconds(0.55f);
  EXPECT_TRUE(gm().playerDead) << "its fall freezes the battle";
  EXPECT_EQ(dm().currentKillMonsterCount, kills + 1);
  EXPECT_TRUE(boss->gameObject().activeSelf()) << "it stays where it fell";
  EXPECT_TRUE(LiveDrops(scene(), false).empty());
  EXPECT_EQ(Count(Sounds(), "PlayerDieSound"), 1);
}

TEST_F(BattleTest, TheFinalBossReachesTheDemonFromEveryLaneAndStandsOnItsGround) {
  // The enemies are taken from the pool directly to choose the lane, so the waves have to be
  // stopped here instead of by SpawnOne.
  spawner().StopAllCoroutineInSpawner();
  // A demon that died on one lane would make the boss retreat on the next.
  gm().invincible = true;
  for (size_t lane = 0; lane < spawner().spawnPos.size(); ++lane) {
    // Live returns its own list, so switching objects off during the loop is harmless. It removes
    // the boss of the previous lane.
    for (EnemyController* e : Live()) e->gameObject().SetActive(false);
    GameObject* o = pool("EnemyObjectPooler").GetPooledObject("efb0", spawner().spawnPos[lane]->position(), 0.f);
    auto* boss = dynamic_cast<PlayerEnemy*>(o->GetComponent<EnemyController>());
    ASSERT_NE(boss, nullptr);
    // Walk-in (about 1 s), then a dash of at most 1.5 s + 0.5 s.
    EXPECT_TRUE(Until([&] { return boss->currentHp < boss->finalMaxHp; }, 4.f))
        << "lane " << lane << ": the final boss never touched the demon";
    GameObject* art = GameManager::FindDescendentTransform(o, "heroBody");
    // Art and shadow are measured against the lane height separately, since the body itself rests
    // at an offset above it.
    EXPECT_NEAR(art->position().y, boss->initPosY, 0.1f) << "lane " << lane << ": its feet are on its lane";
    EXPECT_NEAR(boss->shadow->position().y, boss->initPosY, 0.1f) << "lane " << lane;
  }
}

TEST_F(BattleTest, TheFinalBossStepsBackAndStandsStillWhenTheDemonFalls) {
  auto* boss = dynamic_cast<PlayerEnemy*>(SpawnOne("efb1"));
  Seconds(0.5f);
  boss->HitByBasicAttack();
  EXPECT_EQ(boss->animator->lastTrigger(), "attack");
  Seconds(0.5f);
  EXPECT_GE(boss->body->position().x, boss->reAttackPos.x - 1e-4f);
  // At rest the body's height is the lane's height plus Yoffset, so both are needed to tell that
  // the step back has landed.
  EXPECT_NEAR(boss->body->position().y, boss->initPosY + PlayerEnemy::Yoffset(ctx()), 1e-4f);
  // The same contact now takes the other path: the boss goes idle and its collider is switched
  // off, so it trades no more blows.
  gm().playerDead = true;
  boss->HitByBasicAttack();
  EXPECT_EQ(boss->animator->lastTrigger(), "idle");
  EXPECT_FALSE(boss->coll->enabled());
}

}  // namespace df::test
