// registry_test.cpp — get, set and call through automation paths, and the
// scene loader that builds objects from JSON.
#include "engine/automation/registry.h"

#include "engine/content_error.h"
#include "engine/scene/engine_types.h"
#include "engine_fixture.h"

namespace df::testing {
namespace {

// Drives a registry of described types through text paths such as "Probe.assets[1].amount", and
// checks that the scene loader builds objects from JSON with the same descriptions. A path is
// resolved against the scene to a node, a pointer paired with its type, and that type's get and
// set convert between the value and JSON; calls take a path ending in an operation. The Probe
// component supplies the field shapes under test, and its Awake records into stats kept in the
// engine context, where the loader tests read them. Types must be exposed before a path or a file
// names them, which the fixture's constructor does.
struct Asset {
  float amount = 0;
  std::string title;
};
struct Inner {
  Vec2 at;
};
struct Outer {
  Inner inner;
  Inner* innerPtr = nullptr;
};
// Held by the context rather than by a probe, so the counts can still be read after a failed load
// has removed the objects. awakes adds up over a whole test, while targetSetAtAwake is overwritten
// and tells about the latest Awake alone.
struct ProbeStats {
  int awakes = 0;
  bool targetSetAtAwake = false;
};

class Probe : public NamedComponent<Probe> {
 public:
  static constexpr std::string_view kTypeName = "Probe";
  // The bad-path test compares against this default of 3 to see that refused writes left the field
  // alone.
  int count = 3;
  // 0.1 has no exact binary form, which makes this the field that shows how floats are turned into
  // JSON.
  float speed = 0.1f;
  std::string label;
  // With three elements, index 2 is the last good one and index 3 the first refused.
  std::vector<int> values{1, 2, 3};
  // The length is part of the type, so a set must bring exactly three elements, unlike the vector
  // above.
  std::array<float, 3> triple{};
  // Points at assets owned by the fixture; a write through a path therefore lands in the fixture's
  // own array, where a test can look at it.
  std::vector<Asset*> assets;
  // Stays null in these tests: read by itself it gives JSON null, but a path or call that goes on
  // through it is refused.
  Asset* nullAsset = nullptr;
  Outer outer;
  // std::vector<bool> packs its elements and hands out proxies, so there is no bool in memory for
  // an element pointer to address. It needs handling apart from the other vectors.
  std::vector<bool> flags;
  // Set by object name like target, but the named object must also carry a Text. target accepts an
  // object with no components.
  Text* caption = nullptr;
  GameObject* target = nullptr;

  // Records whether the reference was already in place, which shows if the loader resolved names
  // before waking the component.
  void Awake() override {
    auto& s = ctx().Get<ProbeStats>();
    ++s.awakes;
    s.targetSetAtAwake = target != nullptr;
  }
  int Add(int a, int b) { return a + b; }
  // Throws so that a test can see the exception's text come back as the call's error.
  void Fail() { throw std::runtime_error("refused"); }

