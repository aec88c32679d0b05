// scene_test.cpp — scene objects (hierarchy, lookups, destroy, handles) and the
// component lifecycle, with frames stepped by hand.
#include <algorithm>
#include <functional>
#include <memory>

#include "engine/scene/routine.h"
#include "engine_fixture.h"

namespace df::testing {
namespace {

using Journal = std::vector<std::string>;

class SceneTest : public EngineTest {};

TEST_F(SceneTest, LookupsSeeActiveObjectsOnlyAndActiveFollowsTheParents) {
  GameObject* root = scene.CreateObject("Root");
  GameObject* a = scene.CreateObject("A", root);
  GameObject* b = scene.CreateObject("B", a);
  b->tag = "Enemy";
  GameObject* other = scene.CreateObject("Other");
  other->tag = "Enemy";

  EXPECT_EQ(scene.Find("B"), b);
  EXPECT_EQ(scene.FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{b, other}));

  a->SetActive(false);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_EQ(scene.Find("B"), nullptr);
  EXPECT_EQ(scene.FindWithTag("Enemy"), other);
  EXPECT_EQ(scene.FindAny("B"), b);           // tools see inactive objects
  EXPECT_EQ(root->Find("A/B"), b);            // and so do paths below an object
  EXPECT_EQ(root->FindDescendant("B"), b);
  EXPECT_EQ(root->Find("A/Nope"), nullptr);

  // A child made under an inactive parent is inactive in the hierarchy at once.
  GameObject* c = scene.CreateObject("C", a);
  EXPECT_FALSE(c->activeInHierarchy());
  a->SetActive(true);
  EXPECT_TRUE(b->activeInHierarchy());
  EXPECT_TRUE(c->activeInHierarchy());
}

TEST_F(SceneTest, ChildrenKeepTheirOrderAndSiblingIndexMovesThem) {
  GameObject* p = scene.CreateObject("P");
  GameObject* k[4];
  for (int i = 0; i < 4; ++i) k[i] = scene.CreateObject("k" + std::to_string(i), p);
  auto names = [&] {
    std::string s;
    for (int i = 0; i < p->childCount(); ++i) s += p->GetChild(i)->name + " ";
    return s;
  };
  EXPECT_EQ(names(), "k0 k1 k2 k3 ");
  k[3]->SetAsFirstSibling();
  EXPECT_EQ(names(), "k3 k0 k1 k2 ");
  k[3]->SetAsLastSibling();
  k[0]->SetSiblingIndex(2);
  EXPECT_EQ(names(), "k1 k2 k0 k3 ");
  EXPECT_EQ(k[0]->GetSiblingIndex(), 2);
  k[1]->SetSiblingIndex(-5);  // clamped
  EXPECT_EQ(k[1]->GetSiblingIndex(), 0);
}

TEST_F(SceneTest, ReparentingKeepsWorldOrLocalPositionAsAsked) {
  GameObject* p = scene.CreateObject("P");
  p->transform.localPosition = {10, 0};
  p->transform.localScale = {2, 2};
  GameObject* o = scene.CreateObject("O");
  o->transform.localPosition = {12, 4};

  o->SetParent(p, true);
  EXPECT_FLOAT_EQ(o->position().x, 12);
  EXPECT_FLOAT_EQ(o->position().y, 4);
  EXPECT_FLOAT_EQ(o->transform.localPosition.x, 1);
  EXPECT_FLOAT_EQ(o->lossyScale().x, 1);

  o->SetParent(nullptr, false);
  EXPECT_FLOAT_EQ(o->position().x, 1);
  EXPECT_EQ(o->GetSiblingIndex(), 1);  // last root again

  o->SetParent(p);
  p->SetParent(o);  // never under its own child
  EXPECT_EQ(p->parent(), nullptr);
}

TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesSayGone) {
  Journal& j = journal;
  GameObject* o = scene.CreateObject("Doomed");
  GameObject* child = scene.CreateObject("Child", o);
  auto* rec = child->AddComponent<Recorder>(&j, "c");
  const ObjectHandle h = o->handle(), hc = child->handle();
  Ref<Recorder> ref(rec);

  scene.Destroy(o);
  // Still there this frame, but out of lookups and switched off.
  EXPECT_EQ(h.Get(), o);
  EXPECT_EQ(scene.Find("Doomed"), nullptr);
  EXPECT_EQ(scene.FindAny("Doomed"), nullptr);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(ref);
  Frames(1);
  EXPECT_FALSE(h);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(ref);
  EXPECT_EQ(j.back(), "c.OnDestroy");

  // A new object in the freed slot is not mistaken for the old one.
  GameObject* fresh = scene.CreateObject("Fresh");
  EXPECT_FALSE(h);
  EXPECT_EQ(fresh->handle().Get(), fresh);
}

// OnDestroy of one doomed object destroys a sibling that its parent's
// destruction frees in the same flush.
class DestroysSibling : public Component {
 public:
  GameObject* sibling = nullptr;
  void OnDestroy() override { scene().Destroy(sibling); }
};

