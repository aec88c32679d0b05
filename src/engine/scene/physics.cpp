// physics.cpp — bodies, overlap tests, trigger-enter events, queries.
//
// Colliders are grouped by layer and by whether anything on their object
// hears contacts, so two layers that never meet, or two objects nobody listens
// on (a board full of items, whose colliders only serve the merge query),
// never form a pair at all. The groups, and which of them meet, are planned
// once and kept until a collider is switched, an object's hearing changes or
// an object moves to another layer: a frame measures only the boxes of groups
// that meet something, tests every pair of a small meeting outright, and
// sorts and sweeps only the large ones. Only pairs that were not touching in
// the previous step raise OnTriggerEnter2D.
#include "engine/scene/physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

namespace df {

void Collider2D::Awake() {
  auto& ph = scene().physics();
  order_ = ph.nextOrder_++;
  auto& v = ph.colliders_;
  v.insert(std::lower_bound(v.begin(), v.end(), this), this);
  ph.Register(*this, Physics2D::kCollider);
}

void Collider2D::OnDestroy() {
  auto& ph = scene().physics();
  ph.Unregister(*this);
  auto& v = ph.colliders_;
  if (auto at = std::lower_bound(v.begin(), v.end(), this); at != v.end() && *at == this) v.erase(at);
  auto& t = ph.touching_;
  t.erase(std::remove_if(t.begin(), t.end(), [&](auto& p) { return p.first == this || p.second == this; }), t.end());
}

void Rigidbody2D::Awake() {
  auto& ph = scene().physics();
  order_ = ph.nextBodyOrder_++;
  ph.bodies_.push_back(this);
  ph.Register(*this, Physics2D::kBody);
}
void Rigidbody2D::OnDestroy() {
  auto& ph = scene().physics();
  ph.Unregister(*this);
  auto& v = ph.bodies_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Physics2D::Register(Component& c, Role role) {
  c.physicsRole_ = role;
  c.physicsOn_ = false;
  if (c.isActiveAndEnabled()) Switched(c, true);
}

void Physics2D::Unregister(Component& c) {
  if (c.physicsOn_) Switched(c, false);
  c.physicsRole_ = kUnlisted;
}

namespace {
// Keeps `list` sorted by order() while c goes in or out.
template <class T>
void SwitchIn(std::vector<T*>& list, T* c, bool on) {
  auto at = std::lower_bound(list.begin(), list.end(), c, [](const T* a, const T* b) { return a->order() < b->order(); });
  const bool there = at != list.end() && *at == c;
  if (on && !there) list.insert(at, c);
  else if (!on && there) list.erase(at);
}
}  // namespace

void Physics2D::Switched(Component& c, bool on) {
  c.physicsOn_ = on;
  planStale_ = true;
  if (c.physicsRole_ == kCollider) SwitchIn(onColliders_, static_cast<Collider2D*>(&c), on);
  else if (c.physicsRole_ == kBody) SwitchIn(onBodies_, static_cast<Rigidbody2D*>(&c), on);
}

Vec2 Collider2D::center() const {
  const Vec2 s = gameObject().lossyScale();
  return gameObject().position() + Vec2{offset.x * s.x, offset.y * s.y};
}

float Collider2D::worldRadius() const {
  const Vec2 s = gameObject().lossyScale();
  return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

namespace {
// The collider's world box: position() and lossyScale() from one walk up the
// parents, with their operations in their order, then the shape's extent.
// Boxes must come out bit for bit as those two asks give them: a hit a frame
// later changes the battle. Two facts keep the walk short and exact: a factor
// of exactly 1 changes nothing, so an unscaled level only adds its position;
// and the parents' scales multiply in any order while at most one of them is
// not exactly (1, 1), so their product is that one scale. With two or more
// scaled parents the product is taken again, from the root down, as
// lossyScale() takes it. (The test is on the bits: 1.0f has one pattern.)
// Most parents are neither scaled nor turned: their levels are two adds in a
// tight loop, and the first that is goes the long way, out of line.
//
// The rest of the walk from q, the first scaled or turned parent of an
// object whose first parent is p; every level below q was unscaled, so the
// parents' scale is still (1, 1) there.
struct LongWay {
  Vec2 at;
  Vec2 scale;   // the product of the parents' scales
  bool scaled;  // some parent was scaled
};
[[gnu::noinline]] LongWay LongWalk(const GameObject* p, const GameObject* q, Vec2 at) {
  LongWay w{at, {1.f, 1.f}, false};
  int scaled = 0;
  for (; q; q = q->parent()) {
    const Transform& t = q->transform;
    const bool unit = std::bit_cast<uint64_t>(t.localScale) == std::bit_cast<uint64_t>(Vec2{1.f, 1.f});
    if (!unit) {
      ++scaled;
      w.scale = t.localScale;
    }
    if (t.localRotation != 0.f) {
      w.at = q->ToParentSpace(w.at);
    } else {
      if (!unit) w.at = {w.at.x * t.localScale.x, w.at.y * t.localScale.y};
      w.at += t.localPosition;
    }
  }
  if (scaled > 1) w.scale = p->lossyScale();
  w.scaled = scaled > 0;
  return w;
}

[[gnu::always_inline]] inline Rect BoxOf(const Collider2D& c) {
  constexpr uint64_t kUnit = std::bit_cast<uint64_t>(Vec2{1.f, 1.f});
  const GameObject& o = c.gameObject();
  float ax = o.transform.localPosition.x, ay = o.transform.localPosition.y;
  Vec2 s = o.transform.localScale;
  const GameObject* const p = o.parent();
  const GameObject* q = p;
  for (; q; q = q->parent()) {
    const Transform& t = q->transform;
    // Bits again: a turn of -0 takes the long way, to the same result.
    if (std::bit_cast<uint64_t>(t.localScale) != kUnit || std::bit_cast<uint32_t>(t.localRotation) != 0) break;
    ax += t.localPosition.x;
    ay += t.localPosition.y;
  }
  if (q) {
    const LongWay w = LongWalk(p, q, {ax, ay});
    ax = w.at.x;
    ay = w.at.y;
    if (w.scaled) s = {s.x * w.scale.x, s.y * w.scale.y};
  }
  const float cx = ax + c.offset.x * s.x, cy = ay + c.offset.y * s.y;
  if (c.shape == Collider2D::Shape::Circle) {
    const float r = c.radius * std::max(std::fabs(s.x), std::fabs(s.y));
    return {cx - r, cy - r, 2 * r, 2 * r};
  }
  const float w = std::fabs(c.size.x * s.x), h = std::fabs(c.size.y * s.y);
  return {cx - w / 2, cy - h / 2, w, h};
}
}  // namespace

Rect Collider2D::worldBox() const { return BoxOf(*this); }

namespace {
bool CircleBox(Vec2 c, float r, const Rect& b) {
  const float dx = c.x - std::clamp(c.x, b.x, b.x + b.w);
  const float dy = c.y - std::clamp(c.y, b.y, b.y + b.h);
  return dx * dx + dy * dy <= r * r;
}
}  // namespace

bool Collider2D::OverlapsCircle(Vec2 c, float r) const {
  if (shape == Shape::Circle) {
    const Vec2 d = center() - c;
    const float rr = worldRadius() + r;
    return d.x * d.x + d.y * d.y <= rr * rr;
  }
  return CircleBox(c, r, worldBox());
}

bool Collider2D::Overlaps(const Collider2D& o) const {
  if (o.shape == Shape::Circle) return OverlapsCircle(o.center(), o.worldRadius());
  if (shape == Shape::Circle) return o.OverlapsCircle(center(), worldRadius());
  const Rect a = worldBox(), b = o.worldBox();
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

bool Collider2D::ContainsPoint(Vec2 p) const {
  if (shape == Shape::Circle) {
    const Vec2 d = center() - p;
    const float r = worldRadius();
    return d.x * d.x + d.y * d.y <= r * r;
  }
  return worldBox().Contains(p);
}

void Physics2D::SetLayersInteract(int a, int b, bool interact) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  planStale_ = true;
  if (interact) {
    noInteract_[a] &= ~(1u << b);
    noInteract_[b] &= ~(1u << a);
  } else {
    noInteract_[a] |= 1u << b;
    noInteract_[b] |= 1u << a;
  }
}

bool Physics2D::LayersInteract(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return true;
  return (noInteract_[a] & (1u << b)) == 0;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 c, float r, uint32_t mask) const {
  std::vector<Collider2D*> out;
  for (Collider2D* col : onColliders_) {
    if (!col->isActiveAndEnabled()) continue;
    const int layer = col->gameObject().layer;
    if (layer >= 0 && layer < 32 && !(mask & (1u << layer))) continue;
    if (col->OverlapsCircle(c, r)) out.push_back(col);
  }
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->order() < b->order(); });
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 p, uint32_t mask) const {
  Collider2D* best = nullptr;
  for (Collider2D* col : onColliders_) {
    if (!col->isActiveAndEnabled()) continue;
    const int layer = col->gameObject().layer;
    if (layer >= 0 && layer < 32 && !(mask & (1u << layer))) continue;
    if (col->ContainsPoint(p) && (!best || col->order() > best->order())) best = col;
  }
  return best;
}

// b starts inside a's horizontal extent; the rest of the contact test.
[[gnu::always_inline]] inline void Physics2D::Candidate(const Box& a, const Box& b) {
  if (b.bottom > a.top || a.bottom > b.top) return;
  Touch(a.c, b.c);
}

void Physics2D::Touch(Collider2D* a, Collider2D* b) {
  if (!a->isTrigger && !b->isTrigger) return;
  if (&a->gameObject() == &b->gameObject()) return;
  if (!a->Overlaps(*b)) return;
  scratch_.push_back(a < b ? std::make_pair(a, b) : std::make_pair(b, a));
}

// Every pair outright, with the sweep's own test: whichever box starts first
// (on a tie either) must reach the other's left edge. The same pairs as a
// sweep finds, without sorting anything.
[[gnu::always_inline]] inline void Physics2D::PairsWithin(const Box* g, size_t n) {
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      if (g[i].left <= g[j].left) {
        if (g[j].left <= g[i].right) Candidate(g[i], g[j]);
      } else if (g[i].left <= g[j].right) {
        Candidate(g[j], g[i]);
      }
    }
}

