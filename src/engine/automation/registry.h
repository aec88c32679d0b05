// registry.h — one description per component for automation and scene data.
//
// Each component type lists its fields and operations once, in a static
// Expose(Registry&) beside its class. `get`, `set` and `call` of the headless
// automation, and the scene files that set public tuning fields, all go
// through this list; there is no second list anywhere.
//
//   void ShopManager::Expose(Registry& r) {
//     r.Component<ShopManager>("ShopManager")
//         .Field("itemCategory", &ShopManager::itemCategory)
//         .Field("upgradePro", &ShopManager::upgradePro)       // vector<Upgrade*>
//         .Op("ProduceItem", &ShopManager::ProduceItem)
//         .Op("Merge2", [](ShopManager& s, int a, int b) { ... });
//   }
//   r.Struct<Upgrade>("Upgrade").Field("increaseAmount", &Upgrade::increaseAmount);
//
// Supported field types: bool, integers, float, double, std::string, any type
// with a ValueTraits<T> specialisation (Money has one), std::vector<T>,
// std::array<T,N>, registered structs by value or pointer, and pointers to
// scene objects / components (read as what a player sees of them; set from a
// scene-object name). Operation arguments: bool, integers, float, double,
// std::string and ValueTraits types.
#pragma once

#include <array>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"
#include "engine/scene/scene.h"

