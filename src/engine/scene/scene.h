// scene.h — scene objects, components and the scene that owns them.
//
// Sections:
//   ObjectHandle / Ref<T>  references to objects that may be gone
//   Transform              local position, rotation (degrees), scale
//   Component              base class of every behaviour; lifecycle hooks
//   GameObject             name, tag, layer, active flag, ordered children, components
//   Scene                  roots, lookups, the frame, end-of-frame destroy
//
// Semantics the game relies on:
//   * "Active in hierarchy" = the object and all its parents are active; it is
//     cached on every object and refreshed when a flag or a parent changes.
//   * Find by name / tag sees active objects only.
//   * Destroy() takes effect at the end of the frame.
//   * Awake() runs when a component first becomes active in the hierarchy
//     (while a scene is being built, after every object of it exists, so
//     managers can find each other by name); Start() runs before its first
//     Update(); OnDisable() when it stops being active; deactivating an object
//     stops the routines of its components.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/scene/live_components.h"

namespace df {

class Scene;
class GameObject;
class Component;
class Context;
struct Routine;
struct PointerEvent;
class Collider2D;

// A reference to a scene object that can tell when the object is gone.
class ObjectHandle {
 public:
  ObjectHandle() = default;
  GameObject* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const ObjectHandle&) const = default;

 private:
  friend class Scene;
  Scene* scene_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

// A reference to a component that is null once its object is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* c);  // NOLINT: implicit on purpose, like a pointer
  T* Get() const;
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  ObjectHandle object_;
  T* component_ = nullptr;
};

struct Transform {
  Vec2 localPosition;         // world units, relative to the parent
  float localRotation = 0.f;  // degrees, counter-clockwise
  Vec2 localScale{1.f, 1.f};
  float z = 0.f;              // drawing depth hint; smaller is nearer
};

class Component {
 public:
  virtual ~Component() = default;

  GameObject& gameObject() const { return *object_; }
  Scene& scene() const;
  Context& ctx() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  // False once this component's type showed it ignores trigger contacts.
  bool hearsTriggers() const { return hearsTriggers_; }
  // A component whose Update has nothing to do until something it listens to
  // changes leaves the frame's walk, and whatever changes it wakes it. Woken
  // ahead of the walk's place in this frame it updates this frame, behind it
  // the next, as if it had been asked every frame.
  void SleepUpdates();
  void WakeUpdates();

  // Routines (C++20 coroutines) owned by this component. Starting one on an
  // inactive object does nothing and returns 0 (it could never be stopped by
  // deactivation); 0 is never the id of a running routine.
  uint32_t StartCoroutine(Routine routine);
  void StopCoroutine(uint32_t id);
  void StopAllCoroutines();

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void Start() {}
  // The base Update marks the type as one without an Update: after its first
  // frame the component leaves the frame's walk.
  virtual void Update() { updates_ = false; }
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics: a trigger contact began between one of this object's colliders and `other`.
  // The base marks the type as deaf to contacts: once every component of an
  // object is, its contacts with other deaf objects are no longer looked for.
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) { hearsTriggers_ = false; }
  // Interface pointer events; `wantsPointer()` says the component takes them.
  virtual bool wantsPointer() const { return false; }
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  // Application notifications.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Name under which the automation registry knows this component type.
  virtual std::string_view TypeName() const { return "Component"; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Physics2D;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool activeCalled_ = false;  // OnEnable sent and not yet matched by OnDisable
  bool live_ = false;          // in the scene's list of components the frame walks
  bool detached_ = false;      // its object let it go; never live again
  bool updates_ = true;        // false once the base Update ran: nothing to do each frame
  bool asleep_ = false;        // out of the frame's walk until WakeUpdates()
  bool hearsTriggers_ = true;  // false once the base OnTriggerEnter2D ran
  uint8_t physicsRole_ = 0;    // a collider or a body the physics keeps lists of (Physics2D::Role)
  bool physicsOn_ = false;     // in the physics' list of switched-on ones
  bool awakeQueued_ = false;   // waiting in the scene's list for the build to end
  uint64_t stamp_ = 0;         // creation order, the order of updates
};

// An object's name: reads like a std::string, and tells the scene when it is
// assigned, so that lookups by name can use an index and still see a rename.
// A copy (or one made from a text, as `found ? o->name : "none"` makes) is a
// plain value that belongs to no object.
class ObjectName {
 public:
  ObjectName(GameObject& owner, std::string s) : owner_(&owner), s_(std::move(s)) {}
  ObjectName(const ObjectName& other) : s_(other.s_) {}
  ObjectName(const char* s) : s_(s) {}  // NOLINT: lets a text stand where a name does
  ObjectName& operator=(const ObjectName& other) { return *this = std::string(other.s_); }
  ObjectName& operator=(std::string s);
  ObjectName& operator=(const char* s) { return *this = std::string(s); }
  ObjectName& operator=(std::string_view s) { return *this = std::string(s); }

