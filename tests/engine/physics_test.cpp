// physics_test.cpp — trigger-enter events, the overlap queries and simple bodies.
#include "engine/scene/physics.h"

#include "engine_fixture.h"

namespace df::testing {
namespace {

// Records the names of the objects it touched.
class Touches : public Component {
 public:
  std::vector<std::string> seen;
  void OnTriggerEnter2D(Collider2D& other) override { seen.push_back(other.gameObject().name); }
};

class PhysicsTest : public EngineTest {
 protected:
  // A circle trigger with a recorder at (x, y).
  GameObject* Ball(const std::string& name, Vec2 at, float radius = 0.5f, bool trigger = true) {
    GameObject* o = scene.CreateObject(name);
    o->SetPosition(at);
    auto* c = o->AddComponent<Collider2D>();
    c->radius = radius;
    c->isTrigger = trigger;
    o->AddComponent<Touches>();
    return o;
  }
  static const std::vector<std::string>& Seen(GameObject* o) { return o->GetComponent<Touches>()->seen; }
  using Names = std::vector<std::string>;
};

TEST_F(PhysicsTest, EnterIsSentOnceToBothSidesPerContact) {
  GameObject* player = Ball("Player", {0, 0});
  GameObject* enemy = Ball("Enemy", {3, 0});
  Frames(1);
  EXPECT_TRUE(Seen(player).empty());
  enemy->SetPosition({0.8f, 0});
  Frames(3);
  EXPECT_EQ(Seen(player), Names{"Enemy"});
  EXPECT_EQ(Seen(enemy), Names{"Player"});

  enemy->SetPosition({3, 0});  // apart, then back: a new contact
  Frames(1);
  enemy->SetPosition({0.5f, 0});
  Frames(1);
  EXPECT_EQ(Seen(player), (Names{"Enemy", "Enemy"}));

  // Switched off and on again while overlapping: a new contact too.
  enemy->GetComponent<Collider2D>()->SetEnabled(false);
  Frames(1);
  enemy->GetComponent<Collider2D>()->SetEnabled(true);
  Frames(1);
  player->SetActive(false);
  Frames(1);
  player->SetActive(true);
  Frames(1);
  EXPECT_EQ(Seen(player), (Names{"Enemy", "Enemy", "Enemy", "Enemy"}));
}

TEST_F(PhysicsTest, NoEnterWithoutATriggerOrAcrossLayersThatDoNotMeet) {
  GameObject* a = Ball("A", {0, 0}, 0.5f, false);
  Ball("B", {0.1f, 0}, 0.5f, false);  // two solid colliders: no trigger event
  GameObject* c = Ball("C", {0, 0.1f});
  c->layer = 5;
  a->layer = 6;
  scene.physics().SetLayersInteract(5, 6, false);
  Frames(1);
  EXPECT_TRUE(Seen(a).empty());
  EXPECT_EQ(Seen(c), Names{"B"});
}

TEST_F(PhysicsTest, BoxAndCircleOverlapByTheirShapes) {
  GameObject* box = Ball("Box", {0, 0});
  auto* bc = box->GetComponent<Collider2D>();
  bc->shape = Collider2D::Shape::Box;
  bc->size = {2, 1};
  Ball("Corner", {1.4f, 0.9f}, 0.5f);  // bounding boxes meet, shapes do not
  Ball("Side", {1.3f, 0}, 0.5f);
  Frames(1);
  EXPECT_EQ(Seen(box), Names{"Side"});
}

TEST_F(PhysicsTest, EnterCallbackThatSwitchesTheOtherOffStopsItsLaterEvents) {
  struct Killer : Component {
    void OnTriggerEnter2D(Collider2D& other) override { other.gameObject().SetActive(false); }
  };
  GameObject* missile = Ball("Missile", {0, 0});
  missile->AddComponent<Killer>();
  GameObject* e1 = Ball("E1", {0.3f, 0});
  Frames(1);
  EXPECT_FALSE(e1->activeSelf());
  EXPECT_TRUE(Seen(e1).empty());  // switched off before its own turn
}

// The step looks only at colliders and bodies that are switched on; every way
// of switching (own flag, own object, a parent, a late wake) must reach it.
TEST_F(PhysicsTest, CollidersAndBodiesCountOnlyWhileSwitchedOnHoweverTheSwitchComes) {
  GameObject* player = Ball("Player", {0, 0});
  GameObject* holder = scene.CreateObject("Holder");
  GameObject* enemy = Ball("Enemy", {0.3f, 0});
  enemy->SetParent(holder);
  auto* body = enemy->AddComponent<Rigidbody2D>();
  body->gravityScale = 0.f;
  body->velocity = {0.f, -60.f};  // one world unit a frame
  holder->SetActive(false);
  Frames(2);
  EXPECT_TRUE(Seen(player).empty());
  EXPECT_EQ(enemy->position(), (Vec2{0.3f, 0}));  // a body below an inactive parent stays put

  body->velocity = {};
  holder->SetActive(true);
  Frames(1);
  EXPECT_EQ(Seen(player), Names{"Enemy"});

  enemy->GetComponent<Collider2D>()->SetEnabled(false);  // the contact ends...
  Frames(1);
  enemy->GetComponent<Collider2D>()->SetEnabled(true);   // ...and a new one begins
  Frames(1);
  EXPECT_EQ(Seen(player), (Names{"Enemy", "Enemy"}));

  // Made under an inactive parent and switched off: it wakes with the parent
  // but counts only from when it is switched on.
  GameObject* box = scene.CreateObject("Late");
  box->SetActive(false);
  GameObject* late = scene.CreateObject("LateBall", box);
  late->SetPosition({-0.3f, 0});
  late->AddComponent<Collider2D>()->SetEnabled(false);
  late->AddComponent<Touches>();
  Frames(1);
  box->SetActive(true);
  Frames(1);
  EXPECT_EQ(Seen(player).size(), 2u);
  late->GetComponent<Collider2D>()->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Seen(player), (Names{"Enemy", "Enemy", "LateBall"}));
  EXPECT_EQ(scene.physics().OverlapCircleAll({0, 0}, 1.f).size(), 3u);

