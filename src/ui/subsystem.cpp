// subsystem.cpp — how the ui folder joins the game: its registrations, its
// content (the sound descriptions) and its automation commands (sounds,
// instruction, panel, speed).
#include "engine/context.h"
#include "engine/media/synth.h"
#include "engine/ui/ui.h"
#include "automation/automation.h"
#include "game/subsystems.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"
#include "ui/ui_statics.h"
#include "core/data_manager.h"

namespace df {

void ExposeUi(Registry& r) {
  SoundManager::Expose(r);
  OptionManager::Expose(r);
}

void LoadUi(Context& ctx) { ctx.Get<SoundLibrary>().LoadDirectory(ctx.assetsDir + "/sound", "sound/"); }

namespace {

void CollectTexts(const GameObject& o, Json& out) {
  for (const auto& child : o.children()) {
    if (const Text* t = child->GetComponent<Text>())
      out.push_back(Json{{"name", child->name}, {"text", t->text}, {"shown", child->activeInHierarchy()}});
    CollectTexts(*child, out);
  }
}

}  // namespace

void CommandsUi(Automation& a) {
  a.Add("sounds", "sounds", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "sounds");
    return Json{{"sounds", SoundManager::TakeCalled(h.game().ctx())}};
  });
  a.Add("instruction", "instruction", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "instruction");
    GameObject* o = h.game().scene().FindAny("OptionManager");
    OptionManager* om = o ? o->GetComponent<OptionManager>() : nullptr;
    if (!om || !om->instruction || !om->instructionText) throw CommandError("the scene has no instruction line");
    return Json{{"text", om->instructionText->text}, {"shown", om->instruction->activeInHierarchy()}};
  });
  a.Add("panel", "panel NAME", [](GameHost& h, const CommandArgs& x) {
    x.Expect(1, 1, "panel NAME");
    GameObject* o = h.game().scene().FindAny(x[0]);
    if (!o) throw CommandError("no scene object named " + x[0]);
    Json texts = Json::array();
    if (const Text* t = o->GetComponent<Text>())
      texts.push_back(Json{{"name", o->name}, {"text", t->text}, {"shown", o->activeInHierarchy()}});
    CollectTexts(*o, texts);
    return Json{{"shown", o->activeInHierarchy()}, {"texts", texts}};
  });
  a.Add("speed", "speed", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "speed");
    Json out = PressButton(h, "DoubleSpeedButton");
    Context& ctx = h.game().ctx();
    GameObject* o = h.game().scene().FindAny("OptionManager");
    OptionManager* om = o ? o->GetComponent<OptionManager>() : nullptr;
    out["doubleSpeed"] = ctx.Get<UiStatics>().doubleSpeed;
    out["timeScale"] = ctx.time.timeScale;
    if (om && om->doubleSpeedIcon) out["icon"] = om->doubleSpeedIcon->sprite;
    if (const DataManager* dm = DataManager::Instance(ctx)) out["currentDoubleTimer"] = dm->currentDoubleTimer;
    return out;
  });
}

}  // namespace df
