// registry.cpp — type descriptors, path resolution, calls and the scene loader.
//
// Paths: "Type.field", "Type.array[3]", "Type.assets[0].member", chains of
// both. Pointers are followed transparently. Errors are plain sentences that
// the automation returns to its caller.
#include "engine/automation/registry.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/content_error.h"
#include "engine/ui/ui.h"

namespace df {

namespace detail {

// Moves values between JSON and live components, resolves paths to raw addresses, and builds scene
// objects from descriptions. A Node pairs an address with its type descriptor, whose function
// objects do the typed work, so Resolve, Call and Apply need no C++ types. Scene building has
// three stages: CompileNode turns JSON into steps and records the first fault, Stamp creates
// objects from those steps and throws the fault at its place, and ResolveReferences fills the
// fields that name other objects. The deferred list points into compiled templates, so a template
// must outlive its entries.
bool ArgFromJson(const Json& j, bool& out, std::string& err) {
  if (j.is_boolean()) return out = j.get<bool>(), true;
  // Whole numbers other than 0 read as true, 2 and -1 included. A number stored as floating point,
  // such as 1.0, matches no branch and is refused.
  if (j.is_number_integer()) return out = j.get<long long>() != 0, true;
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "true" || s == "True" || s == "1") return out = true, true;
    if (s == "false" || s == "False" || s == "0") return out = false, true;
  }
  err = "expected a boolean, got " + j.dump();
  return false;
}

// Prints the shortest decimal that reads back as the same float, then parses that text as a
// double: 0.1f becomes 0.1, where plain widening would give 0.10000000149011612. Infinity and NaN
// skip the text and are just widened.
double FloatForJson(float v) {
  if (!std::isfinite(v)) return v;
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  double d = v;
  std::from_chars(buf, r.ptr, d);
  return d;
}

namespace {
// Backs the four integer overloads below. Unsigned is tested before signed because
// is_number_integer is true for unsigned numbers too: read as long long, 18446744073709551615
// would become -1 and pass the range test.
template <class T>
bool IntFrom(const Json& j, T& out, std::string& err) {
  // Never a silent wrap: a number that does not fit is refused.
  const auto fits = [](auto x) { return std::in_range<T>(x); };
  if (j.is_number_unsigned()) {
    const auto u = j.get<unsigned long long>();
    if (fits(u)) return out = static_cast<T>(u), true;
    return err = "integer " + j.dump() + " out of range", false;
  }
  if (j.is_number_integer()) {
    const auto i = j.get<long long>();
    if (fits(i)) return out = static_cast<T>(i), true;
    return err = "integer " + j.dump() + " out of range", false;
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    // 3.0 is taken as 3, while 2.5 drops through to the last error. Infinity equals its own floor,
    // hence the finite test.
    if (std::floor(d) == d && std::isfinite(d)) {
      // The upper bound is the power of two just above the maximum, which a double holds exactly;
      // the maximum of a 64-bit type would round up to it and let it in. With a 32-bit int,
      // 2147483647.0 passes and 2147483648.0 is refused before the cast, which would be undefined
      // for it.
      if (d >= static_cast<double>(std::numeric_limits<T>::min()) && d < std::ldexp(1.0, std::numeric_limits<T>::digits))
        return out = static_cast<T>(d), true;
      return err = "integer " + j.dump() + " out of range", false;
    }
  }
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    T v{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be the number, so "12x" and the empty text are refused, as is one too
    // large for T.
    if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return out = v, true;
  }
  err = "expected an integer, got " + j.dump();
  return false;
}
}  // namespace

bool ArgFromJson(const Json& j, int& out, std::string& err) { return IntFrom(j, out, err); }
bool ArgFromJson(const Json& j, unsigned& out, std::string& err) { return IntFrom(j, out, err); }
bool ArgFromJson(const Json& j, long& out, std::string& err) { return IntFrom(j, out, err); }
bool ArgFromJson(const Json& j, long long& out, std::string& err) { return IntFrom(j, out, err); }

bool ArgFromJson(const Json& j, double& out, std::string& err) {
  if (j.is_number()) return out = j.get<double>(), true;
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return out = v, true;
  }
  err = "expected a number, got " + j.dump();
  return false;
}