  scene.Destroy(enemy);
  Frames(1);
  EXPECT_EQ(scene.physics().OverlapCircleAll({0, 0}, 1.f).size(), 2u);
}

TEST_F(PhysicsTest, OverlapCircleListsCollidersInCreationOrder) {
  GameObject* a = Ball("A", {2, 0});
  GameObject* b = Ball("B", {0, 0});
  GameObject* off = Ball("Off", {0, 0.2f});
  GameObject* c = Ball("C", {-2, 0});
  off->GetComponent<Collider2D>()->SetEnabled(false);
  // Order must not follow position or a previous sort.
  Frames(1);
  auto hits = scene.physics().OverlapCircleAll({0, 0}, 2.f);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(&hits[0]->gameObject(), a);
  EXPECT_EQ(&hits[1]->gameObject(), b);
  EXPECT_EQ(&hits[2]->gameObject(), c);

  b->layer = 3;
  hits = scene.physics().OverlapCircleAll({0, 0}, 2.f, 1u << 3);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(&hits[0]->gameObject(), b);
  EXPECT_EQ(&scene.physics().OverlapPoint({0, 0.1f})->gameObject(), b);
  EXPECT_EQ(scene.physics().OverlapPoint({9, 9}), nullptr);
}

TEST_F(PhysicsTest, BodiesFallUnderGravityAndTakeImpulses) {
  GameObject* drop = scene.CreateObject("Drop");
  auto* body = drop->AddComponent<Rigidbody2D>();
  body->mass = 2.f;
  body->AddImpulse({4, 10});
  EXPECT_EQ(body->velocity, (Vec2{2, 5}));
  Frames(60);
  EXPECT_NEAR(body->velocity.y, 5 - 9.81f, 1e-3f);
  EXPECT_NEAR(drop->position().x, 2.f, 1e-3f);
  // Semi-implicit steps: y = v0 t - g t^2 / 2 within one frame's worth.
  EXPECT_NEAR(drop->position().y, 5 - 9.81f / 2, 0.1f);

  body->kinematic = true;
  body->AddImpulse({100, 100});
  const Vec2 v = body->velocity;
  Frames(1);
  EXPECT_EQ(body->velocity, v);

  ctx.time.timeScale = 0.f;  // a paused game holds bodies still
  body->kinematic = false;
  const Vec2 at = drop->position();
  Frames(10);
  EXPECT_EQ(drop->position(), at);
}

}  // namespace
}  // namespace df::testing
