// scene.cpp — object tree, component lifecycle, lookups and the frame.
//
// Sections: handles and registration, GameObject hierarchy and transform,
// activation, Scene lookups, the frame (Tick), destruction.
#include "engine/scene/scene.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <ostream>

#include "engine/context.h"
#include "engine/ui/events.h"
#include "engine/scene/physics.h"
#include "engine/scene/routine.h"
#include "engine/scene/tween.h"

namespace df {

namespace {
constexpr float kDeg = 3.14159265358979f / 180.f;
}  // namespace

// ---- Component ---------------------------------------------------------------

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (object_) object_->scene().physics().HearingMayHaveChanged();
  if (object_) object_->scene().SyncLive(this);
  if (!object_ || !object_->activeInHierarchy()) return;
  if (on) object_->scene().Activate(this);
  else object_->scene().Deactivate(this);
}

void Component::SleepUpdates() {
  if (asleep_) return;
  asleep_ = true;
  if (object_) object_->scene().SyncLive(this);
}

void Component::WakeUpdates() {
  if (!asleep_) return;
  asleep_ = false;
  if (object_) object_->scene().SyncLive(this);
}

uint32_t Component::StartCoroutine(Routine routine) {
  // Deactivation is what stops routines, so one started on an inactive object
  // would run unseen and never be stopped; refuse it, as the game expects.
  if (!object_) return 0;
  if (!object_->activeInHierarchy()) {
    ctx().Log("StartCoroutine refused: " + object_->name + " is inactive");
    return 0;
  }
  return scene().routines().Start(this, std::move(routine));
}
void Component::StopCoroutine(uint32_t id) { scene().routines().Stop(id); }
void Component::StopAllCoroutines() { scene().routines().StopAll(this); }

// ---- ObjectName --------------------------------------------------------------

ObjectName& ObjectName::operator=(std::string s) {
  if (s == s_) return *this;
  if (!owner_) {
    s_ = std::move(s);
    return *this;
  }
  Scene& scene = owner_->scene();
  scene.UnindexName(owner_, s_);
  s_ = std::move(s);
  scene.IndexName(owner_);
  return *this;
}

std::ostream& operator<<(std::ostream& out, const ObjectName& n) { return out << n.s_; }

// ---- GameObject --------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string n) : name(*this, std::move(n)), scene_(&scene) {
  handle_ = scene.Register(this);
  scene.IndexName(this);
}

GameObject::~GameObject() {
  // Every hook of the subtree runs while all of it still exists: a component
  // reaches into its children when disabled or destroyed (an enemy stops its
  // body's tweens), and a child into its parent. OnDisable goes parents first
  // (already done when Destroy() came first), then this object's OnDestroy,
  // then the children's; memory goes last.
  destroyed_ = true;
  RefreshActive(false);
  for (auto& c : components_) scene_->RemoveComponent(c.get());
  children_.clear();
  components_.clear();
  scene_->Unregister(handle_);
  scene_->UnindexName(this, name.str());
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* p = c.get();
  p->object_ = this;
  components_.push_back(std::move(c));
  scene_->physics().HearingMayHaveChanged();
  scene_->AddComponent(p);
  scene_->SyncLive(p);
  if (activeInHierarchy_) scene_->Activate(p);
}

void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool now = active_ && parentActive && !destroyed_;
  if (now == activeInHierarchy_) {
    // Children may still differ if they were re-parented; nothing to do otherwise.
    return;
  }
  activeInHierarchy_ = now;
  // Every component's live state follows the flag at once, before any hook
  // runs, as its isActiveAndEnabled() does.
  for (auto& c : components_) scene_->SyncLive(c.get());
  // A hook may flip this object again (an Awake that switches its own object
  // off, an OnDisable that switches it back on); the inner refresh has then
  // done the work, and going on would wake children below an inactive parent.
  // Index loops: hooks may add components or children.
  for (size_t i = 0; i < components_.size() && activeInHierarchy_ == now; ++i) {
    Component* c = components_[i].get();
    if (now) scene_->Activate(c);
    else scene_->Deactivate(c);
  }
  for (size_t i = 0; i < children_.size() && activeInHierarchy_ == now; ++i) children_[i]->RefreshActive(now);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // never under itself
  const Vec2 wp = position();
  const float wr = rotation();
  const Vec2 ws = lossyScale();
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& u) { return u.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  parent_ = newParent;
  (newParent ? newParent->children_ : scene_->roots_).push_back(std::move(self));
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    const Vec2 ps = parent_ ? parent_->lossyScale() : Vec2{1, 1};
    transform.localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y};
  }
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const int cur = GetSiblingIndex();
  if (cur < 0) return;
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == cur) return;
  std::unique_ptr<GameObject> self = std::move(list[static_cast<size_t>(cur)]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(self));
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& ch : at->children_)
      if (ch->name == part && !ch->destroyed_) { next = ch.get(); break; }
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