[[gnu::always_inline]] inline void Physics2D::PairsBetween(const Box* a, size_t na, const Box* b, size_t nb) {
  for (size_t i = 0; i < na; ++i) {
    const float left = a[i].left, right = a[i].right;
    for (size_t j = 0; j < nb; ++j) {
      if (left <= b[j].left) {
        if (b[j].left <= right) Candidate(a[i], b[j]);
      } else if (left <= b[j].right) {
        Candidate(b[j], a[i]);
      }
    }
  }
}

[[gnu::always_inline]] inline void Physics2D::SweepWithin(const Box* g, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const float right = g[i].right;
    for (size_t j = i + 1; j < n && g[j].left <= right; ++j) Candidate(g[i], g[j]);
  }
}

// Both lists sorted on the left edge: whichever box starts first looks ahead
// in the other list for boxes starting inside it, so every pair shows up once.
[[gnu::always_inline]] inline void Physics2D::SweepBetween(const Box* a, size_t na, const Box* b, size_t nb) {
  size_t i = 0, j = 0;
  while (i < na && j < nb) {
    if (a[i].left <= b[j].left) {
      const float right = a[i].right;
      for (size_t k = j; k < nb && b[k].left <= right; ++k) Candidate(a[i], b[k]);
      ++i;
    } else {
      const float right = b[j].right;
      for (size_t k = i; k < na && a[k].left <= right; ++k) Candidate(b[j], a[k]);
      ++j;
    }
  }
}

