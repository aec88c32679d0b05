// The state record's singleton rule, the catalog's growth above level 31,
// and the object pool's handing out, growth and timed return.
#include <gtest/gtest.h>

#include "content/core_content.h"
#include "core/core_statics.h"
#include "core/data_manager.h"
#include "core/item_info_manager.h"
#include "core/money_json.h"
#include "core/object_pooler.h"
#include "engine/context.h"
#include "engine/scene/engine_types.h"
#include "engine/scene/prefabs.h"
#include "engine/automation/registry.h"

namespace df {
namespace {

// Gives each test a fresh context and scene with the core types registered and the content loaded,
// so components added in a test body find their data in place.
class CoreFixture : public ::testing::Test {
 protected:
  CoreFixture() {
    ExposeEngine(ctx.registry());
    DataManager::Expose(ctx.registry());
    ItemInfoManager::Expose(ctx.registry());
    ObjectPooler::Expose(ctx.registry());
    LoadCoreContent(ctx.Get<CoreContent>(), std::string(DF_SOURCE_DIR) + "/assets");
  }
  // One step of 1/60 s. The clock moves before the scene ticks, so components see the new time
  // within the same frame.
  void Frame() {
    ctx.time.Advance(1.f / 60.f);
    scene.Tick();
  }
  Context ctx;
  // Built from ctx, so it must be declared after it; it is then also destroyed first.
  Scene scene{ctx};
};

TEST_F(CoreFixture, SecondStateRecordDestroysItselfAndTheFirstKeepsItsValues) {
  auto* first = scene.CreateObject("DataManager")->AddComponent<DataManager>();
  first->currentGem = 77;
  EXPECT_FLOAT_EQ(first->bgmVolumeScale, 0.7f);
  EXPECT_FLOAT_EQ(first->sfxVolumeScale, 1.f);
  GameObject* dup = scene.CreateObject("DataManager");
  dup->AddComponent<DataManager>();
  // The duplicate's removal is checked only after a full frame has run.
  Frame();
  EXPECT_EQ(DataManager::Instance(ctx), first);
  EXPECT_EQ(first->currentGem, 77);
  // Neither object was given a tag, so this counts the survivors: one left means the duplicate's
  // whole object went, not just its component.
  EXPECT_EQ(scene.FindGameObjectsWithTag("Untagged").size(), 1u);
  // Survives a scene clear.
  scene.Clear();
  EXPECT_EQ(scene.Find("DataManager"), &first->gameObject());
}

TEST_F(CoreFixture, FirstRunContentFillsTheRecord) {
  auto* dm = scene.CreateObject("DataManager")->AddComponent<DataManager>();
  EXPECT_EQ(dm->equippedSkillNumber[0], -1);
  EXPECT_FLOAT_EQ(dm->skillCoolTimeUpgrade[10], 1.f);
  // The result points at the record's own field, so writes through it reach the record. An index
  // past the last kind gives null.
  EXPECT_EQ(dm->LevelCounters(2), &dm->currentBeMadePortionInfo);
  EXPECT_EQ(dm->LevelCounters(3), nullptr);
}

TEST_F(CoreFixture, CatalogGrowsByOnePointSevenAboveLevel31) {
  auto* info = scene.CreateObject("ItemInfoManager")->AddComponent<ItemInfoManager>();
  // Level 31 is the last entry in the table and the base for growth. Level 32 is s31 x 1.7 and
  // level 33 is s31 x 1.7 x 1.7, about 2.89 times.
  const Money s31 = info->shields[31]->abilityAmount;
  EXPECT_TRUE(info->CalculateItemInfo(1, 31) == s31);
  const Money s32 = info->CalculateItemInfo(1, 32);
  // The expected ratio is 1.7f widened to double, not the decimal 1.7, which would miss the
  // tolerance.
  EXPECT_NEAR(static_cast<double>(s32 / s31), 1.7000000476837158, 1e-9);
  const Money s33 = info->CalculateItemInfo(1, 33);
  EXPECT_NEAR(static_cast<double>(s33 / s31), static_cast<double>(std::pow(1.7f, 2.f)), 1e-6);
  // Unknown kinds on either side of the valid range yield zero.
  EXPECT_TRUE(info->CalculateItemInfo(3, 5) == Money(0.0));
  EXPECT_TRUE(info->CalculateItemInfo(-1, 0) == Money(0.0));
  // The entry lookup does not grow; above 31 it stays at the last entry.
  EXPECT_EQ(info->EntryFor(0, 40), info->weapons[31]);
}

class PoolFixture : public CoreFixture {
 protected:
  PoolFixture() {
    ctx.Get<PrefabLibrary>().Add("spark", {{"name", "spark"}});
    pooler = scene.CreateObject("ParticleObjectPooler")->AddComponent<ObjectPooler>();
    // Registers three copies. The pool has to be added before the frame below, since that is when
    // it gets filled.
    pooler->pools.push_back({"spark", "spark", 3, {}});
    Frame();  // Start fills the pools
  }
  ObjectPooler* pooler = nullptr;
};

TEST_F(PoolFixture, FillsAtStartSwitchedOffAndHandsOutTheFirstFree) {
  ASSERT_EQ(pooler->PoolCount("spark"), 3);
  for (GameObject* o : pooler->pools[0].PooledObjects) EXPECT_FALSE(o->activeSelf());
  GameObject* a = pooler->GetPooledObject("spark", {1, 2});
  EXPECT_EQ(a, pooler->pools[0].PooledObjects[0]);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->position(), (Vec2{1, 2}));
  EXPECT_EQ(pooler->objectNumber, 0);
}

TEST_F(PoolFixture, GrowsWhenAllAreInUseAndKeepsTheNewCopy) {
  for (int i = 0; i < 3; ++i) pooler->GetPooledObject("spark", {});
  GameObject* fourth = pooler->GetPooledObject("spark", {});
  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(pooler->PoolCount("spark"), 4);
  // Switching the extra copy off returns it to the pool; the count stays at 4 because growth is
  // permanent.
  fourth->SetActive(false);
  EXPECT_EQ(pooler->PoolCount("spark"), 4);
}

// With growth off, null is a normal result that callers must handle, and an unknown tag gives the
// same.
TEST_F(PoolFixture, WithoutGrowthAFullPoolYieldsNothing) {
  pooler->willGrow = false;
  for (int i = 0; i < 3; ++i) ASSERT_NE(pooler->GetPooledObject("spark", {}), nullptr);
  EXPECT_EQ(pooler->GetPooledObject("spark", {}), nullptr);
  EXPECT_EQ(pooler->GetPooledObject("no-such-tag", {}), nullptr);
}

TEST_F(PoolFixture, TimedReturnWaitsInGameTimeAndTheCopyIsReusedFirst) {
  GameObject* a = pooler->GetPooledObject("spark", {});
  pooler->GetPooledObject("spark", {});
  // Two seconds are 120 frames. The 240 paused frames must not count, 119 running ones are still
  // too few, and the next one switches the copy off.
  pooler->DisableParticleSystem(a, 2.f);
  ctx.time.timeScale = 0.f;  // paused: effects stay on
  for (int i = 0; i < 240; ++i) Frame();
  EXPECT_TRUE(a->activeSelf());
  ctx.time.timeScale = 1.f;
  for (int i = 0; i < 119; ++i) Frame();
  EXPECT_TRUE(a->activeSelf());
  Frame();
  EXPECT_FALSE(a->activeSelf());
  // Index 2 is also free, but the search takes the first free copy in list order, and this one
  // sits at index 0.
  EXPECT_EQ(pooler->GetPooledObject("spark", {}), a);
}

TEST_F(PoolFixture, AutomationReachesThisPoolByNameAndItsTimedReturn) {
  std::string err;
  Registry& r = ctx.registry();
  // The call goes by the scene object's name, not the class name, and a returned object comes back
  // as its own name.
  EXPECT_EQ(r.Call(scene, "ParticleObjectPooler.GetPooledObject", {"spark", 0, 0}, err), "spark") << err;
  GameObject* a = pooler->pools[0].PooledObjects[0];
  ASSERT_TRUE(a->activeSelf());
  // The object argument is looked up by name among active objects, which is why the copy must be
  // on first. Half a second is the 30 frames run below.
  r.Call(scene, "ParticleObjectPooler.DisableParticleSystem", {"spark", 0.5}, err);
  EXPECT_EQ(err, "");
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(a->activeSelf());
  r.Call(scene, "ParticleObjectPooler.DisableParticles", {"no-such-object", 1}, err);
  EXPECT_NE(err.find("no active scene object named no-such-object"), std::string::npos) << err;
}

}  // namespace
}  // namespace df
