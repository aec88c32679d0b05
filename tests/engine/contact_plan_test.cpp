// contact_plan_test.cpp — the step's kept plan (groups by layer and hearing,
// which of them meet) follows every change that reshapes it, and its
// shortcuts find what the plain walk and sweep find.
#include <algorithm>
#include <cmath>

#include "engine/scene/physics.h"
#include "engine_fixture.h"

namespace df::testing {
namespace {

class Touches : public Component {
 public:
  std::vector<std::string> seen;
  void OnTriggerEnter2D(Collider2D& other) override { seen.push_back(other.gameObject().name); }
};

class ContactPlanTest : public EngineTest {
 protected:
  GameObject* Ball(const std::string& name, Vec2 at, int layer = 0) {
    GameObject* o = scene.CreateObject(name);
    o->layer = layer;
    o->SetPosition(at);
    o->AddComponent<Collider2D>()->radius = 0.5f;
    o->AddComponent<Touches>();
    return o;
  }
  static std::vector<std::string> Seen(GameObject* o) {
    auto v = o->GetComponent<Touches>()->seen;
    std::sort(v.begin(), v.end());
    return v;
  }
  using Names = std::vector<std::string>;
};

// Nothing switches when an object changes layer or a layer rule changes, yet
// the next step must group and pair by the new ones.
TEST_F(ContactPlanTest, ALayerChangeOrANewLayerRuleTakesHoldOnTheNextStep) {
  scene.physics().SetLayersInteract(5, 6, false);
  GameObject* a = Ball("A", {0, 0}, 5);
  GameObject* b = Ball("B", {0.3f, 0}, 6);
  Frames(2);
  EXPECT_TRUE(Seen(a).empty());

  b->layer = 7;  // a layer that meets 5
  Frames(1);
  EXPECT_EQ(Seen(a), Names{"B"});

  b->SetPosition({5, 0});
  Frames(1);
  scene.physics().SetLayersInteract(5, 7, false);
  b->SetPosition({0.3f, 0});
  Frames(1);
  EXPECT_EQ(Seen(a), Names{"B"});  // no second contact while 5 and 7 do not meet
  scene.physics().SetLayersInteract(5, 7, true);
  Frames(1);
  EXPECT_EQ(Seen(a), (Names{"B", "B"}));
}

// Small meetings test every pair, large ones sort and sweep; a crowd dropped
// into a row in scrambled order (more disorder than straight insertion is
// allowed to mend) must still meet exactly its neighbours.
TEST_F(ContactPlanTest, EveryBallOfAScrambledRowMeetsExactlyItsNeighbours) {
  for (int n : {3, 6, 60}) {
    SCOPED_TRACE(n);
    std::vector<GameObject*> row;
    for (int i = 0; i < n; ++i) row.push_back(Ball("R" + std::to_string(n) + "_" + std::to_string(i), {100.f * i, 50.f}));
    GameObject* lone = Ball("Lone" + std::to_string(n), {-50.f, -50.f}, 3);  // another layer: a meeting between groups
    Frames(1);
    // Slot k of the row (0.8 apart: only neighbours overlap) goes to ball (k * 7) % n, far from creation order.
    for (int k = 0; k < n; ++k) row[static_cast<size_t>((k * 7) % n)]->SetPosition({0.8f * static_cast<float>(k), 0});
    lone->SetPosition({0.8f * static_cast<float>(n - 1) + 0.6f, 0.2f});  // beside the last slot only
    Frames(1);
    auto name = [&](int k) { return row[static_cast<size_t>((k * 7) % n)]->name.str(); };
    for (int k = 0; k < n; ++k) {
      Names want;
      if (k > 0) want.push_back(name(k - 1));
      if (k + 1 < n) want.push_back(name(k + 1));
      if (k == n - 1) want.push_back(lone->name);
      std::sort(want.begin(), want.end());
      EXPECT_EQ(Seen(row[static_cast<size_t>((k * 7) % n)]), want) << "slot " << k;
    }
    EXPECT_EQ(Seen(lone), Names{name(n - 1)});
    for (GameObject* o : row) o->SetActive(false);
    lone->SetActive(false);
  }
}

// A collider's box comes from one walk up its parents; it must equal, bit for
// bit, the box built from position() and lossyScale(), whatever mix of scaled
// and turned parents lies above.
TEST_F(ContactPlanTest, ABoxUnderAnyParentsIsTheOnePositionAndLossyScaleGive) {
  // These scales round differently taken from the root down than from the
  // leaf up, so a walk that multiplies in the wrong order shows.
  const Vec2 s1{0.7f, 1.3f}, s2{1.1f, -0.9f}, s3{0.9f, 1.7f};
  ASSERT_NE((s3.x * s2.x) * s1.x, s3.x * (s2.x * s1.x));

  struct Case {
    const char* what;
    Vec2 scales[3];     // root, middle, parent
    float turn;         // the middle's rotation, degrees
  };
  const Case cases[] = {
      {"unscaled", {{1, 1}, {1, 1}, {1, 1}}, 0},
      {"one scaled parent", {{1, 1}, s2, {1, 1}}, 0},
      {"scaled root", {s1, {1, 1}, {1, 1}}, 0},
      {"three scaled parents", {s1, s2, s3}, 0},
      {"two scaled and a turn", {s1, {1, 1}, s3}, 33.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* root = scene.CreateObject("Root");
    GameObject* middle = scene.CreateObject("Middle", root);
    GameObject* parent = scene.CreateObject("Parent", middle);
    GameObject* leaf = scene.CreateObject("Leaf", parent);
    root->transform.localPosition = {0.31f, -2.7f};
    middle->transform.localPosition = {1.13f, 0.77f};
    parent->transform.localPosition = {-0.41f, 3.3f};
    leaf->transform.localPosition = {0.173f, -0.29f};
    root->transform.localScale = c.scales[0];
    middle->transform.localScale = c.scales[1];
    parent->transform.localScale = c.scales[2];
    middle->transform.localRotation = c.turn;
    leaf->transform.localScale = {1.9f, 0.6f};
    auto* col = leaf->AddComponent<Collider2D>();
    col->offset = {0.37f, -0.11f};

    const Vec2 at = leaf->position(), s = leaf->lossyScale();
    const Vec2 center = at + Vec2{col->offset.x * s.x, col->offset.y * s.y};
    col->shape = Collider2D::Shape::Circle;
    col->radius = 0.45f;
    const float r = col->radius * std::max(std::fabs(s.x), std::fabs(s.y));
    const Rect circle = col->worldBox();
    EXPECT_EQ(circle.x, center.x - r);
    EXPECT_EQ(circle.y, center.y - r);
    EXPECT_EQ(circle.w, 2 * r);
    col->shape = Collider2D::Shape::Box;
    col->size = {0.8f, 1.4f};
    const Rect box = col->worldBox();
    const float w = std::fabs(col->size.x * s.x), h = std::fabs(col->size.y * s.y);
    EXPECT_EQ(box.x, center.x - w / 2);
    EXPECT_EQ(box.y, center.y - h / 2);
    EXPECT_EQ(box.w, w);
    EXPECT_EQ(box.h, h);
    scene.Destroy(root);
    Frames(1);
  }
}

}  // namespace
}  // namespace df::testing