namespace {
// A frame's pair lists are a handful of entries: straight insertion beats the
// general sort there. Pairs are distinct, so no tie can show.
template <class T, class Less>
void SortFew(std::vector<T>& v, Less less) {
  const size_t n = v.size();
  if (n > 24) {
    std::sort(v.begin(), v.end(), less);
    return;
  }
  T* d = v.data();
  for (size_t i = 1; i < n; ++i) {
    const T x = d[i];
    size_t j = i;
    for (; j > 0 && less(x, d[j - 1]); --j) d[j] = d[j - 1];
    d[j] = x;
  }
}

// A swept group stays in the order its last sort left it, so a frame finds it
// nearly sorted and straight insertion costs about one pass. Should the boxes
// have shuffled (the first frame of a plan), the general sort takes over once
// insertion has moved more than a few times the group's size. Ties cannot
// show: the sweep finds the same pairs whatever the order of two boxes
// starting at the same edge.
template <class Box>
void SortOnLeftEdge(Box* d, size_t n) {
  size_t budget = 8 * n + 64;
  for (size_t i = 1; i < n; ++i) {
    if (!(d[i].left < d[i - 1].left)) continue;
    const Box x = d[i];
    size_t j = i;
    for (; j > 0 && x.left < d[j - 1].left; --j) d[j] = d[j - 1];
    d[j] = x;
    if (i - j > budget) {
      std::sort(d, d + n, [](const Box& a, const Box& b) { return a.left < b.left; });
      return;
    }
    budget -= i - j;
  }
}

// Meetings this small test every pair; larger ones sort and sweep.
constexpr uint32_t kPairsWithin = 3;   // boxes in a group meeting itself
constexpr uint32_t kPairsBetween = 4;  // boxes in the smaller of two groups
}  // namespace