// Shares the double overload, so numeric text works here as well; out is written after a
// successful parse and otherwise keeps its value.
bool ArgFromJson(const Json& j, float& out, std::string& err) {
  double d = 0;
  if (!ArgFromJson(j, d, err)) return false;
  out = static_cast<float>(d);
  return true;
}

bool ArgFromJson(const Json& j, std::string& out, std::string& err) {
  if (j.is_string()) return out = j.get<std::string>(), true;
  // Numbers and booleans become their JSON spelling, 5 giving "5" and true giving "true". Null,
  // arrays and objects are refused.
  if (j.is_number() || j.is_boolean()) return out = j.dump(), true;
  err = "expected a text, got " + j.dump();
  return false;
}

// Both functions cast a raw address without checking it, so the descriptor must be paired with the
// address of a real bool. FillString follows the same rule for strings.
void FillBool(TypeInfo& t) {
  t.name = "bool";
  t.get = [](const void* p) -> Json { return *static_cast<const bool*>(p); };
  t.set = [](void* p, const Json& j, const SetContext&, std::string& err) {
    return ArgFromJson(j, *static_cast<bool*>(p), err);
  };
}

void FillString(TypeInfo& t) {
  t.name = "string";
  t.get = [](const void* p) -> Json { return *static_cast<const std::string*>(p); };
  t.set = [](void* p, const Json& j, const SetContext&, std::string& err) {
    return ArgFromJson(j, *static_cast<std::string*>(p), err);
  };
}

GameObject* FindForSet(Scene* scene, const std::string& name) {
  if (!scene) return nullptr;
  // "a/b/c" walks from a root-level (or any) object named a.
  const size_t slash = name.find('/');
  // For "a/b/c" the scene finds a and that object then looks up "b/c" below itself; a missing
  // first part gives null.
  if (slash == std::string::npos) return scene->FindAny(name);
  GameObject* first = scene->FindAny(name.substr(0, slash));
  return first ? first->Find(name.substr(slash + 1)) : nullptr;
}

// The two callbacks hide what kind of pointer is stored: object reads it as a GameObject, assign
// writes it and returns false when the object does not suit. The lambdas capture them by value
// because the descriptor outlives this call. Reading gives a description while writing wants a
// name, so the output of get for a set reference cannot be passed back to set.
void FillObjectPtr(TypeInfo& t, std::function<GameObject*(const void*)> object,
                   std::function<bool(void*, GameObject*)> assign) {
  t.name = "reference";
  t.get = [object](const void* p) -> Json { return DescribeObject(object(p)); };
  t.set = [assign](void* p, const Json& j, const SetContext& c, std::string& err) {
    // Null clears the reference here; scene data never gets this far with a null, since
    // SceneValueFits refuses it first.
    if (j.is_null()) return assign(p, nullptr);
    if (!j.is_string()) return err = "expected a scene object name", false;
    GameObject* o = FindForSet(c.scene, j.get<std::string>());
    if (!o) return err = "no scene object named " + j.get<std::string>(), false;
    if (!assign(p, o)) return err = "scene object " + j.get<std::string>() + " lacks the component", false;
    return true;
  };
}

}  // namespace detail

Json DescribeObject(const GameObject* o) {
  if (!o) return Json();
  // The hierarchy flag is reported, so an object that is on itself but sits under a switched-off
  // parent reads as inactive. The other keys appear just when the object has the matching
  // component.
  Json j = {{"active", o->activeInHierarchy()}};
  if (auto* t = o->GetComponent<Text>()) j["text"] = t->text;
  if (auto* i = o->GetComponent<Image>()) {
    j["fill"] = i->fillAmount;
    j["color"] = {i->color.r, i->color.g, i->color.b, i->color.a};
  }
  if (auto* b = o->GetComponent<Button>()) j["interactable"] = b->interactable;
  return j;
}

Registry::Registry() = default;