  // Describes the three structs and the component to the registry, under the names that paths and
  // JSON use. Twice is a lambda over Asset&, so a plain struct gains an operation without a member
  // function; Add and Fail are bound as member functions.
  static void Expose(Registry& r) {
    r.Struct<Asset>("Asset").Field("amount", &Asset::amount).Field("title", &Asset::title).OpFn("Twice", [](Asset& a) {
      return a.amount * 2;
    });
    r.Struct<Inner>("Inner").Field("at", &Inner::at);
    r.Struct<Outer>("Outer").Field("inner", &Outer::inner).Field("innerPtr", &Outer::innerPtr);
    r.Component<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("values", &Probe::values)
        .Field("triple", &Probe::triple)
        .Field("assets", &Probe::assets)
        .Field("nullAsset", &Probe::nullAsset)
        .Field("outer", &Probe::outer)
        .Field("flags", &Probe::flags)
        .Field("caption", &Probe::caption)
        .Field("target", &Probe::target)
        .Op("Add", &Probe::Add)
        .Op("Fail", &Probe::Fail);
  }
};

// The member initializers run before the constructor body, so reg already refers to the context's
// registry when the types are exposed.
class RegistryTest : public EngineTest {
 protected:
  RegistryTest() {
    ExposeEngine(reg);
    Probe::Expose(reg);
  }
  // The probe of the automation tests, with a caption and a target.
  Probe* MakeProbe() {
    // The object's name differs from the type name, so "Probe.count" in the tests is found by
    // component type and not by object name.
    GameObject* o = scene.CreateObject("ProbeObj");
    Probe* p = o->AddComponent<Probe>();
    assets[0].amount = 1.f;
    assets[1].amount = 2.5f;
    p->assets = {&assets[0], &assets[1]};
    // The embedded Inner and the pointed-to one get different values, so a path that read the
    // wrong one would show: {1, 2} against {3, 4}.
    p->outer.inner.at = {1, 2};
    inner.at = {3, 4};
    p->outer.innerPtr = &inner;
    GameObject* label = scene.CreateObject("Caption");
    p->caption = label->AddComponent<Text>();
    p->caption->text = "Hi";
    p->target = scene.CreateObject("Target");
    // Inactive, so that reading the target gives active false, unlike the caption's true.
    p->target->SetActive(false);
    // Has no components at all; two tests use it as an object that exists but cannot serve the
    // request.
    scene.CreateObject("Plain");
    return p;
  }
  // A path that fails to resolve is recorded as a test failure and gives null. The check matters
  // for Probe.nullAsset, where null is also the right answer.
  Json Get(std::string_view path) {
    std::string err;
    Node n = reg.Resolve(scene, path, err);
    EXPECT_TRUE(n) << path << ": " << err;
    return n ? n.type->get(n.ptr) : Json();
  }
  // Sets through a path; returns the error ("" when it worked).
  std::string Set(std::string_view path, const Json& value) {
    std::string err;
    Node n = reg.Resolve(scene, path, err);
    if (!n) return err;
    // A type without a set function can be read but not written, so this must be tested before the
    // call below.
    if (!n.type->set) return "read-only";
    // Carries the scene into the conversion, where a reference field needs it to turn an object
    // name into a pointer.
    SetContext sc{&scene};
    return n.type->set(n.ptr, value, sc, err) ? "" : err;
  }
  // The last part of the path is the operation and what precedes it is the object to run it on. A
  // refused call returns null and puts the reason in err.
  Json Call(std::string_view path, std::vector<Json> args, std::string& err) {
    return reg.Call(scene, path, args, err);
  }