bool Physics2D::Registered(const Collider2D* c) const {
  return std::binary_search(colliders_.begin(), colliders_.end(), c);
}

bool Physics2D::Deaf(Collider2D& c) {
  if (c.deafEpoch_ != hearingEpoch_) {
    // The object is active (its collider is): a component's own flag settles it.
    bool deaf = true;
    for (auto& comp : c.gameObject().components())
      if (comp->hearsTriggers() && comp->enabled()) {
        deaf = false;
        break;
      }
    c.deaf_ = deaf;
    c.deafEpoch_ = hearingEpoch_;
  }
  return c.deaf_;
}

void Physics2D::Plan() {
  planStale_ = false;
  planEpoch_ = hearingEpoch_;
  groups_.clear();
  meets_.clear();
  // Group each switched-on collider; a group's end counts its boxes for now.
  uint8_t groupOf[32][2] = {};  // 1 + index in groups_ of (layer, deaf), 0 for none yet
  auto& member = planScratch_;
  member.clear();
  for (Collider2D* c : onColliders_) {
    const int layer = c->gameObject().layer;
    const bool deaf = Deaf(*c);
    const bool indexed = layer >= 0 && layer < 32;
    uint32_t g = indexed && groupOf[layer][deaf] ? groupOf[layer][deaf] - 1u : UINT32_MAX;
    for (uint32_t k = 0; g == UINT32_MAX && !indexed && k < groups_.size(); ++k)
      if (groups_[k].layer == layer && groups_[k].deaf == deaf) g = k;
    if (g == UINT32_MAX) {
      g = static_cast<uint32_t>(groups_.size());
      groups_.push_back({layer, deaf, false, 0, 0});
      if (indexed) groupOf[layer][deaf] = static_cast<uint8_t>(groups_.size());
    }
    ++groups_[g].end;
    member.push_back({c, g});
  }
  auto meets = [this](const Group& a, const Group& b, bool same) {
    if (same) return !a.deaf && a.end >= 2 && LayersInteract(a.layer, a.layer);
    return !(a.deaf && b.deaf) && LayersInteract(a.layer, b.layer);
  };
  // The groups that meet something go first: only their boxes are measured.
  const size_t ng = groups_.size();
  auto& rank = planRank_;  // old index -> new index
  rank.assign(ng, 0);
  auto& ordered = planGroups_;
  ordered.clear();
  measured_ = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < ng; ++i) {
      bool any = false;
      for (size_t j = 0; j < ng && !any; ++j) any = meets(groups_[i], groups_[j], i == j);
      if (any != (pass == 0)) continue;
      rank[i] = static_cast<uint32_t>(ordered.size());
      ordered.push_back(groups_[i]);
      if (any) measured_ += groups_[i].end;
    }
  groups_.swap(ordered);
  for (size_t i = 0; i < ng; ++i)
    for (size_t j = i; j < ng; ++j) {
      const Group &a = groups_[i], &b = groups_[j];
      if (!meets(a, b, i == j)) continue;
      const bool sweep = i == j ? a.end > kPairsWithin : std::min(a.end, b.end) > kPairsBetween;
      meets_.push_back({static_cast<uint16_t>(i), static_cast<uint16_t>(j), sweep});
      if (sweep) groups_[i].sorted = groups_[j].sorted = true;
    }
  // Counts become ranges; end is the filling cursor until every box is in.
  uint32_t at = 0;
  for (Group& g : groups_) {
    g.begin = at;
    at += g.end;
    g.end = g.begin;
  }
  boxes_.resize(member.size());
  for (auto [c, g] : member) {
    Group& grp = groups_[rank[g]];
    boxes_[grp.end++] = {0.f, 0.f, 0.f, 0.f, c, grp.layer, grp.deaf};
  }
  Box* const box = boxes_.data();
  sorted_.clear();
  for (const Group& g : groups_)
    if (g.sorted && g.size() > 1) sorted_.push_back({box + g.begin, g.size()});
  for (Meet& m : meets_) {
    const Group &a = groups_[m.a], &b = groups_[m.b];
    m.first = box + a.begin;
    m.second = box + b.begin;
    m.firstSize = a.size();
    m.secondSize = b.size();
  }
}