// Gives the one descriptor of a C++ type, creating an empty one on first use; fresh tells the
// caller that it still has to be filled. Each descriptor is held through its own unique_ptr, so
// its address stays put when the map grows and others can keep plain pointers to it.
TypeInfo& Registry::Slot(std::type_index id, bool& fresh) {
  auto it = types_.find(id);
  if (it != types_.end()) {
    fresh = false;
    return *it->second;
  }
  fresh = true;
  auto t = std::make_unique<TypeInfo>();
  // Taken before the move below, which leaves t empty.
  TypeInfo& ref = *t;
  types_.emplace(id, std::move(t));
  return ref;
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

df::Component* Registry::Create(std::string_view typeName, GameObject& object) const {
  auto it = factories_.find(typeName);
  return it == factories_.end() ? nullptr : it->second(object);
}

// Returns a pointer to the stored function rather than a copy. Compiled component steps keep it,
// so the registry must outlive the templates made from it.
const std::function<df::Component*(GameObject&)>* Registry::Factory(std::string_view typeName) const {
  auto it = factories_.find(typeName);
  return it == factories_.end() ? nullptr : &it->second;
}

namespace {
// Follows pointers until a non-pointer node.
Node Settle(Node n) {
  // A pointer to a pointer takes several rounds. A null on the way gives an empty node with no
  // type, which ends the loop and which callers take as a null reference.
  while (n && n.type->deref) {
    void* q = n.type->deref(n.ptr);
    n = Node{q, q ? n.type->element : nullptr};
  }
  return n;
}
}  // namespace

// Each round consumes one "[index]" or one name: ".assets[0].member" takes three, for the array,
// its element and the member. Pointers are followed at the start of a round and not after the
// last, so a path ending in a pointer yields the pointer field itself. Callers wanting its target
// call Settle.
Node Registry::ResolveBelow(Node node, std::string_view path, std::string& error) const {
  size_t i = 0;
  while (i < path.size()) {
    node = Settle(node);
    if (!node) return error = "null reference before '" + std::string(path.substr(i)) + "'", Node{};
    if (path[i] == '[') {
      const size_t close = path.find(']', i);
      if (close == std::string_view::npos) return error = "missing ']'", Node{};
      size_t idx = 0;
      const auto num = path.substr(i + 1, close - i - 1);
      auto r = std::from_chars(num.data(), num.data() + num.size(), idx);
      // Parsing into an unsigned type refuses "-1", and the end test refuses "1x"; empty brackets
      // fail as well.
      if (r.ec != std::errc() || r.ptr != num.data() + num.size()) return error = "bad index '" + std::string(num) + "'", Node{};
      if (!node.type->at) return error = "not an array before '" + std::string(path.substr(i)) + "'", Node{};
      const size_t n = node.type->size(node.ptr);
      if (idx >= n) return error = "index " + std::to_string(idx) + " out of range (length " + std::to_string(n) + ")", Node{};
      node = Node{node.type->at(node.ptr, idx), node.type->element};
      i = close + 1;
      continue;
    }
    if (path[i] == '.') ++i;
    size_t end = i;
    while (end < path.size() && path[end] != '.' && path[end] != '[') ++end;
    const auto name = path.substr(i, end - i);
    auto it = node.type->fields.find(name);
    if (it == node.type->fields.end())
      return error = "no field '" + std::string(name) + "' on " + node.type->name, Node{};
    node = Node{it->second.address(node.ptr), it->second.type};
    i = end;
  }
  return node;
}

// Finds the instance a path starts from. A registered type name wins over a scene object of the
// same name. On success type describes the returned address, which for an object name is the type
// of the component picked. On failure the result is null.
void* Registry::Root(Scene& scene, std::string_view name, const TypeInfo*& type, std::string& error) const {
  type = Find(name);
  if (!type) {
    // A scene object's name picks its first registered component, so that one
    // of several components of a type (the three object pools) can be named.
    if (GameObject* o = scene.FindAny(name)) {
      for (auto& c : o->components()) {
        const TypeInfo* t = Find(c->TypeName());
        if (!t || !t->isComponent || !t->fromComponent) continue;
        if (void* self = t->fromComponent(c.get())) {
          type = t;
          return self;
        }
      }
      return error = "scene object " + std::string(name) + " has no registered component", nullptr;
    }
    return error = "unknown component '" + std::string(name) + "'", nullptr;
  }
  // Globals come before the component test, as they need not be components.
  if (auto g = globals_.find(name); g != globals_.end()) return g->second(scene);
  if (!type->isComponent) return error = std::string(name) + " is not a component", nullptr;
  // Looks for a component of exactly this type name. When that finds nothing, the scan below helps
  // just the types without a factory, taking the first component for which fromComponent gives an
  // address.
  df::Component* c = scene.FindComponentByTypeName(name);
  void* self = c ? type->fromComponent(c) : nullptr;
  // A registered base class: the first component of a derived type.
  for (size_t i = 0; !self && !HasFactory(name) && i < scene.components().size(); ++i)
    if (df::Component* d = scene.components()[i]; d && !d->gameObject().destroyed()) self = type->fromComponent(d);
  if (!self) error = "no " + std::string(name) + " in the scene";
  return self;
}

Node Registry::Resolve(Scene& scene, std::string_view path, std::string& error) const {
  // Cuts at the first separator and leaves it on the rest, since ResolveBelow reads the kind of
  // step from it: "Type.array[3]" splits into "Type" and ".array[3]". An object whose name
  // contains a dot or a bracket therefore cannot start a path.
  const size_t dot = path.find_first_of(".[");
  const auto typeName = path.substr(0, dot);
  const TypeInfo* t = nullptr;
  void* self = Root(scene, typeName, t, error);
  if (!self) return Node{};
  if (dot == std::string_view::npos) return Node{self, t};
  return ResolveBelow(Node{self, t}, path.substr(dot), error);
}

// The last dot parts the operation from its owner, so "Type.assets[0].Run" calls Run on the array
// element. A plain owner name is first tried for a static operation, then looked up as an instance
// through Root. Failures come back as a null result with error filled.
Json Registry::Call(Scene& scene, std::string_view path, const std::vector<Json>& args, std::string& error) const {
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return error = "expected Component.Operation", Json();
  const auto owner = path.substr(0, dot), opName = path.substr(dot + 1);
  void* self = nullptr;
  const TypeInfo* t = nullptr;
  if (owner.find_first_of(".[") == std::string_view::npos) {
    // A static operation needs no instance.
    if (const TypeInfo* named = Find(owner)) {
      // Has to come before Root, which would fail when the scene holds no instance of the type.
      auto op = named->ops.find(opName);
      if (op != named->ops.end() && op->second.isStatic) {
        if (static_cast<int>(args.size()) != op->second.arity)
          return error = std::string(opName) + " takes " + std::to_string(op->second.arity) + " argument(s)", Json();
        try {
          return op->second.call(nullptr, args);
        } catch (const std::exception& e) {
          error = e.what();
          return Json();
        }
      }
    }
    self = Root(scene, owner, t, error);
    if (!self) return Json();
  } else {
    // Operations belong to the target of a pointer, hence Settle on the result.
    Node n = Settle(Resolve(scene, owner, error));
    // Resolve leaves error empty when the path itself is valid but ends in a null pointer, so the
    // message is supplied here.
    if (!n) return error.empty() ? (error = "null reference"), Json() : Json();
    self = n.ptr;
    t = n.type;
  }
  auto it = t->ops.find(opName);
  if (it == t->ops.end()) return error = "no operation '" + std::string(opName) + "' on " + t->name, Json();
  if (static_cast<int>(args.size()) != it->second.arity)
    return error = std::string(opName) + " takes " + std::to_string(it->second.arity) + " argument(s)", Json();
  // Operations report trouble by throwing, as LiveObjectNamed in the object pooler does for an
  // unknown name; the exception's text becomes the error.
  try {
    return it->second.call(self, args);
  } catch (const std::exception& e) {
    error = e.what();
    return Json();
  }
}

bool Registry::ApplyField(Node node, const std::string& key, const FieldInfo& field, const Json& value,
                          const SetContext& ctx, std::string& error) const {
  void* fp = field.address(node.ptr);
  const TypeInfo* ft = field.type;
  // A type without a setter can still be changed member by member when it is a struct or a
  // non-null pointer to one and the value is an object. Anything else is refused.
  if (!ft->set) {
    // A pointer to a struct, or a struct: apply member by member.
    Node sub = Settle(Node{fp, ft});
    if (sub && value.is_object() && sub.type->fields.size()) {
      // Each level puts its key in front, so a fault two structs down reads like "outer.inner:
      // message".
      if (!Apply(sub, value, ctx, error)) return error = key + "." + error, false;
      return true;
    }
    return error = "field '" + key + "' cannot be set", false;
  }
  std::string err;
  if (!ft->set(fp, value, ctx, err)) return error = key + ": " + err, false;
  return true;
}

// Sets the fields one after another and stops at the first failure. Those already written keep
// their new values, so a caller that needs all or nothing has to discard the target, as Load does
// with its objects.
bool Registry::Apply(Node node, const Json& fields, const SetContext& ctx, std::string& error) const {
  if (!fields.is_object()) return error = "expected an object of fields", false;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    auto f = node.type->fields.find(it.key());
    // "type" names the component in scene data; it is a field only where one is called so.
    if (f == node.type->fields.end() && it.key() == "type") continue;
    if (f == node.type->fields.end()) return error = "no field '" + it.key() + "' on " + node.type->name, false;
    if (!ApplyField(node, it.key(), f->second, it.value(), ctx, error)) return false;
  }
  return true;
}

