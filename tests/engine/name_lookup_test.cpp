// name_lookup_test.cpp — Find and FindAny answer from the scene's name index
// exactly what a walk of the hierarchy finds, through renames, duplicates,
// moves, switches and destruction (also while hooks of a going object run).
#include <random>

#include "engine_fixture.h"

namespace df::testing {
namespace {

// The lookups as a plain depth-first walk: what the game has always seen.
GameObject* Walk(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view name, bool activeOnly) {
  for (auto& o : list) {
    if (o->destroyed() || (activeOnly && !o->activeInHierarchy())) continue;
    if (o->name == name) return o.get();
    if (GameObject* f = Walk(o->children(), name, activeOnly)) return f;
  }
  return nullptr;
}

const char* const kNames[] = {"a", "b", "c", "d", "missing"};

struct ProbeLog {
  bool on = true;  // off for the scene's own teardown, which frees roots as it goes
  int mismatches = 0;
};

// Asks both lookups for every name from inside the hooks, where the tree is
// half switched or half gone.
class Probe : public Component {
 public:
  explicit Probe(ProbeLog* log) : log_(log) {}
  void OnDisable() override { Check(); }
  void OnDestroy() override { Check(); }
  void Check() {
    if (!log_->on) return;
    for (const char* n : kNames) {
      if (scene().FindAny(n) != Walk(scene().roots(), n, false)) ++log_->mismatches;
      if (scene().Find(n) != Walk(scene().roots(), n, true)) ++log_->mismatches;
    }
  }

 private:
  ProbeLog* log_;
};

class NameLookupTest : public EngineTest {};

TEST_F(NameLookupTest, IndexAgreesWithTheWalkThroughEveryKindOfChange) {
  static ProbeLog log;  // outlives the fixture's scene
  log = ProbeLog{};
  struct Off {
    ~Off() { log.on = false; }
  } off;
  std::mt19937 rng(7);
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  std::vector<ObjectHandle> made;
  auto live = [&] {
    std::vector<GameObject*> out;
    for (auto& h : made)
      if (GameObject* o = h.Get(); o && !o->destroyed()) out.push_back(o);
    return out;
  };
  for (int step = 0; step < 3000; ++step) {
    std::vector<GameObject*> objs = live();
    const size_t op = objs.empty() ? 0 : pick(8);
    GameObject* o = objs.empty() ? nullptr : objs[pick(objs.size())];
    GameObject* other = objs.empty() ? nullptr : objs[pick(objs.size())];
    switch (op) {
      case 0:
      case 1: {
        GameObject* n = scene.CreateObject(kNames[pick(4)], pick(3) == 0 ? nullptr : other);
        n->AddComponent<Probe>(&log);
        made.push_back(n->handle());
        break;
      }
      case 2: o->name = kNames[pick(4)]; break;
      case 3:  // renamed away and back within one step
        o->name = std::string(kNames[pick(4)]) + "x";
        o->name = kNames[pick(4)];
        break;
      case 4: o->SetActive(!o->activeSelf()); break;
      case 5: o->SetParent(pick(4) == 0 ? nullptr : other); break;
      case 6: o->SetSiblingIndex(static_cast<int>(pick(4))); break;
      case 7:
        scene.Destroy(o);
        if (pick(3) == 0) Frames(1);
        break;
    }
    for (const char* n : kNames) {
      ASSERT_EQ(scene.FindAny(n), Walk(scene.roots(), n, false)) << "step " << step << " FindAny " << n;
      ASSERT_EQ(scene.Find(n), Walk(scene.roots(), n, true)) << "step " << step << " Find " << n;
    }
  }
  EXPECT_EQ(log.mismatches, 0);
}

TEST_F(NameLookupTest, ARenamedObjectIsFoundByItsNewNameOnly) {
  GameObject* panel = scene.CreateObject("Panel");
  GameObject* row = scene.CreateObject("Row", panel);
  row->name = "Row7";
  EXPECT_EQ(scene.FindAny("Row7"), row);
  EXPECT_EQ(scene.Find("Row7"), row);
  EXPECT_EQ(scene.FindAny("Row"), nullptr);
  // A copy of a name is a plain value: changing it renames nothing.
  ObjectName copy = row->name;
  copy = "Other";
  EXPECT_EQ(row->name, "Row7");
  EXPECT_EQ(scene.FindAny("Other"), nullptr);
}

}  // namespace
}  // namespace df::testing