GameObject* GameObject::FindDescendant(std::string_view n) const {
  for (auto& ch : children_) {
    if (ch->name == n && !ch->destroyed_) return ch.get();
    if (auto* d = ch->FindDescendant(n)) return d;
  }
  return nullptr;
}

// The world transform is walked up the parents on every ask: game code writes
// the local fields directly, so there is no moment to mark a cache stale. An
// object keeps the cosine and sine of its last rotation instead, so an
// unchanged rotation costs no trigonometry.
Vec2 GameObject::RotateBy(Vec2 v, float degrees, RotationCache& cache) {
  if (degrees != cache.degrees) {
    cache.cos = std::cos(degrees * kDeg);
    cache.sin = std::sin(degrees * kDeg);
    cache.degrees = degrees;
  }
  return {v.x * cache.cos - v.y * cache.sin, v.x * cache.sin + v.y * cache.cos};
}

Vec2 GameObject::position() const { return parent_ ? parent_->TransformPoint(transform.localPosition) : transform.localPosition; }

void GameObject::SetPosition(Vec2 world) {
  if (!parent_) {
    transform.localPosition = world;
    return;
  }
  // The parents' walk that skips what is exact anyway, as for a group.
  GameObject* self = this;
  parent_->SetChildPositions(&self, &world, 1);
}

float GameObject::rotation() const { return transform.localRotation + (parent_ ? parent_->rotation() : 0.f); }
void GameObject::SetRotation(float worldDegrees) {
  transform.localRotation = worldDegrees - (parent_ ? parent_->rotation() : 0.f);
}

Vec2 GameObject::lossyScale() const {
  Vec2 s = transform.localScale;
  if (parent_) {
    const Vec2 p = parent_->lossyScale();
    s = {s.x * p.x, s.y * p.y};
  }
  return s;
}

namespace {
// Carries v from o's local space to the world on the way up and hands back
// o's lossy scale on the way down: the same operations, in the same order,
// as TransformPoint and lossyScale each do on their own walk.
Vec2 CarryOutAndScale(const GameObject& o, Vec2& v) {
  const Transform& t = o.transform;
  v = o.ToParentSpace(v);
  if (!o.parent()) return t.localScale;
  const Vec2 p = CarryOutAndScale(*o.parent(), v);
  return {t.localScale.x * p.x, t.localScale.y * p.y};
}
}  // namespace

void GameObject::PositionAndScale(Vec2& worldPosition, Vec2& worldScale) const {
  worldPosition = transform.localPosition;
  if (!parent_) {
    worldScale = transform.localScale;
    return;
  }
  const Vec2 p = CarryOutAndScale(*parent_, worldPosition);
  worldScale = {transform.localScale.x * p.x, transform.localScale.y * p.y};
}

Vec2 GameObject::TransformPoint(Vec2 local) const {
  Vec2 v = local;
  for (const GameObject* o = this; o; o = o->parent_) v = o->ToParentSpace(v);
  return v;
}

inline Vec2 GameObject::FromParentSpace(Vec2 v) const {
  v -= transform.localPosition;
  if (transform.localRotation != 0.f) v = RotateBy(v, -transform.localRotation, inverseRotationCache_);
  return {transform.localScale.x != 0 ? v.x / transform.localScale.x : 0.f,
          transform.localScale.y != 0 ? v.y / transform.localScale.y : 0.f};
}

Vec2 GameObject::InverseTransformPoint(Vec2 world) const {
  Vec2 v = parent_ ? parent_->InverseTransformPoint(world) : world;
  return FromParentSpace(v);
}