// ---- scene loader ------------------------------------------------------------

namespace {
using Failure = std::optional<std::pair<std::string, std::string>>;  // where, message

// An empty result means success. On failure out is untouched and the pair says where the fault
// lies and what it is.
Failure Num(const Json& j, const std::string& where, float& out) {
  if (!j.is_number()) return std::pair{where, std::string("expected a number")};
  out = j.get<float>();
  return std::nullopt;
}
// A bad second number is found after x has been written, so callers must not use out when a
// failure is returned.
Failure Pair(const Json& j, const std::string& where, Vec2& out) {
  if (!j.is_array() || j.size() != 2) return std::pair{where, std::string("expected [x, y]")};
  if (auto f = Num(j[0], where + "[0]", out.x)) return f;
  return Num(j[1], where + "[1]", out.y);
}
// Goes by the name FillObjectPtr assigns. Changing that text in one place alone would stop scene
// references from being deferred.
bool IsReference(const TypeInfo* t) { return t && t->name == "reference"; }

// Scene data is written by hand or by tools, so a value of the wrong kind is a
// mistake there and not the convenience it is for `set` (which reads "1" as
// true and 5 as the text "5"); null, which would leave a reference unset, is
// no value at all. Amounts, vectors and colours check themselves when set.
bool SceneValueFits(const TypeInfo* t, const Json& v, std::string& err) {
  if (v.is_null()) return err = "null is not a value here", false;
  const std::string& n = t->name;
  auto want = [&](bool ok, const char* what, const Json& got) {
    return ok || (err = std::string("expected ") + what + ", got " + std::string(got.type_name()), false);
  };
  if (n == "bool") return want(v.is_boolean(), "true or false", v);
  // Stricter than IntFrom: 3.0 is refused here although a plain set would take it as 3.
  if (n == "int") return want(v.is_number_integer(), "a whole number", v);
  if (n == "float") return want(v.is_number(), "a number", v);
  if (n == "string") return want(v.is_string(), "a text", v);
  if (n == "reference") return want(v.is_string(), "a scene object name", v);
  // A "bool array" is recognised by name and its entries checked directly; other arrays recurse
  // through their element descriptor.
  if (n == "bool array" || (t->at && t->element)) {
    if (!want(v.is_array(), "an array", v)) return false;
    for (size_t i = 0; i < v.size(); ++i) {
      const bool fits = n == "bool array" ? want(v[i].is_boolean(), "true or false", v[i]) : SceneValueFits(t->element, v[i], err);
      // Positions are put in front on the way out, so a text given for the size member of a first
      // element reads "[0] size: expected a whole number, got string".
      if (!fits) return err = "[" + std::to_string(i) + "] " + err, false;
    }
    return true;
  }
  // Just the members present in the data are checked; absent ones keep their defaults. Types that
  // match no case pass here and are left to their own setter.
  if (!t->fields.empty() && !t->isComponent && !t->deref) {
    if (!want(v.is_object(), "an object", v)) return false;
    for (auto it = v.begin(); it != v.end(); ++it) {
      auto f = t->fields.find(it.key());
      if (f == t->fields.end()) return err = "no field '" + it.key() + "' on " + n, false;
      if (!SceneValueFits(f->second.type, it.value(), err)) return err = it.key() + ": " + err, false;
    }
  }
  return true;
}

// What an object node may hold; keys starting with "_" are comments.
bool KnownNodeKey(const std::string& k) {
  static constexpr const char* kKeys[] = {"name", "tag", "layer", "active", "pos", "rot", "scale", "components", "children"};
  for (const char* known : kKeys)
    if (k == known) return true;
  return !k.empty() && k[0] == '_';
}

// A reference, or a list or plain struct holding one (a row of interface references):
// set once every object exists, like a bare reference.
bool HoldsReference(const TypeInfo* t, int depth = 0) {
  // The depth limit ends the recursion for a type that contains itself. Array elements and struct
  // members each cost one level, so a reference more than four levels down counts as absent.
  if (!t || depth > 4) return false;
  if (IsReference(t)) return true;
  if (t->element) return HoldsReference(t->element, depth + 1);
  if (t->isComponent) return false;
  for (const auto& [name, f] : t->fields)
    if (HoldsReference(f.type, depth + 1)) return true;
  return false;
}
}  // namespace

