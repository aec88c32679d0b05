// physics.cpp — bodies, overlap tests, trigger-enter events, queries.
//
// Pairs are found by sorting live colliders on the left edge of their boxes
// and sweeping, group against group: colliders are grouped by layer and by
// whether anything on their object hears contacts, so two layers that never
// meet, or two objects nobody listens on (a board full of items, whose
// colliders only serve the merge query), never form a pair at all. Only pairs
// that were not touching in the previous step raise OnTriggerEnter2D.
#include "engine/scene/physics.h"

#include <algorithm>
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
  stepOrderStale_ = true;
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

Rect Collider2D::worldBox() const {
  // center() and worldRadius() in one walk up the parents.
  Vec2 at, s;
  gameObject().PositionAndScale(at, s);
  const Vec2 c = at + Vec2{offset.x * s.x, offset.y * s.y};
  if (shape == Shape::Circle) {
    const float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    return {c.x - r, c.y - r, 2 * r, 2 * r};
  }
  const float w = std::fabs(size.x * s.x), h = std::fabs(size.y * s.y);
  return {c.x - w / 2, c.y - h / 2, w, h};
}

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

Physics2D::Group& Physics2D::AddGroup(int layer, bool deaf) {
  const bool indexed = layer >= 0 && layer < 32;
  for (Group& g : groups_)
    if (g.layer == layer && g.deaf == deaf) return g;
  groups_.push_back({layer, deaf, {}});
  if (indexed) groupOf_[layer][deaf] = static_cast<uint8_t>(groups_.size());
  return groups_.back();
}

// b starts inside a's horizontal extent; the rest of the contact test.
void Physics2D::Candidate(const Box& a, const Box& b) {
  if (b.r.y > a.r.y + a.r.h || a.r.y > b.r.y + b.r.h) return;
  if (!a.c->isTrigger && !b.c->isTrigger) return;
  if (&a.c->gameObject() == &b.c->gameObject()) return;
  if (!a.c->Overlaps(*b.c)) return;
  scratch_.push_back(a.c < b.c ? std::make_pair(a.c, b.c) : std::make_pair(b.c, a.c));
}

void Physics2D::SweepWithin(const std::vector<Box>& boxes) {
  const Box* g = boxes.data();
  const size_t n = boxes.size();
  for (size_t i = 0; i < n; ++i) {
    const float right = g[i].r.x + g[i].r.w;
    for (size_t j = i + 1; j < n && g[j].r.x <= right; ++j) Candidate(g[i], g[j]);
  }
}

// Both lists sorted on the left edge: whichever box starts first looks ahead
// in the other list for boxes starting inside it, so every pair shows up once.
void Physics2D::SweepBetween(const std::vector<Box>& as, const std::vector<Box>& bs) {
  // Candidate() only appends to scratch_, so the lists hold still meanwhile.
  const Box* a = as.data();
  const Box* b = bs.data();
  const size_t na = as.size(), nb = bs.size();
  size_t i = 0, j = 0;
  while (i < na && j < nb) {
    if (a[i].r.x <= b[j].r.x) {
      const float right = a[i].r.x + a[i].r.w;
      for (size_t k = j; k < nb && b[k].r.x <= right; ++k) Candidate(a[i], b[k]);
      ++i;
    } else {
      const float right = b[j].r.x + b[j].r.w;
      for (size_t k = i; k < na && a[k].r.x <= right; ++k) Candidate(b[j], a[k]);
      ++j;
    }
  }
}

namespace {
// A frame's lists are a handful of entries: straight insertion beats the
// general sort there. Keys never tie in a way the result could show (pairs
// are distinct, and the sweep finds the same pairs whatever the order of two
// boxes starting at the same edge).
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
}  // namespace

bool Physics2D::Registered(const Collider2D* c) const {
  return std::binary_search(colliders_.begin(), colliders_.end(), c);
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
  for (Group& g : groups_) g.boxes.clear();
  if (stepOrderStale_) {
    stepOrder_ = onColliders_;
    stepOrderStale_ = false;
  }
  size_t measured = 0;
  for (Collider2D* c : stepOrder_) {
    if (!c->isActiveAndEnabled()) continue;
    ++measured;
    GameObject& o = c->gameObject();
    if (c->deafEpoch_ != hearingEpoch_) {
      // The object is active (its collider is): a component's own flag settles it.
      bool deaf = true;
      for (auto& comp : o.components())
        if (comp->hearsTriggers() && comp->enabled()) {
          deaf = false;
          break;
        }
      c->deaf_ = deaf;
      c->deafEpoch_ = hearingEpoch_;
    }
    GroupFor(o.layer, c->deaf_).boxes.push_back({c->worldBox(), c});
  }
  for (Group& g : groups_) SortFew(g.boxes, [](const Box& a, const Box& b) { return a.r.x < b.r.x; });
  // The same set next step, most likely: measured in this order it comes out
  // nearly sorted. Colliders skipped above stay in the list (they are few and
  // transient), so the set is kept whole.
  if (measured == stepOrder_.size()) {
    Collider2D** out = stepOrder_.data();
    for (const Group& g : groups_)
      for (const Box *b = g.boxes.data(), *end = b + g.boxes.size(); b != end; ++b) *out++ = b->c;
  }
  scratch_.clear();
  for (size_t i = 0; i < groups_.size(); ++i) {
    const Group& a = groups_[i];
    if (a.boxes.empty()) continue;
    if (!a.deaf && LayersInteract(a.layer, a.layer)) SweepWithin(a.boxes);
    for (size_t j = i + 1; j < groups_.size(); ++j) {
      const Group& b = groups_[j];
      if (b.boxes.empty() || (a.deaf && b.deaf) || !LayersInteract(a.layer, b.layer)) continue;
      SweepBetween(a.boxes, b.boxes);
    }
  }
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
