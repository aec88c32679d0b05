// physics.h — trigger colliders, simple bodies and the queries the game uses.
//
// No solver: the game needs only trigger overlaps (enemy against character,
// missile against enemy, landscape segment against the wrap marker), one
// circle query (merging) and ballistic drops. Once a frame, after routines and
// tweens have moved things, bodies integrate and every new overlap of two
// enabled colliders on active objects, at least one of them a trigger and on
// layers that interact, sends OnTriggerEnter2D to both objects' components.
//
// Why our own: Box2D was weighed and left out (its sensors report no contact
// between kinematic and static bodies, which is the enemy-against-character
// case), and Chipmunk2D has the same split; a solver is not needed, only
// overlaps, one circle query and falling drops, which fit in this file.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/scene/scene.h"

namespace df {

class Collider2D : public Component {
 public:
  enum class Shape : uint8_t { Circle, Box };
  Shape shape = Shape::Circle;
  float radius = 0.5f;          // world units before scale (circle)
  Vec2 size{1.f, 1.f};          // world units before scale (box)
  Vec2 offset;                  // local offset of the centre
  bool isTrigger = true;

  void Awake() override;
  void OnDestroy() override;
  std::string_view TypeName() const override { return "Collider2D"; }

  Vec2 center() const;          // world
  float worldRadius() const;    // radius times the larger scale axis
  Rect worldBox() const;        // bounding box in world units
  bool Overlaps(const Collider2D& other) const;
  bool OverlapsCircle(Vec2 c, float r) const;
  bool ContainsPoint(Vec2 p) const;
  uint32_t order() const { return order_; }  // creation order, for stable queries

 private:
  friend class Physics2D;
  uint32_t order_ = 0;
  uint32_t deafEpoch_ = 0;  // Physics2D::hearingEpoch_ when deaf_ was worked out (0: never)
  bool deaf_ = false;       // nothing on the object hears contacts
};

class Rigidbody2D : public Component {
 public:
  Vec2 velocity;                // world units per second
  float gravityScale = 1.f;
  float mass = 1.f;
  bool kinematic = false;       // kinematic bodies ignore gravity and impulses

  void AddImpulse(Vec2 impulse) {
    if (!kinematic) velocity += impulse / (mass > 0 ? mass : 1.f);
  }
  void Awake() override;
  void OnDestroy() override;
  std::string_view TypeName() const override { return "Rigidbody2D"; }
  uint32_t order() const { return order_; }  // registration order: parents and children move in a fixed order

 private:
  friend class Physics2D;
  uint32_t order_ = 0;
};

class Physics2D {
 public:
  explicit Physics2D(Scene& scene) : scene_(scene) {}

  Vec2 gravity{0.f, -9.81f};    // world units per second squared

  // Which layers meet; all pairs meet by default.
  void SetLayersInteract(int a, int b, bool interact);
  bool LayersInteract(int a, int b) const;

  // Enabled colliders on active objects overlapping the circle, in creation order.
  std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask = ~0u) const;
  // The first collider (latest created wins, as the one drawn on top) containing the point.
  Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = ~0u) const;

  void Step(float dt);

  // What the scene tells of a registered collider or body (Component::physicsRole_).
  enum Role : uint8_t { kUnlisted = 0, kCollider = 1, kBody = 2 };
  // The scene calls this when a registered collider or body is switched on or
  // off (its flag, its object's or a parent's): a frame then looks only at the
  // ones switched on, not at every pooled enemy's collider.
  void Switched(Component& c, bool on);
  // The scene calls this when a component is switched on or off, added or
  // removed: whether an object hears contacts may then have changed.
  void HearingMayHaveChanged() {
    if (++hearingEpoch_ == 0) hearingEpoch_ = 1;
  }

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  void Register(Component& c, Role role);
  void Unregister(Component& c);
  Scene& scene_;
  std::vector<Collider2D*> colliders_;   // every registered collider, by address (asked whether one still is)
  std::vector<Rigidbody2D*> bodies_;     // every registered body
  std::vector<Collider2D*> onColliders_;  // the switched-on ones, by creation order
  uint32_t hearingEpoch_ = 1;
  std::vector<Rigidbody2D*> onBodies_;    // the switched-on ones, by registration order
  std::vector<std::pair<Collider2D*, Collider2D*>> touching_;  // sorted pairs from the last step
  std::vector<std::pair<Collider2D*, Collider2D*>> scratch_;
  std::vector<std::pair<Collider2D*, Collider2D*>> fresh_;   // contacts that began this step

  // The step's plan. The switched-on colliders, grouped by layer and by
  // whether their object hears contacts, and which groups meet: worked out
  // again only when a collider is switched, an object's hearing changes or a
  // collider's object moves to another layer, so a frame only measures boxes
  // and tests pairs. Groups that meet nothing are kept (their layers are still
  // watched) but never measured.
  struct Box {
    float left, right, bottom, top;  // x, x + w, y, y + h of the collider's world box
    Collider2D* c;
    int layer;   // the object's layer when planned
    bool deaf;   // whether nothing on the object heard contacts when planned
  };
  struct Group {
    int layer = 0;
    bool deaf = false;
    bool sorted = false;   // some meeting sweeps it: kept sorted on the left edge
    uint32_t begin = 0, end = 0;  // its boxes in boxes_
    uint32_t size() const { return end - begin; }
  };
  // Two groups that meet (a == b: a group that meets itself). Small meetings
  // test every pair; large ones sweep the sorted groups.
  struct Meet {
    uint16_t a, b;
    bool sweep;
    uint32_t firstSize, secondSize;
    Box *first, *second;  // group a's and group b's boxes in boxes_
  };
  std::vector<Box> boxes_;     // group after group; the measured groups first
  uint32_t measured_ = 0;      // boxes_[0, measured_): the groups that meet something
  std::vector<Group> groups_;
  std::vector<Meet> meets_;
  std::vector<std::pair<Box*, uint32_t>> sorted_;  // the groups some meeting sweeps: their boxes
  bool planStale_ = true;
  uint32_t planEpoch_ = 0;     // hearingEpoch_ the plan's deafness was checked at
  // Planning's own lists, kept to save their allocations.
  std::vector<std::pair<Collider2D*, uint32_t>> planScratch_;  // a collider and its group
  std::vector<uint32_t> planRank_;
  std::vector<Group> planGroups_;
  void Plan();
  [[gnu::noinline]] static bool Measure(Box* box, size_t measured, size_t n);
  bool Deaf(Collider2D& c);
  bool Registered(const Collider2D* c) const;
  void Candidate(const Box& a, const Box& b);
  void Touch(Collider2D* a, Collider2D* b);
  void PairsWithin(const Box* g, size_t n);
  void PairsBetween(const Box* a, size_t na, const Box* b, size_t nb);
  void SweepWithin(const Box* g, size_t n);
  void SweepBetween(const Box* a, size_t na, const Box* b, size_t nb);
  uint32_t nextOrder_ = 1;
  uint32_t nextBodyOrder_ = 1;
  uint32_t noInteract_[32] = {};  // bit b of entry a: layers a and b do not meet
};

}  // namespace df