  const std::string& str() const { return s_; }
  operator const std::string&() const { return s_; }  // NOLINT: reads as the string it is
  operator std::string_view() const { return s_; }    // NOLINT
  const char* c_str() const { return s_.c_str(); }
  const char* data() const { return s_.data(); }
  size_t size() const { return s_.size(); }
  size_t length() const { return s_.size(); }
  bool empty() const { return s_.empty(); }
  char operator[](size_t i) const { return s_[i]; }
  std::string::const_iterator begin() const { return s_.begin(); }
  std::string::const_iterator end() const { return s_.end(); }
  size_t find(std::string_view t, size_t pos = 0) const { return s_.find(t, pos); }
  size_t find(char c, size_t pos = 0) const { return s_.find(c, pos); }
  size_t rfind(std::string_view t, size_t pos = std::string::npos) const { return s_.rfind(t, pos); }
  size_t rfind(char c, size_t pos = std::string::npos) const { return s_.rfind(c, pos); }
  std::string substr(size_t pos = 0, size_t n = std::string::npos) const { return s_.substr(pos, n); }
  int compare(std::string_view t) const { return s_.compare(t); }
  bool starts_with(std::string_view t) const { return s_.starts_with(t); }
  bool ends_with(std::string_view t) const { return s_.ends_with(t); }

  friend bool operator==(const ObjectName& a, const ObjectName& b) { return a.s_ == b.s_; }
  friend bool operator==(const ObjectName& a, std::string_view b) { return a.s_ == b; }
  friend bool operator==(const ObjectName& a, const std::string& b) { return a.s_ == b; }
  friend bool operator==(const ObjectName& a, const char* b) { return a.s_ == b; }
  friend auto operator<=>(const ObjectName& a, std::string_view b) { return std::string_view(a.s_) <=> b; }
  friend std::string operator+(const ObjectName& a, std::string_view b) { return a.s_ + std::string(b); }
  friend std::string operator+(std::string_view a, const ObjectName& b) { return std::string(a) + b.s_; }
  friend std::string operator+(const ObjectName& a, const char* b) { return a.s_ + b; }
  friend std::string operator+(const char* a, const ObjectName& b) { return a + b.s_; }
  friend std::string operator+(const ObjectName& a, const std::string& b) { return a.s_ + b; }
  friend std::string operator+(const std::string& a, const ObjectName& b) { return a + b.s_; }
  friend std::string operator+(std::string&& a, const ObjectName& b) { return std::move(a) + b.s_; }
  friend std::string operator+(const ObjectName& a, char b) { return a.s_ + b; }
  friend std::ostream& operator<<(std::ostream& out, const ObjectName& n);

