// core_subsystem.cpp — the core folder's registrations and the foundation's
// commands: frames and waits, get/set/call, money arithmetic, pointer input,
// relaunch, scene reload and quit.
#include <charconv>
#include <cmath>

#include "content/core_content.h"
#include "core/data_manager.h"
#include "core/item_info_manager.h"
#include "core/money_json.h"
#include "core/object_pooler.h"
#include "engine/content_error.h"
#include "engine/media/picture.h"
#include "engine/ui/events.h"
#include "engine/automation/registry.h"
#include "engine/ui/ui.h"
#include "automation/automation.h"
#include "game/subsystems.h"

namespace df {

// The boot code runs ExposeCore before LoadCore, as it runs every subsystem's expose hook before
// the first load hook. CommandsCore then binds command names to handlers, which take the host and
// the split arguments and answer with Json. A handler throws CommandError for a request it cannot
// make sense of. Handlers that simulate input go through the scene's event system and then run
// frames, so the game has reacted before the reply is built.
void ExposeCore(Registry& r) {
  Settings::Expose(r);
  DataManager::Expose(r);
  ItemInfoManager::Expose(r);
  ObjectPooler::Expose(r);
  DisableController::Expose(r);
}

// The catalog and settings load before every other folder's content; their
// picture names are checked here, once the pictures exist.
void LoadCore(Context& ctx) {
  const CoreContent& content = ctx.Get<CoreContent>();
  const PictureLibrary& pictures = ctx.Get<PictureLibrary>();
  // These names are indexed by catalog category, so their order must follow the catalog's: a
  // missing picture at catalog[1][3] is reported as shields[3].sprite. A new category needs a name
  // here too, since an array slot without one holds a null pointer.
  static constexpr const char* kKeys[kCategoryCount] = {"weapons", "shields", "portions"};
  for (size_t c = 0; c < content.catalog.size(); ++c)
    for (size_t i = 0; i < content.catalog[c].size(); ++i)
      if (const std::string& sprite = content.catalog[c][i].sprite; !pictures.Find(sprite))
        throw ContentError("content/items.json", std::string(kKeys[c]) + "[" + std::to_string(i) + "].sprite",
                           "no picture named \"" + sprite + "\"");
}

namespace {

// The index counts the operation word as 0, so the first amount of a money command is at 1.
Money MoneyArg(const CommandArgs& a, size_t i) {
  if (i >= a.size()) throw CommandError("missing amount");
  Money m;
  if (!ParseMoneyArgument(a[i], m)) throw CommandError("bad amount '" + a[i] + "' (use V, V@U or \"TEXT\")");
  return m;
}

Json MoneyOut(const Money& m) { return ValueTraits<Money>::ToJson(m); }

Json Get(GameHost& h, const CommandArgs& a) {
  a.Expect(1, 1, "get PATH");
  std::string err;
  Registry& r = h.game().ctx().registry();
  Node n = r.Resolve(h.game().scene(), a[0], err);
  if (!n) throw CommandError(err);
  if (!n.type->get) throw CommandError(a[0] + " cannot be read");
  return Json{{"value", n.type->get(n.ptr)}};
}

Json Set(GameHost& h, const CommandArgs& a) {
  if (a.size() < 2) throw CommandError("usage: set PATH VALUE");
  // The value is cut from the raw text instead of taken from a[1], so that spaces inside it
  // survive. With rest "A.b two words" the path is found at 0, and 0 + 3 + 1 = 4 starts the value
  // at "two words". Just one separator is skipped; further spaces belong to the value.
  const std::string value = a.rest.substr(a.rest.find(a[0]) + a[0].size() + 1);
  std::string err;
  Registry& r = h.game().ctx().registry();
  Node n = r.Resolve(h.game().scene(), a[0], err);
  if (!n) throw CommandError(err);
  if (!n.type->set) throw CommandError(a[0] + " cannot be set");
  SetContext sc{&h.game().scene()};
  if (!n.type->set(n.ptr, ArgumentValue(value), sc, err)) throw CommandError(err);
  // The reply is read back through the getter and does not echo the argument, so it shows what the
  // field holds after the setter ran. A field without a getter answers null.
  return Json{{"value", n.type->get ? n.type->get(n.ptr) : Json()}};
}

Json Call(GameHost& h, const CommandArgs& a) {
  if (a.size() < 1) throw CommandError("usage: call COMPONENT.OPERATION [ARGS...]");
  std::vector<Json> args;
  for (size_t i = 1; i < a.size(); ++i) {
    // The length test below keeps a lone quote mark, which is both front and back of its word,
    // from passing as a quoted text.
    const std::string& w = a[i];
    // Quoted words are texts (an amount's text form among them); the rest read as JSON when they can.
    if (w.size() >= 2 && w.front() == '"' && w.back() == '"') args.push_back(Json(w.substr(1, w.size() - 2)));
    else args.push_back(ArgumentValue(w));
  }
  std::string err;
  Json result = h.game().ctx().registry().Call(h.game().scene(), a[0], args, err);
  // Failure is reported through err alone, so it has to be checked before the result is used.
  if (!err.empty()) throw CommandError(err);
  return Json{{"value", result}};
}

Json MoneyCmd(GameHost&, const CommandArgs& a) {
  if (a.size() < 1) throw CommandError("usage: money text|add|sub|mul|div|cmp|unit|units|int32|int64 ...");
  const std::string& op = a[0];
  if (op == "text") {
    a.Expect(2, 4, "money text A [FORMAT] [showUnit]");
    Money m = MoneyArg(a, 1);
    std::string fmt = a.size() > 2 ? a[2] : "0.0";
    if (fmt.size() >= 2 && fmt.front() == '"') fmt = fmt.substr(1, fmt.size() - 2);
    // Only the exact word false hides the unit; any other fourth argument, such as 0 or False,
    // shows it.
    const bool show = a.size() > 3 ? a[3] != "false" : true;
    const std::string text = m.ToString(fmt, show);
    return Json{{"text", text}, {"money", MoneyOut(m)}};
  }
  if (op == "add" || op == "sub" || op == "mul" || op == "div") {
    a.Expect(3, 3, "money " + op + " A B");
    const Money x = MoneyArg(a, 1), y = MoneyArg(a, 2);
    // Division is the fall-through case. An operation added to the condition above but not to this
    // chain would silently divide.
    const Money r = op == "add" ? x + y : op == "sub" ? x - y : op == "mul" ? x * y : x / y;
    return Json{{"value", MoneyOut(r)}};
  }
  if (op == "cmp") {
    a.Expect(3, 3, "money cmp A B");
    const Money x = MoneyArg(a, 1), y = MoneyArg(a, 2);
    return Json{{"gt", x > y}, {"lt", x < y}, {"ge", x >= y}, {"le", x <= y}, {"eq", x == y}, {"ne", x != y}};
  }
  if (op == "unit") {
    a.Expect(2, 2, "money unit N");
    long long n = 0;
    const std::string& w = a[1];
    // Parsing stops at the first character that does not fit: "12x" gives 12 with no error code,
    // which is why the end pointer is compared as well. A minus sign is accepted here and refused
    // by the range test.
    const auto r = std::from_chars(w.data(), w.data() + w.size(), n);
    if (r.ec == std::errc::result_out_of_range) throw CommandError("unit out of range");
    if (r.ec != std::errc() || r.ptr != w.data() + w.size()) throw CommandError("not a whole number: " + w);
    // The check is made on the wide type, before the cast: 4294967296 would otherwise wrap to unit
    // 0.
    if (n < 0 || n > 0xFFFFFFFFll) throw CommandError("unit out of range");
    return Json{{"value", Money::GetUnitString(static_cast<uint32_t>(n))}};
  }
  if (op == "units") {
    a.Expect(2, 2, "money units LETTERS");
    std::string letters = a[1];
    // Quotes let the empty text through: "" is unit 0.
    if (letters.size() >= 2 && letters.front() == '"' && letters.back() == '"') letters = letters.substr(1, letters.size() - 2);
    return Json{{"value", Money::GetUnitFromString(letters)}};
  }
  if (op == "int32") {
    a.Expect(2, 2, "money int32 A");
    // An amount that does not convert is no command error; the caller has to look at valid before
    // trusting value.
    auto r = MoneyArg(a, 1).ToInt32();
    return Json{{"valid", r.valid}, {"value", r.value}};
  }
  if (op == "int64") {
    a.Expect(2, 2, "money int64 A");
    auto r = MoneyArg(a, 1).ToInt64();
    return Json{{"valid", r.valid}, {"value", r.value}};
  }
  throw CommandError("unknown money operation '" + op + "'");
}

Json Press(GameHost& h, const CommandArgs& a) {
  a.Expect(1, 1, "press NAME");
  return PressButton(h, a[0]);
}

Json Drag(GameHost& h, const CommandArgs& a) {
  a.Expect(4, 5, "drag X1 Y1 X2 Y2 [STEPS]");
  Scene& s = h.game().scene();
  EventSystem& ev = s.events();
  const Vec2 from = ev.WorldToScreen({a.Float(0), a.Float(1)});
  const Vec2 to = ev.WorldToScreen({a.Float(2), a.Float(3)});
  // At least one step, so the division in the loop is defined and the pointer moves at least once.
  const int steps = a.size() > 4 ? std::max(1, CheckedFrames(a.Int(4), "a drag's step count")) : 8;
  ev.PointerDown(from);
  RunFrames(h.game(), 1);
  for (int i = 1; i <= steps; ++i) {
    // The last step has a factor of 1, so the pointer is already at the target before the release.
    // With 4 steps the factors are 0.25, 0.5, 0.75 and 1. Press and release get a frame each too,
    // so the default 8 steps run 10 frames.
    ev.PointerMove(Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    RunFrames(h.game(), 1);
  }
  ev.PointerUp(to);
  RunFrames(h.game(), 1);
  return Json{{"from", {from.x, from.y}}, {"to", {to.x, to.y}}};
}

}  // namespace

// A name that fits no object, or an object without a Button, throws; a button that exists but
// cannot be pressed now answers pressed false with a reason, so a script can tell a wrong name
// from a wrong moment.
Json PressButton(GameHost& h, const std::string& name) {
  Scene& s = h.game().scene();
  // "Row/Button" names one of several buttons of one name by its place below a named object.
  GameObject* any = nullptr;
  // The split is at the first slash: "Row/A/B" looks for "A/B" below Row.
  if (const size_t slash = name.find('/'); slash != std::string::npos) {
    if (GameObject* first = s.FindAny(name.substr(0, slash))) any = first->Find(name.substr(slash + 1));
  } else {
    any = s.FindAny(name);
  }
  // `any` may be inactive and serves to tell a hidden object from a missing one; `o` is set only
  // when the object can be used.
  GameObject* o = name.find('/') == std::string::npos ? s.Find(name) : (any && any->activeInHierarchy() ? any : nullptr);
  if (!o) {
    if (any) return Json{{"pressed", false}, {"reason", "hidden"}};
    throw CommandError("no scene object named " + name);
  }
  auto* b = o->GetComponent<Button>();
  if (!b) throw CommandError(name + " is not a button");
  // A switched-off Button component ignores pointers just as a non-interactable one does.
  if (!b->interactable || !b->isActiveAndEnabled()) return Json{{"pressed", false}, {"reason", "not interactable"}};
  // As a pointer would: press and release on the button's centre, through the event system.
  const RectTransform* rt = o->GetComponent<RectTransform>();
  if (!rt) {
    // No rectangle for a pointer to find: the button takes a direct click.
    b->Click();
    RunFrames(h.game(), 1);
    return Json{{"pressed", true}};
  }
  const Vec2 c = rt->ScreenCenter(s.events().screenSize);
  Graphic* top = s.events().HitTest(c);
  bool reached = false;
  // The hit graphic is often a child of the button, such as its label, so the walk goes up through
  // the parents until it meets the button.
  for (GameObject* t = top ? &top->gameObject() : nullptr; t; t = t->parent())
    if (t == o) reached = true;
  // Covered by another element, or shrunk away: a player's pointer would not reach it.
  if (!reached) return Json{{"pressed", false}, {"reason", top ? "covered by " + top->gameObject().name : "not under the pointer"}};
  // Press and release come with no frame between them, so no frame runs with the button held. The
  // frame afterwards lets the effects of the click settle.
  s.events().PointerDown(c);
  s.events().PointerUp(c);
  RunFrames(h.game(), 1);
  return Json{{"pressed", true}};
}

void CommandsCore(Automation& a) {
  a.Add("frames", "frames N", [](GameHost& h, const CommandArgs& x) {
    x.Expect(1, 1, "frames N");
    RunFrames(h.game(), CheckedFrames(x.Int(0), "frames"));
    return Json{{"frame", h.game().ctx().time.frameCount}};
  });
  a.Add("wait", "wait SECONDS", [](GameHost& h, const CommandArgs& x) {
    x.Expect(1, 1, "wait SECONDS");
    // Time is counted at 60 frames a second and rounded to the nearest frame: 0.5 gives 30, and
    // 0.01 gives 0.6, hence 1.
    RunFrames(h.game(), CheckedFrames(std::round(x.Float(0) * 60.0), "wait"));
    return Json{{"frame", h.game().ctx().time.frameCount}};
  });
  a.Add("get", "get PATH", Get);
  a.Add("set", "set PATH VALUE", Set);
  a.Add("call", "call COMPONENT.OPERATION [ARGS...]", Call);
  a.Add("money", "money text|add|sub|mul|div|cmp|unit|units|int32|int64 ARGS", MoneyCmd);
  a.Add("press", "press NAME", Press);
  a.Add("drag", "drag X1 Y1 X2 Y2 [STEPS]", Drag);
  a.Add("relaunch", "relaunch", [](GameHost& h, const CommandArgs&) {
    h.Relaunch();
    return Json::object();
  });
  a.Add("reload-scene", "reload-scene", [](GameHost& h, const CommandArgs&) {
    // The scene is cleared and built again from its files within the same context, so loaded
    // content and pictures stay as they are.
    h.game().ReloadScene();
    return Json::object();
  });
  a.Add("quit", "quit", [](GameHost& h, const CommandArgs&) {
    // The scene is told of the quit first, and only once however often this is called; the flag
    // below then marks the host itself as quitting.
    h.game().Quit();
    h.quit = true;
    return Json::object();
  });
  a.Add("log", "log", [](GameHost& h, const CommandArgs&) { return Json{{"lines", h.game().ctx().log}}; });
}

}  // namespace df