// The boxes of the measured groups, [0, measured); every box's object still
// on the layer it was planned on, or false.
bool Physics2D::Measure(Box* box, size_t measured, size_t n) {
  for (Box *b = box, *end = box + measured; b != end; ++b) {
    const Collider2D& c = *b->c;
    if (c.gameObject().layer != b->layer) return false;
    const Rect r = BoxOf(c);
    b->left = r.x;
    b->right = r.x + r.w;
    b->bottom = r.y;
    b->top = r.y + r.h;
  }
  for (Box *b = box + measured, *end = box + n; b != end; ++b)
    if (b->c->gameObject().layer != b->layer) return false;
  return true;
}

void Physics2D::Step(float dt) {
  if (dt > 0.f) {
    for (Rigidbody2D* b : onBodies_) {
      if (b->kinematic || !b->isActiveAndEnabled()) continue;
      b->velocity += gravity * (b->gravityScale * dt);
      GameObject& o = b->gameObject();
      o.SetPosition(o.position() + b->velocity * dt);
    }
  }
  if (!planStale_ && planEpoch_ != hearingEpoch_) {
    // Something was switched, added or removed: has any object's hearing changed?
    planEpoch_ = hearingEpoch_;
    for (Box& b : boxes_)
      if (Deaf(*b.c) != b.deaf) {
        planStale_ = true;
        break;
      }
  }
  // Measure; an object found on another layer than planned plans again.
  for (;;) {
    if (planStale_) Plan();
    if (Measure(boxes_.data(), measured_, boxes_.size())) break;
    planStale_ = true;
  }
  for (auto [first, n] : sorted_) SortOnLeftEdge(first, n);
  scratch_.clear();
  for (const Meet& m : meets_) {
    if (m.a == m.b) {
      if (m.sweep) SweepWithin(m.first, m.firstSize);
      else PairsWithin(m.first, m.firstSize);
    } else if (m.sweep) {
      SweepBetween(m.first, m.firstSize, m.second, m.secondSize);
    } else {
      PairsBetween(m.first, m.firstSize, m.second, m.secondSize);
    }
  }
  if (scratch_.empty() && touching_.empty()) return;
  SortFew(scratch_, std::less<>());
  // New contacts, in a stable order (by creation of the first collider). Both
  // lists are sorted: one walk along the old contacts finds the new ones.
  auto& fresh = fresh_;
  fresh.clear();
  size_t old = 0;
  for (auto& p : scratch_) {
    while (old < touching_.size() && touching_[old] < p) ++old;
    if (old == touching_.size() || touching_[old] != p) fresh.push_back(p);
  }
  touching_.swap(scratch_);
  if (fresh.empty()) return;
  SortFew(fresh, [](auto& x, auto& y) {
    const uint32_t a = std::min(x.first->order(), x.second->order());
    const uint32_t b = std::min(y.first->order(), y.second->order());
    return a != b ? a < b : std::max(x.first->order(), x.second->order()) < std::max(y.first->order(), y.second->order());
  });
  // A base OnTriggerEnter2D below marks its type deaf.
  HearingMayHaveChanged();
  for (auto [a, b] : fresh) {
    // The older collider's object hears first: pointer order changes from run
    // to run, creation order does not, and headless runs must reproduce.
    if (b->order() < a->order()) std::swap(a, b);
    // Either side may have been switched off by an earlier callback of this step.
    auto live = [this](Collider2D* c) { return Registered(c) && c->isActiveAndEnabled(); };
    if (!live(a) || !live(b)) continue;
    ObjectHandle ha = a->gameObject().handle(), hb = b->gameObject().handle();
    for (size_t i = 0; ha.Get() && live(a) && live(b) && i < a->gameObject().components().size(); ++i)
      if (Component* c = a->gameObject().components()[i].get(); c->isActiveAndEnabled()) c->OnTriggerEnter2D(*b);
    for (size_t i = 0; hb.Get() && live(a) && live(b) && i < b->gameObject().components().size(); ++i)
      if (Component* c = b->gameObject().components()[i].get(); c->isActiveAndEnabled()) c->OnTriggerEnter2D(*a);
  }
}

}  // namespace df