namespace df {

using Json = nlohmann::json;

// What a set needs besides the value: the scene, to resolve object names.
struct SetContext {
  Scene* scene = nullptr;
};

// Customisation point for value types the engine does not know (Money).
// A specialisation provides:
//   static Json ToJson(const T&);
//   static bool FromJson(const Json&, T&, std::string& error);
template <class T>
struct ValueTraits;

template <class T, class = void>
struct HasValueTraits : std::false_type {};
template <class T>
struct HasValueTraits<T, std::void_t<decltype(ValueTraits<T>::ToJson(std::declval<const T&>()))>>
    : std::true_type {};

// The engine's own value types (defined in engine_types.cpp); declared here so
// every registration of a Vec2 or Color field sees them.
template <>
struct ValueTraits<Vec2> {
  static Json ToJson(const Vec2& v);
  static bool FromJson(const Json& j, Vec2& v, std::string& err);
};

// Colours read from "#rrggbb", "#rrggbbaa" or [r, g, b, a] (0..1).
template <>
struct ValueTraits<Color> {
  static Json ToJson(const Color& c);
  static bool FromJson(const Json& j, Color& c, std::string& err);
};

// What a player sees of a scene object: {"active":…} plus text / fill / colour / interactable.
Json DescribeObject(const GameObject* o);

struct TypeInfo;

// A typed place in memory that automation can read, write or descend into.
struct Node {
  void* ptr = nullptr;
  const TypeInfo* type = nullptr;
  explicit operator bool() const { return ptr && type; }
};

struct FieldInfo {
  const TypeInfo* type = nullptr;
  std::function<void*(void*)> address;  // object -> field
};

struct OpInfo {
  int arity = 0;
  bool isStatic = false;  // needs no instance: callable before any object of the type exists
  // Returns the result (null for void) or throws std::runtime_error with a message.
  std::function<Json(void* self, const std::vector<Json>& args)> call;
};

struct TypeInfo {
  std::string name;
  std::function<Json(const void*)> get;
  std::function<bool(void*, const Json&, const SetContext&, std::string&)> set;  // null: read-only
  // Arrays.
  std::function<size_t(const void*)> size;
  std::function<void*(void*, size_t)> at;
  // Pointers: what they point to (null when the pointer is null).
  std::function<void*(void*)> deref;
  const TypeInfo* element = nullptr;  // array element or pointee
  // Structs and components.
  std::map<std::string, FieldInfo, std::less<>> fields;
  std::map<std::string, OpInfo, std::less<>> ops;
  std::vector<std::string> fieldOrder;
  bool isComponent = false;
  std::function<void*(df::Component*)> fromComponent;  // components: base pointer -> this type
  // Scene data: what a loaded component's plain values must hold (its
  // references are not set yet); false with a message refuses the file.
  std::function<bool(void*, std::string&)> check;
};

namespace detail {
template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <class T>
struct FnTraits : FnTraits<decltype(&T::operator())> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> {
  using Ret = R;
  using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> {
  using Ret = R;
  using Args = std::tuple<A...>;
};

bool ArgFromJson(const Json& j, bool& out, std::string& err);
bool ArgFromJson(const Json& j, int& out, std::string& err);
bool ArgFromJson(const Json& j, unsigned& out, std::string& err);
bool ArgFromJson(const Json& j, long& out, std::string& err);
bool ArgFromJson(const Json& j, long long& out, std::string& err);
bool ArgFromJson(const Json& j, float& out, std::string& err);
bool ArgFromJson(const Json& j, double& out, std::string& err);
bool ArgFromJson(const Json& j, std::string& out, std::string& err);
template <class T>
  requires HasValueTraits<T>::value
bool ArgFromJson(const Json& j, T& out, std::string& err) {
  return ValueTraits<T>::FromJson(j, out, err);
}
}  // namespace detail

class Registry {
 public:
  template <class T>
  class Builder {
   public:
    Builder(Registry& r, TypeInfo& t) : r_(r), t_(t) {}
    template <class M, class B>
      requires std::is_base_of_v<B, T>
    Builder& Field(const std::string& name, M B::*member) {
      FieldInfo f;
      f.type = &r_.TypeOf<M>();
      f.address = [member](void* self) -> void* { return &(static_cast<B*>(static_cast<T*>(self))->*member); };
      Add(name, std::move(f));
      return *this;
    }
    // A field reached through a function, for state kept elsewhere (per-process statics).
    template <class Fn>
    Builder& FieldFn(const std::string& name, Fn fn) {
      using M = std::remove_reference_t<decltype(fn(std::declval<T&>()))>;
      FieldInfo f;
      f.type = &r_.TypeOf<M>();
      f.address = [fn](void* self) -> void* { return &fn(*static_cast<T*>(self)); };
      Add(name, std::move(f));
      return *this;
    }
    template <class R, class... A>
    Builder& Op(const std::string& name, R (T::*fn)(A...)) {
      return OpFn(name, [fn](T& self, A... a) -> R { return (self.*fn)(a...); });
    }
    template <class R, class... A>
    Builder& Op(const std::string& name, R (T::*fn)(A...) const) {
      return OpFn(name, [fn](T& self, A... a) -> R { return (self.*fn)(a...); });
    }
    // A static operation (a plain function): no instance is looked up to call it.
    template <class R, class... A>
    Builder& Static(const std::string& name, R (*fn)(A...)) {
      OpInfo op;
      op.arity = static_cast<int>(sizeof...(A));
      op.isStatic = true;
      Registry* reg = &r_;
      op.call = [fn, reg](void*, const std::vector<Json>& args) -> Json {
        if (args.size() != sizeof...(A))
          throw std::runtime_error("expects " + std::to_string(sizeof...(A)) + " argument(s)");
        return reg->InvokeStatic(fn, args, std::index_sequence_for<A...>{});
      };
      t_.ops[name] = std::move(op);
      return *this;
    }
    // What scene data must give this type, as fn(T&, std::string& error) -> bool;
    // the loader runs it once the component's plain values are set.
    template <class Fn>
    Builder& Check(Fn fn) {
      t_.check = [fn](void* self, std::string& err) -> bool { return fn(*static_cast<T*>(self), err); };
      return *this;
    }
    // An operation as a callable taking (T&, args...).
    template <class Fn>
    Builder& OpFn(const std::string& name, Fn fn) {
      using Tr = detail::FnTraits<Fn>;
      OpInfo op;
      op.arity = static_cast<int>(std::tuple_size_v<typename Tr::Args>) - 1;
      Registry* reg = &r_;
      op.call = [fn, reg](void* self, const std::vector<Json>& args) -> Json {
        return reg->Invoke<T>(fn, *static_cast<T*>(self), args, static_cast<typename Tr::Args*>(nullptr));
      };
      t_.ops[name] = std::move(op);
      return *this;
    }

