// subsystem.cpp — how the persistence folder joins the game: its registrations,
// its content (none) and its automation commands (the save string, saving,
// leaving and coming back, the stand-in clock, the pause counter, the store).
#include <cmath>
#include <limits>

#include "core/money.h"
#include "engine/store/clock.h"
#include "engine/context.h"
#include "engine/store/prefs_store.h"
#include "engine/automation/registry.h"
#include "automation/automation.h"
#include "game/subsystems.h"
#include "persistence/save_and_load.h"
#include "persistence/save_keeping_commands.h"

namespace df {

void ExposePersistence(Registry& r) { SaveAndLoad::Expose(r); }
void LoadPersistence(Context& /*ctx*/) {}

namespace {

SaveAndLoad& Persist(GameHost& h) {
  SaveAndLoad* s = SaveAndLoad::Instance(h.game().ctx());
  if (!s) throw CommandError("there is no SaveAndLoad in the scene");
  return *s;
}

Json PauseState(GameHost& h) {
  return Json{{"timeScaleZeroNumber", Persist(h).timeScaleZeroNumber},
              {"timeScale", h.game().ctx().time.timeScale}};
}

double Seconds(const std::string& word) {
  double v = 0;
  std::string_view t = word;
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (!Money::TryParseDouble(t, v) || std::fabs(v) > 1e10) throw CommandError("not a number of seconds: " + word);
  return v;
}

Json ClockCmd(GameHost& h, const CommandArgs& a) {
  a.Expect(0, 2, "clock [+SECONDS | wall ±SECONDS]");
  auto* fake = dynamic_cast<FakeClock*>(h.game().ctx().clock());
  if (a.size() > 0 && !fake) throw CommandError("the clock is the machine's own; only a headless run can move it");
  if (a.size() == 1) {
    const double s = Seconds(a[0]);
    if (s < 0) throw CommandError("time only moves forward; use 'clock wall -SECONDS' to set the device clock back");
    if (!fake->Advance(s)) throw CommandError("the stand-in clock cannot move " + a[0] + " seconds: it holds 1678 to 2262");
  } else if (a.size() == 2) {
    if (a[0] != "wall") throw CommandError("usage: clock [+SECONDS | wall ±SECONDS]");
    // The device clock is set; the boot clock does not move.
    if (!fake->AdvanceWallOnly(Seconds(a[1])))
      throw CommandError("the stand-in clock cannot move " + a[1] + " seconds: it holds 1678 to 2262");
  }
  const Clock* c = h.game().ctx().clock();
  const LocalDateTime t = c->LocalNow();
  char local[40];
  std::snprintf(local, sizeof local, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return Json{{"local", local}, {"binary", BinaryToText(c->NowBinary())}, {"bootSeconds", double(c->BootNanos()) / 1e9}};
}

// The store keeps types apart and answers a default for the wrong one, so a
// value's type shows as the getter whose answer does not follow the default.
Json PrefsCmd(GameHost& h, const CommandArgs& a) {
  a.Expect(1, 1, "prefs KEY");
  std::string key = a[0];
  if (key.size() >= 2 && key.front() == '"' && key.back() == '"') key = key.substr(1, key.size() - 2);
  const PrefsStore& s = SaveAndLoad::Store(h.game().ctx());
  if (!s.HasKey(key)) return Json{{"key", key}, {"exists", false}};
  Json out{{"key", key}, {"exists", true}};
  constexpr int kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
  if (s.GetInt(key, kLow) == s.GetInt(key, kHigh)) {
    out["type"] = "int";
    out["value"] = s.GetInt(key);
  } else if (s.GetFloat(key, -1.f) == s.GetFloat(key, 1.f)) {
    out["type"] = "float";
    out["value"] = detail::FloatForJson(s.GetFloat(key));
  } else if (s.GetBool(key, false) == s.GetBool(key, true)) {
    out["type"] = "bool";
    out["value"] = s.GetBool(key);
  } else {
    out["type"] = "string";
    out["value"] = s.GetString(key);
  }
  return out;
}

}  // namespace

void CommandsPersistence(Automation& a) {
  a.Add("savestring", "savestring", [](GameHost& h, const CommandArgs&) {
    return Json{{"value", Persist(h).GetSaveString()}};
  });
  a.Add("loadstring", "loadstring TEXT", [](GameHost& h, const CommandArgs& x) {
    std::string text = x.rest;  // as typed: the gold's text holds a space
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    Persist(h).LoadFromString(text);
    return Json{{"errorOccur", h.game().ctx().Get<PersistenceStatics>().errorOccur}};
  });
  a.Add("save", "save", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "save");
    Persist(h).SaveData();
    return Json::object();
  });
  a.Add("background", "background", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "background");
    h.game().Pause(true);
    return Json::object();
  });
  a.Add("foreground", "foreground", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "foreground");
    // The time away as the catch-up will see it, measured before coming back.
    const float away = Persist(h).CalculateDifferenceTime();
    h.game().Pause(false);
    return Json{{"away", away}};
  });
  a.Add("clock", "clock [+SECONDS | wall ±SECONDS]", ClockCmd);
  a.Add("pause", "pause", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "pause");
    Persist(h).TimeScaleStopController();
    return PauseState(h);
  });
  a.Add("unpause", "unpause", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "unpause");
    Persist(h).TimeScaleRestoreController();
    return PauseState(h);
  });
  a.Add("prefs", "prefs KEY", PrefsCmd);
  CommandsSaveKeeping(a);
}

}  // namespace df