void GameObject::SetChildPositions(GameObject* const* objects, const Vec2* world, size_t n) {
  // The chain from this object up to its root, walked down from the root.
  // A level that only moves skips what is exact anyway: x - (+0) == x and
  // x / 1 == x for every float, so a point comes out bit for bit the same;
  // a level that neither moves, turns nor scales is left out.
  enum Step : uint8_t { kMove, kFull };
  constexpr size_t kMaxDepth = 16;
  const GameObject* chain[kMaxDepth];
  Step steps[kMaxDepth];
  size_t depth = 0;
  for (const GameObject* o = this; o; o = o->parent_) {
    if (depth == kMaxDepth) {
      for (size_t i = 0; i < n; ++i) {
        GameObject* c = objects[i];
        c->transform.localPosition = c->parent_ ? c->parent_->InverseTransformPoint(world[i]) : world[i];
      }
      return;
    }
    const Transform& t = o->transform;
    Step step = kFull;
    if (t.localRotation == 0.f && t.localScale.x == 1.f && t.localScale.y == 1.f) {
      if (std::bit_cast<uint32_t>(t.localPosition.x) == 0 && std::bit_cast<uint32_t>(t.localPosition.y) == 0) continue;
      step = kMove;
    }
    steps[depth] = step;
    chain[depth++] = o;
  }
  for (size_t i = 0; i < n; ++i) {
    GameObject* c = objects[i];
    if (c->parent_ != this) {
      c->SetPosition(world[i]);
      continue;
    }
    Vec2 v = world[i];
    for (size_t k = depth; k-- > 0;) {
      if (steps[k] == kMove) v -= chain[k]->transform.localPosition;
      else v = chain[k]->FromParentSpace(v);
    }
    c->transform.localPosition = v;
  }
}

void GameObject::StopRoutinesBelow() {
  for (auto& c : components_) scene_->routines().StopAll(c.get());
  for (auto& ch : children_) ch->StopRoutinesBelow();
}

// ---- Scene -------------------------------------------------------------------

Scene::Scene(Context& ctx)
    : ctx_(&ctx),
      routines_(std::make_unique<Routines>(*this)),
      tweens_(std::make_unique<Tweens>(*this)),
      physics_(std::make_unique<Physics2D>(*this)),
      events_(std::make_unique<EventSystem>(*this)) {}

Scene::~Scene() {
  building_ = 1 << 20;  // no Awake while tearing down
  // Every OnDisable before anything is freed; by index, a hook may add a root.
  for (size_t i = 0; i < roots_.size(); ++i) {
    roots_[i]->destroyed_ = true;
    roots_[i]->RefreshActive(false);
  }
  roots_.clear();
  routines_.reset();
}

ObjectHandle Scene::Register(GameObject* o) {
  ObjectHandle h;
  h.scene_ = this;
  if (!freeSlots_.empty()) {
    h.index_ = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    h.index_ = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[h.index_].object = o;
  h.generation_ = slots_[h.index_].generation;
  return h;
}

void Scene::Unregister(const ObjectHandle& h) {
  if (h.index_ >= slots_.size()) return;
  Slot& s = slots_[h.index_];
  s.object = nullptr;
  ++s.generation;
  freeSlots_.push_back(h.index_);
}

void Scene::IndexName(GameObject* o) { byName_[o->name.str()].push_back(o); }

void Scene::UnindexName(GameObject* o, const std::string& name) {
  auto it = byName_.find(name);
  if (it == byName_.end()) return;
  auto& list = it->second;
  // Copies of one template share a name and tend to go newest first.
  for (size_t i = list.size(); i-- > 0;)
    if (list[i] == o) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  if (list.empty()) byName_.erase(it);
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  auto o = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* p = o.get();
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(std::move(o));
    p->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(std::move(o));
  }
  return p;
}

void Scene::AddComponent(Component* c) {
  c->stamp_ = live_.NextStamp();
  components_.push_back(c);
  componentStamps_.push_back(c->stamp_);
}