   private:
    void Add(const std::string& name, FieldInfo f) {
      if (!t_.fields.count(name)) t_.fieldOrder.push_back(name);
      t_.fields[name] = std::move(f);
    }
    Registry& r_;
    TypeInfo& t_;
  };

  Registry();

  // A scene component type: registered by name, creatable from scene data.
  template <class T>
  Builder<T> Component(const std::string& name) {
    TypeInfo& t = Named<T>(name);
    t.isComponent = true;
    t.fromComponent = [](df::Component* c) -> void* { return dynamic_cast<T*>(c); };
    factories_[name] = [](GameObject& o) -> df::Component* { return o.AddComponent<T>(); };
    return Builder<T>(*this, t);
  }
  // A component base class (possibly abstract): reachable by its own name,
  // which finds the first scene component of any type derived from it.
  template <class T>
  Builder<T> Base(const std::string& name) {
    TypeInfo& t = Named<T>(name);
    t.isComponent = true;
    t.fromComponent = [](df::Component* c) -> void* { return dynamic_cast<T*>(c); };
    return Builder<T>(*this, t);
  }
  // A plain struct (content asset, record).
  template <class T>
  Builder<T> Struct(const std::string& name) {
    return Builder<T>(*this, Named<T>(name));
  }

  // A named root that is not a scene component (the clocks, per-process statics).
  template <class T>
  Builder<T> Global(const std::string& name, std::function<T*(Scene&)> get) {
    TypeInfo& t = Named<T>(name);
    globals_[name] = [get](Scene& s) -> void* { return get(s); };
    return Builder<T>(*this, t);
  }

  template <class M>
  TypeInfo& TypeOf();

  const TypeInfo* Find(std::string_view name) const;
  df::Component* Create(std::string_view typeName, GameObject& object) const;
  // The maker of a component type, or null when the type has none.
  const std::function<df::Component*(GameObject&)>* Factory(std::string_view typeName) const;
  bool HasFactory(std::string_view typeName) const { return factories_.count(std::string(typeName)) > 0; }

  // Resolves "Type.field[2].member" against the scene: the component is the
  // first one of that type in the scene (active or not). A first word that
  // names no type may name a scene object instead ("DropsObjectPooler.pools"):
  // its first registered component is meant.
  Node Resolve(Scene& scene, std::string_view path, std::string& error) const;
  // Resolves "field[1].x" below a node.
  Node ResolveBelow(Node node, std::string_view path, std::string& error) const;
  // Calls "Type.Operation" with the given arguments.
  Json Call(Scene& scene, std::string_view path, const std::vector<Json>& args, std::string& error) const;
  // Sets every field of a JSON object onto a component or struct (scene data).
  bool Apply(Node node, const Json& fields, const SetContext& ctx, std::string& error) const;
  // Sets one field, found beforehand, as Apply sets each.
  bool ApplyField(Node node, const std::string& key, const FieldInfo& field, const Json& value, const SetContext& ctx,
                  std::string& error) const;

  template <class R, class... A, size_t... I>
  Json InvokeStatic(R (*fn)(A...), const std::vector<Json>& args, std::index_sequence<I...>) {
    std::tuple<std::decay_t<A>...> vals;
    std::string err;
    bool ok = true;
    ((ok = ok && detail::ArgFromJson(args[I], std::get<I>(vals), err)), ...);
    if (!ok) throw std::runtime_error("bad argument: " + err);
    if constexpr (std::is_void_v<R>) {
      fn(std::get<I>(vals)...);
      return Json();
    } else {
      auto r = fn(std::get<I>(vals)...);
      return TypeOf<std::decay_t<R>>().get(&r);
    }
  }