 private:
  GameObject* owner_ = nullptr;  // null for a plain value
  std::string s_;
};

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  ObjectName name;
  std::string tag = "Untagged";
  int layer = 0;
  Transform transform;

  Scene& scene() const { return *scene_; }
  ObjectHandle handle() const { return handle_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool destroyed() const { return destroyed_; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int i) const { return children_.at(static_cast<size_t>(i)).get(); }
  // Keeps the world position when worldPositionStays, else keeps the local one.
  void SetParent(GameObject* newParent, bool worldPositionStays = false);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  // Direct child by name, or a "a/b/c" path below this object; sees inactive objects.
  GameObject* Find(std::string_view path) const;
  // Depth-first search of all descendants (not this object), inactive ones included.
  GameObject* FindDescendant(std::string_view name) const;

  // World transform through the parent chain.
  Vec2 position() const;
  void SetPosition(Vec2 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vec2 lossyScale() const;
  // position() and lossyScale() from one walk up the parents (a collider's box needs both).
  void PositionAndScale(Vec2& worldPosition, Vec2& worldScale) const;
  Vec2 TransformPoint(Vec2 local) const;
  // One step of TransformPoint: a point of this object's space in its parent's.
  Vec2 ToParentSpace(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  // SetPosition(world[i]) for each of n objects, walking this object's parents
  // once for all of those that are its children (the others on their own):
  // each point goes through the same operations as on its own.
  void SetChildPositions(GameObject* const* objects, const Vec2* world, size_t n);

  // Components.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* p = c.get();
    Attach(std::move(c));
    return p;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
  }
  // This object or any descendant, depth first; inactive ones only if asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* p = GetComponent<T>()) return p;
    for (auto& ch : children_)
      if (auto* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* p = o->GetComponent<T>()) return p;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Component;
  void Attach(std::unique_ptr<Component> c);
  void RefreshActive(bool parentActive);
  void StopRoutinesBelow();

  Scene* scene_;
  ObjectHandle handle_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool dontDestroyOnLoad_ = false;
  // The cosine and sine of the last rotation turned through (degrees), one
  // for each direction: recomputed only when localRotation changed.
  struct RotationCache {
    float degrees = 0.f, cos = 1.f, sin = 0.f;
  };
  static Vec2 RotateBy(Vec2 v, float degrees, RotationCache& cache);
  // One step of InverseTransformPoint: a point of the parent's space in this object's.
  Vec2 FromParentSpace(Vec2 v) const;
  mutable RotationCache rotationCache_;
  mutable RotationCache inverseRotationCache_;
};

class Scene {
 public:
  explicit Scene(Context& ctx);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Context& ctx() const { return *ctx_; }

  // A new active object under `parent` (a root when null), last among its siblings.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  void Destroy(GameObject* object);  // at the end of the frame
  void DontDestroyOnLoad(GameObject* root);
  // Destroys every object not kept by DontDestroyOnLoad, at once (used between scenes).
  void Clear();

  // While a scene is being built, Awake is held back until EndBuild(), so that
  // components can find every object of the scene by name.
  void BeginBuild();
  void EndBuild();

  // Lookups over active objects only, in hierarchy order.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // Like Find, but sees inactive objects too (for tools and automation).
  GameObject* FindAny(std::string_view name) const;
  // The T on the object FindAny names, or null when either is missing.
  template <class T>
  T* FindAnyComponent(std::string_view name) const {
    GameObject* o = FindAny(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  template <class T>
  T* FindComponent() const {
    for (Component* c : components_)
      if (auto* p = dynamic_cast<T*>(c)) return p;
    return nullptr;
  }
  Component* FindComponentByTypeName(std::string_view typeName) const;

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // Components in creation order (the update order).
  const std::vector<Component*>& components() const { return components_; }

  // One frame: time, Start, Update, routines, tweens, physics, destroy.
  // The caller has already advanced ctx().time.
  void Tick();
  // Sends OnApplicationPause / OnApplicationQuit to every active component.
  void NotifyPause(bool paused);
  void NotifyQuit();

  // Subsystems that hang off the scene.
  class Routines& routines() { return *routines_; }
  class Tweens& tweens() { return *tweens_; }
  class Physics2D& physics() { return *physics_; }
  class EventSystem& events() { return *events_; }

 private:
  friend class GameObject;
  friend class ObjectHandle;
  friend class Component;
  friend class ObjectName;
  ObjectHandle Register(GameObject* o);
  void Unregister(const ObjectHandle& h);
  void AddComponent(Component* c);
  void RemoveComponent(Component* c);
  void Activate(Component* c);
  void Deactivate(Component* c);
  // Puts c in or out of the live list after its flags or its object's changed.
  void SyncLive(Component* c);
  void FlushDestroyed();
  void DestroyNow(GameObject* o);
  // The name index: every object of this scene under its current name.
  void IndexName(GameObject* o);
  void UnindexName(GameObject* o, const std::string& name);
  // The object Find/FindAny would reach first by walking, taken from the index.
  GameObject* FindIndexed(std::string_view name, bool activeOnly) const;

  struct Slot {
    GameObject* object = nullptr;
    uint32_t generation = 1;
  };
  Context* ctx_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<Component*> components_;
  std::vector<uint64_t> componentStamps_;  // the stamp of each entry of components_, kept when it is nulled
  LiveComponents live_;  // the enabled components of active objects, in creation order
  int64_t liveUnstarted_ = 0;  // how many of live_ have not started yet
  std::vector<ObjectHandle> pendingDestroy_;  // handles: a doomed object may go with its parent first
  std::vector<Component*> pendingAwake_;  // entries nulled when their component goes
  size_t awakeNext_ = 0;                  // the next entry of pendingAwake_ to wake
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Objects by name, in no particular order (a walk decides between several).
  std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> byName_;
  int building_ = 0;
  bool componentsDirty_ = false;
  std::unique_ptr<Routines> routines_;
  std::unique_ptr<Tweens> tweens_;
  std::unique_ptr<Physics2D> physics_;
  std::unique_ptr<EventSystem> events_;
};

// Inline: game components ask for their scene and services many times a frame.
inline Scene& Component::scene() const { return object_->scene(); }
inline Context& Component::ctx() const { return object_->scene().ctx(); }

// Inline: every level of a world-transform walk is one of these.
inline Vec2 GameObject::ToParentSpace(Vec2 local) const {
  Vec2 v{local.x * transform.localScale.x, local.y * transform.localScale.y};
  if (transform.localRotation != 0.f) v = RotateBy(v, transform.localRotation, rotationCache_);
  v += transform.localPosition;
  return v;
}

inline bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy();
}

inline GameObject* ObjectHandle::Get() const {
  if (!scene_ || index_ >= scene_->slots_.size()) return nullptr;
  const auto& s = scene_->slots_[index_];
  return s.generation == generation_ ? s.object : nullptr;
}

template <class T>
Ref<T>::Ref(T* c) : component_(c) {
  if (c) object_ = c->gameObject().handle();
}
template <class T>
T* Ref<T>::Get() const {
  return object_.Get() ? component_ : nullptr;
}

// Helper base that names a component type for the registry once.
template <class Self>
class NamedComponent : public Component {
 public:
  std::string_view TypeName() const override { return Self::kTypeName; }
};

}  // namespace df