void Scene::SyncLive(Component* c) {
  if (c->physicsRole_ != 0) {
    const bool on = !c->detached_ && c->enabled_ && c->object_ && c->object_->activeInHierarchy_;
    if (on != c->physicsOn_) physics_->Switched(*c, on);
  }
  const bool want = !c->detached_ && c->enabled_ && c->object_ && c->object_->activeInHierarchy_ &&
                    ((c->updates_ && !c->asleep_) || !c->started_);
  if (want == c->live_) return;
  c->live_ = want;
  if (!c->started_) liveUnstarted_ += want ? 1 : -1;
  if (want) live_.Insert(c, c->stamp_);
  else live_.Erase(c, c->stamp_);
}

void Scene::RemoveComponent(Component* c) {
  if (c->activeCalled_) {
    c->activeCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  routines_->StopAll(c);
  c->detached_ = true;
  physics_->HearingMayHaveChanged();
  SyncLive(c);
  if (c->awakeQueued_) {
    c->awakeQueued_ = false;
    for (size_t i = awakeNext_; i < pendingAwake_.size(); ++i)
      if (pendingAwake_[i] == c) pendingAwake_[i] = nullptr;
  }
  // Stamps grow with creation, so the slot is found by halving, not by a walk
  // (a scene going away removes thousands).
  auto at = std::lower_bound(componentStamps_.begin(), componentStamps_.end(), c->stamp_);
  if (at != componentStamps_.end() && *at == c->stamp_) {
    Component*& slot = components_[static_cast<size_t>(at - componentStamps_.begin())];
    if (slot == c) slot = nullptr;
  }
  componentsDirty_ = true;
}

void Scene::Activate(Component* c) {
  if (!c->enabled_ && c->awoken_) return;
  if (!c->awoken_) {
    if (building_ > 0) {
      if (!c->awakeQueued_) {
        c->awakeQueued_ = true;
        pendingAwake_.push_back(c);
      }
      return;
    }
    c->awoken_ = true;
    c->Awake();
    if (!c->object_->activeInHierarchy() || c->object_->destroyed_) return;
  }
  if (c->enabled_ && !c->activeCalled_) {
    c->activeCalled_ = true;
    c->OnEnable();
  }
}

void Scene::Deactivate(Component* c) {
  routines_->StopAll(c);
  if (c->activeCalled_) {
    c->activeCalled_ = false;
    c->OnDisable();
  }
}

void Scene::BeginBuild() { ++building_; }

void Scene::EndBuild() {
  if (building_ == 0) return;  // unmatched: never let the count go below zero
  if (--building_ > 0) return;
  // Awake may create more objects; those wake at once (building is over).
  // Taken one at a time from the list itself, so that a component freed by an
  // earlier Awake (RemoveComponent nulls its entry) is never touched. The
  // cursor is the scene's: a build opened and closed inside an Awake goes on
  // through this same list, and leaves it empty.
  while (awakeNext_ < pendingAwake_.size()) {
    Component* c = pendingAwake_[awakeNext_++];
    if (!c) continue;
    c->awakeQueued_ = false;
    if (!c->object_ || !c->object_->activeInHierarchy()) continue;
    Activate(c);
  }
  pendingAwake_.clear();
  awakeNext_ = 0;
}

void Scene::Destroy(GameObject* o) {
  if (!o || o->destroyed_) return;
  o->destroyed_ = true;
  // Gone from lookups and updates at once; memory goes at the end of the frame.
  o->RefreshActive(false);
  pendingDestroy_.push_back(o->handle());
}

void Scene::DontDestroyOnLoad(GameObject* root) {
  while (root->parent_) root = root->parent_;
  root->dontDestroyOnLoad_ = true;
}

void Scene::Clear() {
  // By index: an OnDisable may create objects while we go.
  for (size_t i = 0; i < roots_.size(); ++i)
    if (!roots_[i]->dontDestroyOnLoad_) Destroy(roots_[i].get());
  FlushDestroyed();
}

void Scene::DestroyNow(GameObject* o) {
  auto& list = o->parent_ ? o->parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& u) { return u.get() == o; });
  if (it == list.end()) return;
  std::unique_ptr<GameObject> doomed = std::move(*it);
  list.erase(it);
  tweens_->KillAll(o);
  doomed.reset();
}