namespace {
using Step = SceneTemplate::NodeStep;

// Whether stamping the node ends in a throw (so later siblings are never read).
bool Fails(const Step& n) {
  if (n.failAt != Step::FailAt::None) return true;
  // Looking at the last child is enough, because CompileNode stops reading children at the first
  // one that fails. Component faults are caught by the test above, since they set failAt too.
  if (!n.children.empty()) return Fails(n.children.back());
  return false;
}

// Reads one object node; stops at the first fault, which the stamp throws
// at the same point of the build as a load of the description did.
void CompileNode(const Registry& registry, const Json& node, const std::string& where, Step& out) {
  // Returns nothing, which lets a fault be recorded and CompileNode left in one return statement.
  auto failAt = [&](Step::FailAt at, std::string w, std::string message) {
    out.failAt = at;
    out.fail = {std::move(w), std::move(message)};
  };
  if (!node.is_object()) return failAt(Step::FailAt::BeforeCreate, where, "expected an object");
  if (!node.contains("name") || !node["name"].is_string())
    return failAt(Step::FailAt::BeforeCreate, where + ".name", "missing name");
  out.name = node["name"].get<std::string>();
  // Names each level for error messages, which grow like "[0](Canvas).children[2](Title).pos[1]".
  const std::string here = where + "(" + out.name + ")";
  // A misspelt key ("children " or "compnents") would otherwise drop its part silently.
  for (auto it = node.begin(); it != node.end(); ++it)
    if (!KnownNodeKey(it.key()))
      return failAt(Step::FailAt::AfterCreate, here + "." + it.key(), "not a key of a scene object");
  // True means that a fault was recorded and the caller must return.
  auto afterCreate = [&](const Failure& f) {
    if (f) failAt(Step::FailAt::AfterCreate, f->first, f->second);
    return f.has_value();
  };
  if (node.contains("tag")) {
    if (!node["tag"].is_string()) return failAt(Step::FailAt::AfterCreate, here + ".tag", "expected a text");
    out.tag = node["tag"].get<std::string>();
  }
  if (node.contains("layer")) {
    float v = 0;
    if (afterCreate(Num(node["layer"], here + ".layer", v))) return;
    out.layer = static_cast<int>(v);
  }
  if (node.contains("pos")) {
    Vec2 v;
    if (afterCreate(Pair(node["pos"], here + ".pos", v))) return;
    out.pos = v;
  }
  if (node.contains("rot")) {
    float v = 0;
    if (afterCreate(Num(node["rot"], here + ".rot", v))) return;
    out.rot = v;
  }
  if (node.contains("scale")) {
    const Json& sc = node["scale"];
    Vec2 v;
    // A single number scales both axes alike: 2 becomes (2, 2).
    if (sc.is_number()) v = {sc.get<float>(), sc.get<float>()};
    else if (afterCreate(Pair(sc, here + ".scale", v))) return;
    out.scale = v;
  }
  if (node.contains("components")) {
    const Json& comps = node["components"];
    if (!comps.is_array()) return failAt(Step::FailAt::AfterCreate, here + ".components", "expected an array");
    for (size_t i = 0; i < comps.size(); ++i) {
      // The step is added before its JSON is checked, so a faulty component still has an entry to
      // carry its failure.
      SceneTemplate::ComponentStep& cs = out.components.emplace_back();
      cs.where = here + ".components[" + std::to_string(i) + "]";
      // A fault in a component ends the node: nothing after it is built.
      auto stop = [&](bool afterMade, std::string w, std::string message) {
        // The flag decides whether Stamp throws before calling the factory, as for an unknown
        // type, or after it, as for a bad field.
        cs.fail = SceneTemplate::Failure{std::move(w), std::move(message)};
        cs.failAfterCreate = afterMade;
        out.failAt = Step::FailAt::BeforeActive;  // never reached: the component throws first
      };
      const Json& c = comps[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        return stop(false, cs.where + ".type", "missing component type");
      const std::string type = c["type"].get<std::string>();
      cs.type = registry.Find(type);
      cs.factory = registry.Factory(type);
      if (!cs.type || !cs.factory) return stop(false, cs.where + ".type", "unknown component " + type);
      // Plain values now, references once every object exists.
      cs.later = Json::object();
      for (auto it = c.begin(); it != c.end(); ++it) {
        if (it.key() == "type") continue;
        auto f = cs.type->fields.find(it.key());
        if (f == cs.type->fields.end()) return stop(true, cs.where + "." + it.key(), "no such field on " + type);
        // The kind of value is judged here, once per template; the setter's own checks run at each
        // stamp.
        const TypeInfo* ft = f->second.type;
        std::string kindErr;
        if (!SceneValueFits(ft, it.value(), kindErr)) return stop(true, cs.where + "." + it.key(), kindErr);
        // Fields that may name objects wait in later, as the object named may come further on in
        // the file. The others keep a pointer to the registry's field entry and a copy of the
        // value.
        if (HoldsReference(ft)) cs.later[it.key()] = it.value();
        else cs.now.push_back({it.key(), &f->second, it.value()});
      }
    }
  }
  if (node.contains("active")) {
    if (!node["active"].is_boolean())
      return failAt(Step::FailAt::BeforeActive, here + ".active", "expected true or false");
    out.active = node["active"].get<bool>();
  }
  if (node.contains("children")) {
    const Json& ch = node["children"];
    if (!ch.is_array()) return failAt(Step::FailAt::BeforeChildren, here + ".children", "expected an array");
    for (size_t i = 0; i < ch.size(); ++i) {
      Step& child = out.children.emplace_back();
      CompileNode(registry, ch[i], here + ".children[" + std::to_string(i) + "]", child);
      if (Fails(child)) break;
    }
  }
}
}  // namespace

// Does not throw for faulty data: the fault is stored in the template and raised when that is
// loaded. Reading stops at the first object that fails, since the stamp would never get past it.
SceneTemplate SceneLoader::Compile(const Registry& registry, const Json& objects, const std::string& file) {
  SceneTemplate t;
  t.file_ = file;
  if (!objects.is_array()) {
    t.fail_ = SceneTemplate::Failure{"", "expected an array of objects"};
    return t;
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    Step& n = t.objects_.emplace_back();
    CompileNode(registry, objects[i], "[" + std::to_string(i) + "]", n);
    if (Fails(n)) break;
  }
  return t;
}

// Compiles a bare object as though it were the sole entry of an array, so its error positions
// start with "[0]".
SceneTemplate SceneLoader::CompileOne(const Registry& registry, const Json& object, const std::string& file) {
  SceneTemplate t;
  t.file_ = file;
  CompileNode(registry, object, "[0]", t.objects_.emplace_back());
  return t;
}

// Replays a compiled node in a fixed order: create, plain properties, components, active flag,
// children. Recorded faults are thrown between these stages, so whatever precedes the fault has
// really been built; Load removes it again. Properties absent from the data keep what CreateObject
// gave them.
GameObject* SceneLoader::Stamp(const Step& node, const std::string& file, GameObject* parent) {
  using At = Step::FailAt;
  if (node.failAt == At::BeforeCreate) throw ContentError(file, node.fail.where, node.fail.message);
  GameObject* o = scene_.CreateObject(node.name, parent);
  if (node.failAt == At::AfterCreate) throw ContentError(file, node.fail.where, node.fail.message);
  if (node.tag) o->tag = *node.tag;
  if (node.layer) o->layer = *node.layer;
  if (node.pos) o->transform.localPosition = *node.pos;
  if (node.rot) o->transform.localRotation = *node.rot;
  if (node.scale) o->transform.localScale = *node.scale;
  for (const SceneTemplate::ComponentStep& cs : node.components) {
    if (cs.fail && !cs.failAfterCreate) throw ContentError(file, cs.fail->where, cs.fail->message);
    Component* comp = (*cs.factory)(*o);
    if (cs.fail) throw ContentError(file, cs.fail->where, cs.fail->message);
    std::string err;
    SetContext sc{&scene_};
    // Field addresses are relative to the registered type, so the component pointer is first
    // turned into that type's own address.
    const Node target{cs.type->fromComponent(comp), cs.type};
    for (const SceneTemplate::FieldStep& f : cs.now)
      if (!registry_.ApplyField(target, f.key, *f.field, f.value, sc, err)) throw ContentError(file, cs.where, err);
    // The type's own check once every field is set: now, or with the references.
    if (cs.later.empty() && cs.type->check && !cs.type->check(target.ptr, err)) throw ContentError(file, cs.where, err);
    // Stores addresses inside the template, not copies, so the template must neither change nor go
    // away before ResolveReferences. The handle lets that step notice that the owner has been
    // destroyed.
    if (!cs.later.empty()) deferred_.push_back({target, &cs.later, &file, &cs.where, o->handle()});
  }
  if (node.failAt == At::BeforeActive) throw ContentError(file, node.fail.where, node.fail.message);
  // Comes after the components so that they are already attached and filled when the object is
  // switched.
  if (node.active) o->SetActive(*node.active);
  if (node.failAt == At::BeforeChildren) throw ContentError(file, node.fail.where, node.fail.message);
  for (const Step& child : node.children) Stamp(child, file, o);
  return o;
}

std::vector<GameObject*> SceneLoader::Load(const Json& objects, const std::string& file, GameObject* parent) {
  // The template is kept alive here because deferred entries point into it. Each sits behind its
  // own unique_ptr, so its address survives growth of the list.
  kept_.push_back(std::make_unique<SceneTemplate>(Compile(registry_, objects, file)));
  const SceneTemplate& t = *kept_.back();
  std::vector<GameObject*> made = Load(t, parent);
  // With nothing deferred no entry needs the templates; otherwise they stay until
  // ResolveReferences has run.
  if (deferred_.empty()) kept_.clear();
  return made;
}

// Builds all objects or none. With holdReferences set, the references stay pending after the
// return, and a caller passing its own template must keep it until ResolveReferences is called.
std::vector<GameObject*> SceneLoader::Load(const SceneTemplate& objects, GameObject* parent) {
  const std::string& file = objects.file_;
  if (objects.fail_) throw ContentError(file, objects.fail_->where, objects.fail_->message);
  std::vector<GameObject*> made;
  // New objects are appended to these siblings; a failed load destroys them.
  const size_t before = parent ? parent->children().size() : scene_.roots().size();
  // When Stamp throws, the list is cut back to this length, dropping the entries of the objects
  // about to be destroyed.
  const size_t heldBefore = deferred_.size();
  scene_.BeginBuild();
  try {
    for (const Step& n : objects.objects_) made.push_back(Stamp(n, file, parent));
    // This may clear kept_, and with it the template that objects refers to, so neither objects
    // nor file may be read after it succeeds.
    if (!holdReferences) ResolveReferences();
  } catch (...) {
    // Nothing of a bad file may wake: its components never see a half-built scene.
    deferred_.resize(heldBefore);
    const auto& list = parent ? parent->children() : scene_.roots();
    std::vector<GameObject*> doomed;
    // Pointers are gathered first so that a change to the sibling list during Destroy cannot
    // disturb the walk.
    for (size_t i = before; i < list.size(); ++i) doomed.push_back(list[i].get());
    for (GameObject* o : doomed) scene_.Destroy(o);
    // Must follow the destruction: ending the build first would let the half-built objects wake.
    scene_.EndBuild();
    throw;
  }
  scene_.EndBuild();
  return made;
}

// Runs once every object exists, so names resolve whatever their order in the file. Swapping the
// list out leaves deferred_ empty even if an entry throws.
void SceneLoader::ResolveReferences() {
  std::vector<Deferred> list;
  list.swap(deferred_);
  SetContext sc{&scene_};
  for (auto& d : list) {
    // Tested before anything else, since the node's address points into a component of that
    // object.
    if (!d.owner.Get()) continue;  // its object went meanwhile
    std::string err;
    if (!registry_.Apply(d.node, *d.fields, sc, err)) throw ContentError(*d.file, *d.where, err);
    // Stamp left out this check for components with deferred fields, because it needs the
    // references in place.
    if (d.node.type->check && !d.node.type->check(d.node.ptr, err)) throw ContentError(*d.file, *d.where, err);
  }
  // Comes last, as the fields, file and position of each entry live in these templates.
  kept_.clear();
}

}  // namespace df
