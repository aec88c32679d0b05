// deaf_contacts_test.cpp — objects whose components ignore contacts stop being
// paired with each other, yet a listener still meets every one of them.
#include "engine/scene/physics.h"

#include "engine_fixture.h"

namespace df::testing {
namespace {

class Heard : public Component {
 public:
  std::vector<std::string> seen;
  void OnTriggerEnter2D(Collider2D& other) override { seen.push_back(other.gameObject().name); }
};

class DeafContactsTest : public EngineTest {
 protected:
  GameObject* Crate(const std::string& name, Vec2 at, int layer) {
    GameObject* o = scene.CreateObject(name);
    o->layer = layer;
    o->SetPosition(at);
    o->AddComponent<Collider2D>()->radius = 0.5f;
    return o;
  }
};

TEST_F(DeafContactsTest, AListenerSweptAcrossOverlappingDeafCratesMeetsEachOnceInTurn) {
  // A row of crates overlapping their neighbours, on two layers, each deaf.
  const std::vector<std::pair<const char*, int>> row = {{"c0", 0}, {"c1", 3}, {"c2", 0}, {"c3", 3}, {"c4", 0}};
  for (size_t i = 0; i < row.size(); ++i) Crate(row[i].first, {static_cast<float>(i) * 0.8f, 0}, row[i].second);
  Frames(2);  // the crates' own contacts show they ignore them

  // The listener comes from the right (its box starts after theirs), then goes
  // back from the left (before theirs), so both directions of the sweep count.
  GameObject* probe = scene.CreateObject("probe");
  probe->AddComponent<Collider2D>()->radius = 0.1f;
  auto* heard = probe->AddComponent<Heard>();
  for (float x = 4.f; x >= -1.f; x -= 0.1f) {
    probe->SetPosition({x, 0});
    Frames(1);
  }
  for (float x = -1.f; x <= 4.f; x += 0.1f) {
    probe->SetPosition({x, 0});
    Frames(1);
  }
  const std::vector<std::string> expected = {"c4", "c3", "c2", "c1", "c0", "c0", "c1", "c2", "c3", "c4"};
  EXPECT_EQ(heard->seen, expected);
}

TEST_F(DeafContactsTest, AnObjectHearsAgainOnceAListenerIsAddedOrSwitchedBackOn) {
  GameObject* a = Crate("a", {0, 0}, 0);
  Crate("b", {0.5f, 0}, 0);
  Frames(2);  // their first contact showed both deaf: the pair is formed no more
  auto* heard = a->AddComponent<Heard>();
  Frames(1);
  EXPECT_EQ(heard->seen, std::vector<std::string>{"b"});
  heard->SetEnabled(false);  // deaf again for a frame: the contact ends
  Frames(1);
  heard->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(heard->seen, (std::vector<std::string>{"b", "b"}));
}

}  // namespace
}  // namespace df::testing