TEST_F(SceneTest, DestroyFromOnDestroyOfAnObjectFreedWithItsParentIsSafe) {
  GameObject* p = scene.CreateObject("P");
  GameObject* a = scene.CreateObject("A", p);
  GameObject* b = scene.CreateObject("B", p);
  a->AddComponent<DestroysSibling>()->sibling = b;
  const ObjectHandle hb = b->handle();
  scene.Destroy(p);
  Frames(2);
  EXPECT_FALSE(hb);
  EXPECT_TRUE(scene.roots().empty());
}

TEST_F(SceneTest, LifecycleRunsAwakeStartUpdateAndDisableInOrder) {
  Journal& j = journal;
  GameObject* o = scene.CreateObject("O");
  o->AddComponent<Recorder>(&j, "r");
  EXPECT_EQ(j, (Journal{"r.Awake", "r.OnEnable"}));
  Frames(2);
  EXPECT_EQ(j, (Journal{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));

  j.clear();
  o->SetActive(false);
  Frames(1);
  o->SetActive(true);
  Frames(1);
  EXPECT_EQ(j, (Journal{"r.OnDisable", "r.OnEnable", "r.Update"}));  // Awake and Start once only

  j.clear();
  scene.Destroy(o);
  Frames(1);
  EXPECT_EQ(j, (Journal{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(SceneTest, ComponentOnAnInactiveObjectWakesWhenItIsActivated) {
  Journal& j = journal;
  GameObject* o = scene.CreateObject("O");
  o->SetActive(false);
  o->AddComponent<Recorder>(&j, "r");
  Frames(1);
  EXPECT_TRUE(j.empty());
  scene.Destroy(o);  // never awoken: never told it is destroyed either
  Frames(1);
  EXPECT_TRUE(j.empty());
}

TEST_F(SceneTest, DisabledComponentIsNotUpdatedButStillAwake) {
  Journal& j = journal;
  auto* r = scene.CreateObject("O")->AddComponent<Recorder>(&j, "r");
  r->SetEnabled(false);
  Frames(1);
  r->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(j, (Journal{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable", "r.Start", "r.Update"}));
}

// Finds an object by name in Awake, as the managers do.
class FindsByName : public Component {
 public:
  std::string target;
  GameObject* found = nullptr;
  void Awake() override { found = scene().Find(target); }
};

TEST_F(SceneTest, AwakeWaitsForTheEndOfTheBuildSoLaterObjectsAreFound) {
  scene.BeginBuild();
  auto* f = scene.CreateObject("First")->AddComponent<FindsByName>();
  f->target = "Second";
  scene.BeginBuild();  // nested builds end with the outermost
  GameObject* second = scene.CreateObject("Second");
  scene.EndBuild();
  EXPECT_EQ(f->found, nullptr);
  scene.EndBuild();
  EXPECT_EQ(f->found, second);

  // An unmatched EndBuild must not turn the next build off.
  scene.EndBuild();
  scene.BeginBuild();
  auto* g = scene.CreateObject("G")->AddComponent<FindsByName>();
  g->target = "Later";
  GameObject* later = scene.CreateObject("Later");
  scene.EndBuild();
  EXPECT_EQ(g->found, later);
}

// Switches its own object off in Awake, as a pooled template does.
class OffInAwake : public Component {
 public:
  void Awake() override { gameObject().SetActive(false); }
};

TEST_F(SceneTest, AwakeThatDeactivatesItsObjectKeepsTheChildrenAsleep) {
  Journal& j = journal;
  GameObject* p = scene.CreateObject("P");
  p->SetActive(false);
  p->AddComponent<OffInAwake>();
  p->AddComponent<Recorder>(&j, "sibling");
  GameObject* child = scene.CreateObject("Child", p);
  child->AddComponent<Recorder>(&j, "child");

  p->SetActive(true);
  EXPECT_FALSE(p->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(j.empty()) << j.front();
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsNextFrame) {
  Journal& j = journal;
  struct Adder : Component {
    Journal* j;
    bool done = false;
    void Update() override {
      if (!done) gameObject().AddComponent<Recorder>(j, "late");
      done = true;
    }
  };
  auto* a = scene.CreateObject("O")->AddComponent<Adder>();
  a->j = &j;
  Frames(1);
  EXPECT_EQ(j, (Journal{"late.Awake", "late.OnEnable"}));
  Frames(1);
  EXPECT_EQ(j, (Journal{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(SceneTest, WorldTransformFollowsAParentThatMovesRotatesAndScales) {
  GameObject* root = scene.CreateObject("Root");
  GameObject* arm = scene.CreateObject("Arm", root);
  GameObject* hand = scene.CreateObject("Hand", arm);
  GameObject* tip = scene.CreateObject("Tip", hand);
  root->transform.localPosition = {1, 2};
  arm->transform.localRotation = 90;
  hand->transform.localPosition = {2, 0};
  tip->transform.localPosition = {1, 0};
  EXPECT_NEAR(tip->position().x, 1, 1e-5);
  EXPECT_NEAR(tip->position().y, 5, 1e-5);

  // The same parent turned, moved and scaled again: no stale turn is kept,
  // in either direction.
  arm->transform.localRotation = 180;
  root->transform.localPosition = {0, 0};
  hand->transform.localScale = {2, 3};
  EXPECT_NEAR(tip->position().x, -4, 1e-5);
  EXPECT_NEAR(tip->position().y, 0, 1e-5);
  tip->SetPosition({-2, -3});
  EXPECT_NEAR(tip->transform.localPosition.x, 0, 1e-5);
  EXPECT_NEAR(tip->transform.localPosition.y, 1, 1e-5);
  arm->transform.localRotation = 0;
  EXPECT_NEAR(tip->position().x, 2, 1e-5);
  EXPECT_NEAR(tip->position().y, 3, 1e-5);
  tip->SetPosition({2, 0});
  EXPECT_NEAR(tip->transform.localPosition.y, 0, 1e-5);

  // The one-walk form gives exactly what the two asks give, at every depth.
  arm->transform.localRotation = 37.5f;
  root->transform.localScale = {0.7f, -1.3f};
  tip->transform.localScale = {1.1f, 0.9f};
  for (GameObject* o : {root, arm, hand, tip}) {
    Vec2 at, s;
    o->PositionAndScale(at, s);
    EXPECT_EQ(at, o->position()) << o->name;
    EXPECT_EQ(s, o->lossyScale()) << o->name;
  }
}

TEST_F(SceneTest, AComponentSwitchedAboutBeforeItsFirstFrameStillStartsOnce) {
  Journal& j = journal;
  scene.CreateObject("Old")->AddComponent<Recorder>(&j, "old");
  Frames(2);  // every live component has started
  j.clear();

  GameObject* o = scene.CreateObject("O");
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>(&j, "r");
  o->SetActive(true);
  r->SetEnabled(false);
  r->SetEnabled(true);
  o->SetActive(false);
  o->SetActive(true);
  GameObject* gone = scene.CreateObject("Gone");
  gone->AddComponent<Recorder>(&j, "gone");
  scene.Destroy(gone);
  Frames(1);
  j.erase(std::remove_if(j.begin(), j.end(), [](const std::string& s) { return s.rfind("old.", 0) == 0; }), j.end());
  EXPECT_EQ(j, (Journal{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable", "r.OnDisable", "r.OnEnable",
                        "gone.Awake", "gone.OnEnable", "gone.OnDisable", "r.Start", "r.Update", "gone.OnDestroy"}));

  // Switched off and on again after it started: no second Start.
  j.clear();
  o->SetActive(false);
  o->SetActive(true);
  Frames(1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "r.Start"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "r.Update"), 1);
}

TEST_F(SceneTest, ClearKeepsObjectsMarkedToSurvive) {
  GameObject* keep = scene.CreateObject("Keep");
  scene.CreateObject("Child", keep);
  scene.DontDestroyOnLoad(keep->GetChild(0));  // marks the root
  scene.CreateObject("Gone");
  scene.Clear();
  ASSERT_EQ(scene.roots().size(), 1u);
  EXPECT_EQ(scene.roots()[0].get(), keep);
}

// An enemy stops its body's tweens when disabled; on quit and on a destroy the
// body must still exist then. Every teardown path runs the hooks of a whole
// subtree, parents first, before any of it is freed.
TEST(SceneTeardown, HooksOfAParentSeeItsChildrenAndParentsOnEveryPath) {
  Journal j;
  struct Looks : Component {
    Journal* j;
    std::string label;
    ObjectHandle other;  // a child, or the parent
    void Note(const char* hook) { j->push_back(label + "." + hook + (other ? " sees" : " alone")); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
  };
  const Journal expected{"P.OnDisable sees", "C.OnDisable sees", "P.OnDestroy sees", "C.OnDestroy sees"};
  enum class Path { SceneEnds, Destroy, Clear };
  for (Path path : {Path::SceneEnds, Path::Destroy, Path::Clear}) {
    j.clear();
    Context ctx;
    auto scene = std::make_unique<Scene>(ctx);
    GameObject* p = scene->CreateObject("P");
    GameObject* c = scene->CreateObject("C", p);
    auto* lp = p->AddComponent<Looks>();
    auto* lc = c->AddComponent<Looks>();
    lp->j = lc->j = &j;
    lp->label = "P", lc->label = "C";
    lp->other = c->handle();
    lc->other = p->handle();
    ctx.time.Advance(1.f / 60.f);
    scene->Tick();
    if (path == Path::SceneEnds) scene.reset();
    if (path == Path::Destroy) {
      scene->Destroy(p);
      scene->Tick();
    }
    if (path == Path::Clear) scene->Clear();
    EXPECT_EQ(j, expected) << static_cast<int>(path);
  }
}

}  // namespace
}  // namespace df::testing