  Registry& reg = ctx.registry();
  Asset assets[2];
  Inner inner;
};

// Pointers to plain structs read as the struct's fields, while references into the scene read as a
// short summary. So assets[1] gives amount and title, but caption gives active and text, and
// target just active.
TEST_F(RegistryTest, GetReadsThroughArraysStructsPointersAndSceneReferences) {
  MakeProbe();
  struct Case {
    const char* path;
    Json expect;
  };
  const Case cases[] = {
      {"Probe.count", 3},
      {"Probe.speed", 0.1},  // the float as written, not its binary expansion
      {"Probe.values[2]", 3},
      {"Probe.assets[1].amount", 2.5},
      {"Probe.assets[1]", {{"amount", 2.5}, {"title", ""}}},
      {"Probe.outer.inner.at", {1, 2}},
      {"Probe.outer.innerPtr.at", {3, 4}},
      {"Probe.caption", {{"active", true}, {"text", "Hi"}}},
      {"Probe.target", {{"active", false}}},
      {"Probe.nullAsset", nullptr},
      {"Time.timeScale", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(c.path), c.expect) << c.path;
}

// Values are written through paths and then checked on the C++ objects themselves, so a matching
// mistake in get and set could not hide.
TEST_F(RegistryTest, SetWritesThroughPathsAndResolvesObjectNames) {
  Probe* p = MakeProbe();
  EXPECT_EQ(Set("Probe.values[0]", 9), "");
  EXPECT_EQ(Set("Probe.assets[0].title", "새로운"), "");
  EXPECT_EQ(Set("Probe.count", "12"), "");  // automation sends text too
  EXPECT_EQ(Set("Probe.triple", {1, 2, 3}), "");
  EXPECT_EQ(Set("Probe.outer", {{"inner", {{"at", {5, 6}}}}}), "");
  // The number 1 is taken as true here; the loader refuses the same value in a file.
  EXPECT_EQ(Set("Probe.flags", {true, false, 1}), "");
  // Plain exists but has no Text, which gives a different message from a name that matches no
  // object.
  EXPECT_EQ(Set("Probe.caption", "Plain"), "scene object Plain lacks the component");
  // target needs an object and no particular component, so the object holding the caption will do.
  EXPECT_EQ(Set("Probe.target", "Caption"), "");
  EXPECT_EQ(p->values[0], 9);
  EXPECT_EQ(assets[0].title, "새로운");
  EXPECT_EQ(p->count, 12);
  EXPECT_EQ(p->triple[2], 3.f);
  EXPECT_EQ(p->outer.inner.at, (Vec2{5, 6}));
  EXPECT_EQ(p->flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(p->target, scene.Find("Caption"));
  EXPECT_EQ(Get("Probe.flags"), Json({true, false, true}));
}

// Covers faults in the path first, then values that do not fit the field. Set returns an empty
// string when it succeeds, so a wrongly accepted row fails the search for its message.
TEST_F(RegistryTest, BadPathsAndValuesAreRefusedWithAReason) {
  Probe* p = MakeProbe();
  struct Case {
    const char* path;
    Json value;
    const char* error;  // a piece of the message
  };
  // 4294967296 is 2^32, which would become 0 if it were cut to 32 bits; it must be refused
  // instead. In {1, "x"} the first element is good, and the message's [1] points at the second.
  const Case cases[] = {
      {"Nope.x", 1, "unknown component 'Nope'"},
      {"Button.interactable", true, "no Button in the scene"},
      {"Probe.nope", 1, "no field 'nope' on Probe"},
      {"Probe.values[3]", 1, "index 3 out of range (length 3)"},
      {"Probe.values[-1]", 1, "bad index '-1'"},
      {"Probe.values[1", 1, "missing ']'"},
      {"Probe.count[0]", 1, "not an array"},
      {"Probe.nullAsset.amount", 1, "null reference"},
      {"Probe.count", "abc", "expected an integer"},
      {"Probe.count", 1.5, "expected an integer"},
      {"Probe.count", 1e12, "out of range"},
      {"Probe.count", 4294967296LL, "out of range"},
      {"Probe.triple", {1, 2}, "expected 3 elements"},
      {"Probe.values", {1, "x"}, "[1] expected an integer"},
      {"Probe.caption", "Ghost", "no scene object named Ghost"},
      {"Probe.outer", {{"nope", 1}}, "no field 'nope' on Outer"},
  };
  for (const Case& c : cases) {
    const std::string err = Set(c.path, c.value);
    EXPECT_NE(err.find(c.error), std::string::npos) << c.path << " = " << c.value.dump() << ": got \"" << err << "\"";
  }
  EXPECT_EQ(p->count, 3);  // nothing was half-written
}

TEST_F(RegistryTest, CallRunsOperationsAndReportsBadCalls) {
  MakeProbe();
  std::string err;
  // The text "3" is read as an integer, as it is in Set, so this is 2 + 3.
  EXPECT_EQ(Call("Probe.Add", {2, "3"}, err), 5);
  EXPECT_EQ(err, "");
  // Goes through the vector and the pointer to the second asset, whose amount of 2.5 doubles to 5.
  EXPECT_EQ(Call("Probe.assets[1].Twice", {}, err), 5.0);  // an operation of a nested asset
  EXPECT_EQ(err, "");
  struct Case {
    const char* path;
    std::vector<Json> args;
    const char* error;
  };
  // The number of arguments, their types and the operation's own exception each have a message.
  // The "refused" thrown by Fail must arrive as error text and not leave Call as an exception.
  const Case cases[] = {
      {"Probe.Add", {2}, "Add takes 2 argument(s)"},
      {"Probe.Add", {"two", 1}, "bad argument: expected an integer"},
      {"Probe.Fail", {}, "refused"},
      {"Probe.Nope", {}, "no operation 'Nope' on Probe"},
      {"Probe", {}, "expected Component.Operation"},
      {"Probe.nullAsset.Twice", {}, "null reference"},
      {"Probe.assets[7].Twice", {}, "out of range"},
  };
  for (const Case& c : cases) {
    // err is shared by the rows, and a message left from the row before could satisfy the search
    // below.
    err.clear();
    EXPECT_TRUE(Call(c.path, c.args, err).is_null()) << c.path;
    EXPECT_NE(err.find(c.error), std::string::npos) << c.path << ": got \"" << err << "\"";
  }
}

TEST_F(RegistryTest, AnObjectNamePicksOneOfSeveralComponentsOfAType) {
  MakeProbe();
  // A second component of the same type, so the type name alone can no longer reach both.
  Probe* second = scene.CreateObject("SecondProbe")->AddComponent<Probe>();
  second->count = 8;
  EXPECT_EQ(Get("Probe.count"), 3);  // the type: the first in the scene
  EXPECT_EQ(Get("SecondProbe.count"), 8);
  EXPECT_EQ(Set("SecondProbe.values[0]", 5), "");
  EXPECT_EQ(second->values[0], 5);
  std::string err;
  EXPECT_EQ(Call("SecondProbe.Add", {1, 2}, err), 3);
  EXPECT_EQ(err, "");
  // The first part matches an object's name, so the error speaks of that object rather than of an
  // unknown component.
  EXPECT_NE(Set("Plain.count", 1).find("scene object Plain has no registered component"), std::string::npos);
}

// Image has a field called type and Probe has none, so one key is written in the first case and
// passed over in the second.
TEST_F(RegistryTest, AFieldCalledTypeIsAFieldWhereOneExists) {
  auto* img = scene.CreateObject("I")->AddComponent<Image>();
  std::string err;
  SetContext sc{&scene};
  // Builds the node by hand, without a path, and applies several fields in one call. The enum is
  // given by name.
  ASSERT_TRUE(reg.Apply(Node{img, reg.Find("Image")}, {{"type", "Filled"}, {"fillAmount", 0.5}}, sc, err)) << err;
  EXPECT_EQ(img->type, Image::Type::Filled);
  EXPECT_EQ(img->fillAmount, 0.5f);
  // Elsewhere "type" is the component's name in scene data and passes.
  Probe* p = scene.CreateObject("P")->AddComponent<Probe>();
  EXPECT_TRUE(reg.Apply(Node{p, reg.Find("Probe")}, {{"type", "Probe"}, {"count", 4}}, sc, err)) << err;
  EXPECT_EQ(p->count, 4);
}

// ---- scene loader ------------------------------------------------------------

class SceneLoaderTest : public RegistryTest {
 protected:
  // Makes a new loader for each call, with references resolved by the time Load returns. The file
  // name turns up at the start of error messages.
  std::vector<GameObject*> Load(const char* json, const std::string& file = "scene/test.json") {
    SceneLoader loader(scene, reg);
    return loader.Load(Json::parse(json), file);
  }
  ProbeStats& stats() { return ctx.Get<ProbeStats>(); }
};

// Late is listed after the probe that names it, so the name can be resolved only once the whole
// array is built. The caption is found by the path Root/Label, and the Image uses imageType for
// its field because type already names the component.
TEST_F(SceneLoaderTest, BuildsObjectsComponentsAndFieldsWithReferencesToLaterObjects) {
  const auto made = Load(R"([
    {"name": "Root", "tag": "Player", "layer": 3, "pos": [1, 2], "rot": 90, "scale": 2,
     "components": [{"type": "Probe", "count": 7, "values": [4, 5], "target": "Late", "caption": "Root/Label"}],
     "children": [{"name": "Label", "components": [{"type": "Text", "text": "안녕", "color": "#ff000080"},
                                                   {"type": "Image", "imageType": "Filled"}]}]},
    {"name": "Late", "active": false}
  ])");
  // Just the two roots are returned; Label is reached through its parent.
  ASSERT_EQ(made.size(), 2u);
  GameObject* root = made[0];
  EXPECT_EQ(root->tag, "Player");
  EXPECT_EQ(root->layer, 3);
  EXPECT_EQ(root->position(), (Vec2{1, 2}));
  EXPECT_EQ(root->transform.localRotation, 90.f);
  // A single number for scale sets both axes.
  EXPECT_EQ(root->transform.localScale, (Vec2{2, 2}));
  Probe* p = root->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count, 7);
  EXPECT_EQ(p->values, (std::vector<int>{4, 5}));
  EXPECT_EQ(p->target, made[1]);
  ASSERT_NE(p->caption, nullptr);
  EXPECT_EQ(p->caption->text, "안녕");
  // The last two digits of the colour, 80 in hexadecimal, are 128 of 255.
  EXPECT_FLOAT_EQ(p->caption->color.a, 128 / 255.f);
  EXPECT_EQ(root->GetChild(0)->GetComponent<Image>()->type, Image::Type::Filled);
  EXPECT_FALSE(made[1]->activeSelf());
  // Awake runs once the whole file is built and its references are set.
  EXPECT_EQ(stats().awakes, 1);
  EXPECT_TRUE(stats().targetSetAtAwake);
}

// A location gives the index and, once the name is known, the name in brackets: a missing name is
// reported at [0].name, later faults at [0](A). A reference that finds no object is written as
// "components[0]: target:", with a colon where the field errors have a dot.
TEST_F(SceneLoaderTest, ErrorsNameTheFileAndTheField) {
  struct Case {
    const char* json;
    const char* message;  // the whole line
  };
  const Case cases[] = {
      {R"({"name": "A"})", "scene/test.json: expected an array of objects"},
      {R"([{"tag": "x"}])", "scene/test.json: [0].name: missing name"},
      {R"([{"name": "A", "components": [{"type": "Nope"}]}])",
       "scene/test.json: [0](A).components[0].type: unknown component Nope"},
      {R"([{"name": "A", "components": [{"type": "Probe", "speeed": 1}]}])",
       "scene/test.json: [0](A).components[0].speeed: no such field on Probe"},
      {R"([{"name": "A", "components": [{"type": "Probe", "count": "many"}]}])",
       "scene/test.json: [0](A).components[0].count: expected a whole number, got string"},
      // What set would read loosely (or null, which left the value as it was) is a mistake in a file.
      {R"([{"name": "A", "components": [{"type": "Probe", "count": 2.5}]}])",
       "scene/test.json: [0](A).components[0].count: expected a whole number, got number"},
      {R"([{"name": "A", "components": [{"type": "Probe", "label": 5}]}])",
       "scene/test.json: [0](A).components[0].label: expected a text, got number"},
      {R"([{"name": "A", "components": [{"type": "Probe", "target": null}]}])",
       "scene/test.json: [0](A).components[0].target: null is not a value here"},
      {R"([{"name": "A", "components": [{"type": "Probe", "values": [1, null]}]}])",
       "scene/test.json: [0](A).components[0].values: [1] null is not a value here"},
      {R"([{"name": "A", "components": [{"type": "Probe", "flags": [true, 1]}]}])",
       "scene/test.json: [0](A).components[0].flags: [1] expected true or false, got number"},
      {R"([{"name": "A", "compnents": []}])", "scene/test.json: [0](A).compnents: not a key of a scene object"},
      {R"([{"name": "A", "children": [{"name": "B", "pos": [1]}]}])",
       "scene/test.json: [0](A).children[0](B).pos: expected [x, y]"},
      {R"([{"name": "A", "components": [{"type": "Probe", "target": "Ghost"}]}])",
       "scene/test.json: [0](A).components[0]: target: no scene object named Ghost"},
      {R"([{"name": "A", "active": "yes"}])", "scene/test.json: [0](A).active: expected true or false"},
  };
  for (const Case& c : cases) {
    try {
      Load(c.json);
      // Reached when Load did not throw, which means the bad file was accepted.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const ContentError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// Manager is valid and comes first, so it shows that a fault in a later object also takes back
// what was already built, before it wakes.
TEST_F(SceneLoaderTest, AFailedLoadWakesNothingAndLeavesNothingBehind) {
  EXPECT_THROW(Load(R"([
    {"name": "Manager", "components": [{"type": "Probe"}]},
    {"name": "Broken", "components": [{"type": "Probe", "target": "Ghost"}]}
  ])"),
               ContentError);
  EXPECT_EQ(stats().awakes, 0);
  EXPECT_EQ(scene.Find("Manager"), nullptr);
  // The name is gone right after the throw; the list of roots is checked once a frame has run.
  Frames(1);
  EXPECT_TRUE(scene.roots().empty());
}

TEST_F(SceneLoaderTest, HeldReferencesReachAcrossFiles) {
  SceneLoader loader(scene, reg);
  // Load now leaves the names unresolved until ResolveReferences is called, so a.json may name an
  // object that b.json creates later.
  loader.holdReferences = true;
  // Holds back Awake over both loads. References must be resolved before EndBuild, or the probe
  // would wake with its target still null.
  scene.BeginBuild();
  loader.Load(Json::parse(R"([{"name": "M", "components": [{"type": "Probe", "target": "InOtherFile"}]}])"), "a.json");
  loader.Load(Json::parse(R"([{"name": "InOtherFile"}])"), "b.json");
  loader.ResolveReferences();
  scene.EndBuild();
  EXPECT_EQ(scene.Find("M")->GetComponent<Probe>()->target, scene.Find("InOtherFile"));
  EXPECT_TRUE(stats().targetSetAtAwake);

  // The load itself succeeds, as its references are held; the error comes from resolving. The
  // message still names c.json, so a held reference keeps its file and location.
  loader.Load(Json::parse(R"([{"name": "N", "components": [{"type": "Probe", "target": "Nowhere"}]}])"), "c.json");
  try {
    loader.ResolveReferences();
    ADD_FAILURE() << "accepted a missing object";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), "c.json: [0](N).components[0]: target: no scene object named Nowhere");
  }
}

// Everything a build decides about an object tree, fields of every component included.
Json Describe(const Registry& reg, const GameObject& o) {
  // Children are described by recursion, so two trees compare equal only when their shape and
  // order match too. A reference field reads as a summary of its object, so this comparison cannot
  // tell which object it points to.
  Json j = {{"name", o.name.str()}, {"tag", o.tag}, {"layer", o.layer}, {"active", o.activeSelf()},
            {"pos", {o.transform.localPosition.x, o.transform.localPosition.y}},
            {"rot", o.transform.localRotation},
            {"scale", {o.transform.localScale.x, o.transform.localScale.y}}};
  for (auto& c : o.components()) {
    // The result is used without a check, so each component in the tree must have a registered
    // type.
    const TypeInfo* t = reg.Find(c->TypeName());
    // fromComponent turns the base pointer into the one that the type's get expects.
    j["components"].push_back({{"type", std::string(c->TypeName())}, {"fields", t->get(t->fromComponent(c.get()))}});
  }
  for (auto& ch : o.children()) j["children"].push_back(Describe(reg, *ch));
  return j;
}

TEST_F(SceneLoaderTest, ATemplateStampsIndependentCopiesEqualToAFreshLoad) {
  const char* json = R"([{"name": "Copy", "tag": "Enemy", "layer": 8, "pos": [1, -2], "scale": [0.5, 2], "rot": 30,
    "components": [{"type": "Probe", "count": 7, "values": [4, 5], "outer": {"inner": {"at": [1, 2]}},
                    "target": "Copy/Eye"}],
    "children": [{"name": "Eye", "active": false, "components": [{"type": "Text", "text": "눈", "color": "#ff000080"}]}]}])";
  // Loaded first and left in the scene, so "Copy/Eye" matches this tree's child when the later
  // copies look it up.
  GameObject* fresh = Load(json, "prefabs/copy.json").front();
  const Json expected = Describe(reg, *fresh);
  // Taken before any stamping: one probe gives 1, and two stamps bring the total to 3.
  const int awakesOfFresh = stats().awakes;

  // Compiling takes the registry but no scene, and the resulting template is then loaded several
  // times.
  const SceneTemplate t = SceneLoader::Compile(reg, Json::parse(json), "prefabs/copy.json");
  SceneLoader loader(scene, reg);
  GameObject* a = loader.Load(t).front();
  GameObject* b = loader.Load(t).front();
  EXPECT_EQ(Describe(reg, *a), expected);
  EXPECT_EQ(Describe(reg, *b), expected);
  EXPECT_EQ(stats().awakes, 3 * awakesOfFresh);  // each copy wakes once its own build ends

  // Copies share nothing: changing one leaves the other and later stamps as made.
  Probe* pa = a->GetComponent<Probe>();
  // Changes a vector, a nested struct, a child's component and a child's name, any of which would
  // show in the other copies if it were shared with the template.
  pa->values.push_back(9);
  pa->outer.inner.at = {7, 7};
  a->GetChild(0)->GetComponent<Text>()->text = "changed";
  a->GetChild(0)->name = "Renamed";
  EXPECT_EQ(Describe(reg, *b), expected);
  EXPECT_EQ(Describe(reg, *loader.Load(t).front()), expected);
  // The reference names an object by path, found as a fresh load finds it.
  EXPECT_EQ(b->GetComponent<Probe>()->target, fresh->GetChild(0));
}