  template <class T, class Fn, class... A>
  Json Invoke(Fn& fn, T& self, const std::vector<Json>& args, std::tuple<T&, A...>*) {
    if (args.size() != sizeof...(A))
      throw std::runtime_error("expects " + std::to_string(sizeof...(A)) + " argument(s), got " +
                               std::to_string(args.size()));
    return InvokeImpl<T>(fn, self, args, std::index_sequence_for<A...>{}, static_cast<std::tuple<A...>*>(nullptr));
  }

 private:
  template <class T, class Fn, size_t... I, class... A>
  Json InvokeImpl(Fn& fn, T& self, const std::vector<Json>& args, std::index_sequence<I...>, std::tuple<A...>*) {
    std::tuple<std::decay_t<A>...> vals;
    std::string err;
    bool ok = true;
    ((ok = ok && detail::ArgFromJson(args[I], std::get<I>(vals), err)), ...);
    if (!ok) throw std::runtime_error("bad argument: " + err);
    using R = decltype(fn(self, std::get<I>(vals)...));
    if constexpr (std::is_void_v<R>) {
      fn(self, std::get<I>(vals)...);
      return Json();
    } else {
      auto r = fn(self, std::get<I>(vals)...);
      return TypeOf<std::decay_t<R>>().get(&r);
    }
  }

  template <class T>
  TypeInfo& Named(const std::string& name) {
    TypeInfo& t = TypeOf<T>();
    if (t.name != name) {
      t.name = name;
      byName_[name] = &t;
    }
    return t;
  }
  TypeInfo& Slot(std::type_index id, bool& fresh);