void Scene::FlushDestroyed() {
  // An object may be below another doomed one, or be destroyed by an
  // OnDestroy of this very flush; a handle tells when it is already gone.
  // Walked by index (the list may grow meanwhile): nothing is allocated per frame.
  for (size_t i = 0; i < pendingDestroy_.size(); ++i)
    if (GameObject* o = pendingDestroy_[i].Get()) DestroyNow(o);
  pendingDestroy_.clear();
  if (componentsDirty_) {
    size_t kept = 0;
    for (size_t i = 0; i < components_.size(); ++i)
      if (components_[i]) {
        components_[kept] = components_[i];
        componentStamps_[kept] = componentStamps_[i];
        ++kept;
      }
    components_.resize(kept);
    componentStamps_.resize(kept);
    componentsDirty_ = false;
  }
}

namespace {
template <class Pred>
GameObject* FindFirst(const std::vector<std::unique_ptr<GameObject>>& list, Pred&& pred, bool activeOnly) {
  for (auto& o : list) {
    if (o->destroyed()) continue;
    if (activeOnly && !o->activeInHierarchy()) continue;
    if (pred(*o)) return o.get();
    if (auto* f = FindFirst(o->children(), pred, activeOnly)) return f;
  }
  return nullptr;
}
template <class Pred>
void FindAll(const std::vector<std::unique_ptr<GameObject>>& list, Pred&& pred, std::vector<GameObject*>& out) {
  for (auto& o : list) {
    if (!o->activeInHierarchy()) continue;
    if (pred(*o)) out.push_back(o.get());
    FindAll(o->children(), pred, out);
  }
}
}  // namespace

GameObject* Scene::FindIndexed(std::string_view name, bool activeOnly) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  // What the walk would skip: an object below (or being) a destroyed one, or,
  // for Find, below an inactive one, judged level by level as the walk does.
  auto reachable = [activeOnly](const GameObject* o) {
    for (; o; o = o->parent_)
      if (o->destroyed_ || (activeOnly && !o->activeInHierarchy_)) return false;
    return true;
  };
  GameObject* found = nullptr;
  for (GameObject* o : it->second) {
    if (!reachable(o)) continue;
    // Several: the walk knows which comes first in the hierarchy.
    if (found) return FindFirst(roots_, [&](const GameObject& g) { return g.name == name; }, activeOnly);
    found = o;
  }
  return found;
}

GameObject* Scene::Find(std::string_view name) const { return FindIndexed(name, true); }
GameObject* Scene::FindAny(std::string_view name) const { return FindIndexed(name, false); }
GameObject* Scene::FindWithTag(std::string_view tag) const {
  return FindFirst(roots_, [&](const GameObject& o) { return o.tag == tag; }, true);
}
std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  FindAll(roots_, [&](const GameObject& o) { return o.tag == tag; }, out);
  return out;
}
Component* Scene::FindComponentByTypeName(std::string_view typeName) const {
  for (Component* c : components_)
    if (c && c->TypeName() == typeName && !c->object_->destroyed_) return c;
  return nullptr;
}

void Scene::Tick() {
  // Start, then Update, over the live components that exist when the frame
  // begins (one made during the frame waits for the next).
  // Most frames every live component has started: the Start walk is skipped.
  const uint64_t limit = live_.peekStamp();
  if (liveUnstarted_ > 0)
    live_.Walk(limit, [this](Component* c) {
      if (c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) return;
      c->started_ = true;
      --liveUnstarted_;  // it is live: the walk visits only live ones
      c->Start();
      if (c->asleep_) SyncLive(c);  // it went to sleep before it started
    });
  // Whatever switches a component or its object off takes it out of the
  // list before the walk can reach it, so every one reached is active and
  // enabled; only one switched on during this frame may not have started.
  live_.Walk(limit, [this](Component* c) {
    if (!c->started_) return;
    c->Update();
    if (!c->updates_) SyncLive(c);  // a type without an Update walks no more
  });
  routines_->Step();
  tweens_->Step();
  physics_->Step(ctx_->time.deltaTime);
  FlushDestroyed();
}

void Scene::NotifyPause(bool paused) {
  const size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i)
    if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Scene::NotifyQuit() {
  const size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i)
    if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationQuit();
}

}  // namespace df