// Compile does not throw for the bad value; the error appears when the template is loaded, with
// the same text as a direct load.
TEST_F(SceneLoaderTest, ABadTemplateFailsAtEveryStampAsTheLoadDoesAndLeavesNothing) {
  const char* json = R"([{"name": "Ok", "components": [{"type": "Probe"}]},
                         {"name": "Bad", "children": [{"name": "Child", "components": [{"type": "Probe", "speed": "fast"}]}]}])";
  std::string fromLoad;
  try {
    Load(json);
  } catch (const ContentError& e) {
    fromLoad = e.what();
  }
  // Also makes sure that the direct load did throw, since fromLoad would otherwise be empty and
  // the comparisons below would mean little.
  EXPECT_EQ(fromLoad, "scene/test.json: [1](Bad).children[0](Child).components[0].speed: expected a number, got string");
  const SceneTemplate t = SceneLoader::Compile(reg, Json::parse(json), "scene/test.json");
  SceneLoader loader(scene, reg);
  // The second round shows that a failed stamp leaves the template giving the same error again.
  for (int i = 0; i < 2; ++i) {
    try {
      loader.Load(t);
      ADD_FAILURE() << "stamped a bad template";
    } catch (const ContentError& e) {
      EXPECT_EQ(std::string(e.what()), fromLoad);
    }
  }
  // Not even the valid probe of the first object woke in the direct load or in either stamp.
  EXPECT_EQ(stats().awakes, 0);
  Frames(1);
  EXPECT_TRUE(scene.roots().empty());
}

}  // namespace
}  // namespace df::testing