  std::map<std::type_index, std::unique_ptr<TypeInfo>> types_;
  std::map<std::string, TypeInfo*, std::less<>> byName_;
  std::map<std::string, std::function<df::Component*(GameObject&)>, std::less<>> factories_;
  std::map<std::string, std::function<void*(Scene&)>, std::less<>> globals_;
  void* Root(Scene& scene, std::string_view name, const TypeInfo*& type, std::string& error) const;
};

// ---- type descriptors ------------------------------------------------------

namespace detail {
void FillBool(TypeInfo& t);
void FillString(TypeInfo& t);
void FillObjectPtr(TypeInfo& t, std::function<GameObject*(const void*)> object,
                   std::function<bool(void*, GameObject*)> assign);
// A float as the shortest decimal that reads back as the same float, so that
// 0.1f reads as 0.1 and not 0.10000000149011612.
double FloatForJson(float v);
template <class T>
void FillNumber(TypeInfo& t) {
  t.name = std::is_integral_v<T> ? "int" : "float";
  t.get = [](const void* p) -> Json {
    if constexpr (std::is_same_v<T, float>) return FloatForJson(*static_cast<const T*>(p));
    else return *static_cast<const T*>(p);
  };
  t.set = [](void* p, const Json& j, const SetContext&, std::string& err) {
    T v{};
    if constexpr (std::is_integral_v<T>) {
      long long x = 0;
      if (!ArgFromJson(j, x, err)) return false;
      bool fits;
      if constexpr (std::is_signed_v<T>)
        fits = x >= static_cast<long long>(std::numeric_limits<T>::min()) &&
               x <= static_cast<long long>(std::numeric_limits<T>::max());
      else
        fits = x >= 0 && static_cast<unsigned long long>(x) <= std::numeric_limits<T>::max();
      if (!fits) return err = "integer " + std::to_string(x) + " out of range", false;
      v = static_cast<T>(x);
    } else {
      double x = 0;
      if (!ArgFromJson(j, x, err)) return false;
      v = static_cast<T>(x);
    }
    *static_cast<T*>(p) = v;
    return true;
  };
}
GameObject* FindForSet(Scene* scene, const std::string& name);
}  // namespace detail

template <class M>
TypeInfo& Registry::TypeOf() {
  bool fresh = false;
  TypeInfo& t = Slot(typeid(M), fresh);
  if (!fresh) return t;
  if constexpr (std::is_same_v<M, bool>) {
    detail::FillBool(t);
  } else if constexpr (std::is_arithmetic_v<M>) {
    detail::FillNumber<M>(t);
  } else if constexpr (std::is_same_v<M, std::string>) {
    detail::FillString(t);
  } else if constexpr (HasValueTraits<M>::value) {
    t.get = [](const void* p) { return ValueTraits<M>::ToJson(*static_cast<const M*>(p)); };
    t.set = [](void* p, const Json& j, const SetContext&, std::string& err) {
      return ValueTraits<M>::FromJson(j, *static_cast<M*>(p), err);
    };
  } else if constexpr (std::is_same_v<M, std::vector<bool>>) {
    // Packed bits have no address per element: read and written whole only.
    t.name = "bool array";
    t.get = [](const void* p) {
      Json a = Json::array();
      for (bool x : *static_cast<const M*>(p)) a.push_back(x);
      return a;
    };
    t.set = [](void* p, const Json& j, const SetContext&, std::string& err) {
      if (!j.is_array()) return err = "expected an array", false;
      M v(j.size());
      for (size_t i = 0; i < j.size(); ++i) {
        bool b = false;
        if (!detail::ArgFromJson(j[i], b, err)) return err = "[" + std::to_string(i) + "] " + err, false;
        v[i] = b;
      }
      *static_cast<M*>(p) = std::move(v);
      return true;
    };
  } else if constexpr (detail::IsStdVector<M>::value || detail::IsStdArray<M>::value) {
    using E = typename M::value_type;
    TypeInfo* e = &TypeOf<E>();
    t.element = e;
    t.size = [](const void* p) { return static_cast<const M*>(p)->size(); };
    t.at = [](void* p, size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
    t.get = [e](const void* p) {
      Json a = Json::array();
      for (const auto& x : *static_cast<const M*>(p)) a.push_back(e->get ? e->get(&x) : Json());
      return a;
    };
    t.set = [e](void* p, const Json& j, const SetContext& c, std::string& err) {
      if (!j.is_array()) return err = "expected an array", false;
      M& m = *static_cast<M*>(p);
      if constexpr (detail::IsStdVector<M>::value) {
        m.resize(j.size());
      } else if (j.size() != m.size()) {
        return err = "expected " + std::to_string(m.size()) + " elements", false;
      }
      for (size_t i = 0; i < j.size(); ++i)
        if (!e->set || !e->set(&m[i], j[i], c, err)) return err = "[" + std::to_string(i) + "] " + err, false;
      return true;
    };
  } else if constexpr (std::is_pointer_v<M>) {
    using P = std::remove_cv_t<std::remove_pointer_t<M>>;
    if constexpr (std::is_base_of_v<GameObject, P>) {
      detail::FillObjectPtr(
          t, [](const void* p) -> GameObject* { return *static_cast<P* const*>(p); },
          [](void* p, GameObject* o) { *static_cast<P**>(p) = o; return true; });
    } else if constexpr (std::is_base_of_v<df::Component, P>) {
      detail::FillObjectPtr(
          t,
          [](const void* p) -> GameObject* {
            auto* c = *static_cast<P* const*>(p);
            return c ? &c->gameObject() : nullptr;
          },
          [](void* p, GameObject* o) {
            P* c = o ? o->GetComponent<P>() : nullptr;
            *static_cast<P**>(p) = c;
            return c != nullptr || o == nullptr;
          });
    } else {
      TypeInfo* e = &TypeOf<P>();
      t.element = e;
      t.deref = [](void* p) -> void* { return const_cast<P*>(*static_cast<P**>(p)); };
      t.get = [e](const void* p) -> Json {
        auto* q = *static_cast<P* const*>(p);
        return q && e->get ? e->get(q) : Json();
      };
    }
  } else if constexpr (std::is_class_v<M>) {
    // A registered struct or component: read as an object of its fields, set field by field.
    TypeInfo* self = &t;
    if constexpr (!std::is_base_of_v<df::Component, M>) {
      t.set = [this, self](void* p, const Json& j, const SetContext& c, std::string& err) {
        return Apply(Node{p, self}, j, c, err);
      };
    }
    t.get = [self](const void* p) {
      Json o = Json::object();
      for (const auto& name : self->fieldOrder) {
        const FieldInfo& f = self->fields.at(name);
        void* fp = f.address(const_cast<void*>(p));
        o[name] = f.type->get ? f.type->get(fp) : Json();
      }
      return o;
    };
  }
  return t;
}

// A scene description read once into the steps that build it: keys checked,
// types and fields looked up, numbers converted, the text of every place an
// error can name made. Stamping it builds what the description builds, in the
// same order, and fails where and as the description fails; a template can be
// stamped any number of times (the pools stamp one copy per pooled object).
class SceneTemplate {
 public:
  SceneTemplate() = default;
  SceneTemplate(SceneTemplate&&) noexcept = default;
  SceneTemplate& operator=(SceneTemplate&&) noexcept = default;

  // The steps, as the loader reads and stamps them.
  using Factory = std::function<df::Component*(GameObject&)>;
  struct Failure {
    std::string where, message;
  };
  struct FieldStep {
    std::string key;
    const FieldInfo* field = nullptr;
    Json value;
  };
  struct ComponentStep {
    std::string where;                // "[0](Root).components[1]"
    std::optional<Failure> fail;      // thrown before the component is made, or after when failAfterCreate
    bool failAfterCreate = false;
    const TypeInfo* type = nullptr;
    const Factory* factory = nullptr;
    std::vector<FieldStep> now;       // plain values, in key order
    Json later;                       // fields holding references: set once every object exists
  };
  struct NodeStep {
    enum class FailAt { None, BeforeCreate, AfterCreate, BeforeActive, BeforeChildren };
    FailAt failAt = FailAt::None;
    Failure fail;
    std::string name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<Vec2> pos;
    std::optional<float> rot;
    std::optional<Vec2> scale;
    std::optional<bool> active;
    std::vector<ComponentStep> components;  // a failing one is the last
    std::vector<NodeStep> children;         // a failing one is the last
  };

 private:
  friend class SceneLoader;
  std::string file_;
  std::optional<Failure> fail_;  // the description is no list of objects
  std::vector<NodeStep> objects_;
};

// The scene builder: objects, components and their fields from JSON.
// {"name":…, "tag":…, "layer":…, "active":…, "pos":[x,y], "rot":deg, "scale":[sx,sy],
//  "components":[{"type":"Image", …fields…}], "children":[…]}
class SceneLoader {
 public:
  SceneLoader(Scene& scene, const Registry& registry) : scene_(scene), registry_(registry) {}
  // Builds the objects below `parent`; fields naming scene objects are set
  // after all objects of this call exist. Throws ContentError naming `file`
  // and the field; the objects of a failed call are destroyed unawoken.
  std::vector<GameObject*> Load(const Json& objects, const std::string& file, GameObject* parent = nullptr);
  // The same from a template made by Compile (with this loader's registry).
  std::vector<GameObject*> Load(const SceneTemplate& objects, GameObject* parent = nullptr);
  // Reads a description into a template; never throws for its content (the
  // stamp throws, at the place a load would).
  static SceneTemplate Compile(const Registry& registry, const Json& objects, const std::string& file);
  // The same for a list of one object, without making the list.
  static SceneTemplate CompileOne(const Registry& registry, const Json& object, const std::string& file);

  // When several files make one scene and refer to each other's objects: set
  // holdReferences, Load every file, then ResolveReferences() (before the
  // scene's EndBuild), which sets every held reference or throws ContentError.
  bool holdReferences = false;
  void ResolveReferences();

 private:
  GameObject* Stamp(const SceneTemplate::NodeStep& node, const std::string& file, GameObject* parent);
  struct Deferred {
    Node node;
    const Json* fields;  // the template's: it outlives the load
    const std::string* file;
    const std::string* where;
    ObjectHandle owner;  // the object of the component, to skip it if it is gone
  };
  Scene& scene_;
  const Registry& registry_;
  std::vector<Deferred> deferred_;
  // Templates compiled for a Load of plain JSON, kept while held references wait on them.
  std::vector<std::unique_ptr<SceneTemplate>> kept_;
};

}  // namespace df
