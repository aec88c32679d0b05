// subsystem.cpp — how the ui folder joins the game: its registrations, its
// content (the sound descriptions) and its automation commands (sounds,
// instruction, panel, speed, book, key).
#include "content/core_content.h"
#include "engine/content_error.h"
#include "engine/context.h"
#include "engine/media/synth.h"
#include "engine/ui/events.h"
#include "engine/ui/ui.h"
#include "automation/automation.h"
#include "game/subsystems.h"
#include "shop/shop_manager.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"
#include "ui/ui_statics.h"
#include "core/data_manager.h"

namespace df {

void ExposeUi(Registry& r) {
  SoundManager::Expose(r);
  OptionManager::Expose(r);
}

// Expects the core content to be loaded already: with an empty weapon catalog the loop below would
// have nothing to check and would let everything pass.
void LoadUi(Context& ctx) {
  // Refers to the same library object that the next line fills, so the lookups below see the
  // loaded sounds.
  const SoundLibrary& sounds = ctx.Get<SoundLibrary>();
  ctx.Get<SoundLibrary>().LoadDirectory(ctx.assetsDir + "/sound", "sound/");
  // A weapon's attack sound is "weapon<N>" (SoundManager's clips by number):
  // a number with no sound would make every blow of that weapon silent.
  const auto& weapons = ctx.Get<CoreContent>().catalog[0];
  // Stops at the first weapon without a sound. If weapons[3] has sfxNumber 25 and there is no
  // weapon25, the error names weapons[3].sfxNumber and the file expected.
  for (size_t i = 0; i < weapons.size(); ++i)
    if (!sounds.Find("weapon" + std::to_string(weapons[i].sfxNumber)))
      throw ContentError("content/items.json", "weapons[" + std::to_string(i) + "].sfxNumber",
                         "no sound sound/weapon" + std::to_string(weapons[i].sfxNumber) + ".json");
}

namespace {

// Walks the tree depth first, each child before its own children. The object passed in is not
// reported itself, and hidden texts are listed too, with shown set to false.
void CollectTexts(const GameObject& o, Json& out) {
  for (const auto& child : o.children()) {
    if (const Text* t = child->GetComponent<Text>())
      out.push_back(Json{{"name", child->name}, {"text", t->text}, {"shown", child->activeInHierarchy()}});
    CollectTexts(*child, out);
  }
}

// Turns a missing object or component into a command error, so callers can use the reference
// without testing it.
OptionManager& OptionManagerOf(GameHost& h) {
  GameObject* o = h.game().scene().FindAny("OptionManager");
  OptionManager* om = o ? o->GetComponent<OptionManager>() : nullptr;
  if (!om) throw CommandError("the scene has no option manager");
  return *om;
}

// A panel that is active itself but sits under an inactive parent counts as not shown, as does a
// null one.
bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

// Which of the shell's panels are up, and the time scale they leave.
Json ShellState(GameHost& h) {
  OptionManager& om = OptionManagerOf(h);
  // A missing shop manager makes the item panel read as not shown instead of failing the command.
  const GameObject* info = om.shopManager ? om.shopManager->itemInfoPanel : nullptr;
  return Json{{"optionPanel", Shown(om.optionPanel)},     {"bookPanel", Shown(om.bookPanel)},
              {"achievementPanel", Shown(om.achievementPanel)}, {"reviewPanel", Shown(om.reviewPanel)},
              {"itemInfoPanel", Shown(info)},             {"timeScale", h.game().ctx().time.timeScale}};
}

}  // namespace

// Each command checks its argument count first, then acts, then reads the state back, so the
// answer describes the result and not the request. Misuse and missing scene objects are reported
// as CommandError.
void CommandsUi(Automation& a) {
  a.Add("key", "key esc|ctrl+s", [](GameHost& h, const CommandArgs& x) {
    x.Expect(1, 1, "key esc|ctrl+s");
    if (x[0] != "esc" && x[0] != "ctrl+s") throw CommandError("usage: key esc|ctrl+s (the keys the game reads)");
    h.game().scene().events().KeyDown(x[0] == "esc" ? EventSystem::Key::Back : EventSystem::Key::Save);
    // Gives the game one frame to act on the key before the panels are read.
    RunFrames(h.game(), 1);
    return ShellState(h);
  });
  a.Add("book", "book [CATEGORY]", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 1, "book [CATEGORY]");
    OptionManager& om = OptionManagerOf(h);
    // Without an argument the book is only read and its category stays as it is.
    if (x.size() == 1) {
      const int c = x.Int(0);
      if (c < 0 || c > 2) throw CommandError("CATEGORY is 0 (weapons), 1 (shields) or 2 (potions)");
      om.ChangeBookCategory(c);  // as its tab would
    }
    Json cells = Json::array();
    for (size_t i = 0; i < om.bookIconImages.size(); ++i) {
      const Image* img = om.bookIconImages[i];
      // The button list may be shorter than the image list; a cell without a button is reported as
      // not interactable.
      const Button* b = i < om.bookIconButtons.size() ? om.bookIconButtons[i] : nullptr;
      // A cell counts as shown when its sprite differs from the default picture.
      const bool shown = img && img->sprite != om.defaultBookItemImage;
      // Any tint other than opaque white counts as grey, independently of shown, so a cell can be
      // both.
      const bool grey = img && !(img->color == Color{1, 1, 1, 1});
      cells.push_back(Json{{"level", i}, {"sprite", img ? img->sprite : ""}, {"shown", shown}, {"grey", grey},
                           {"interactable", b && b->interactable}});
    }
    return Json{{"open", Shown(om.bookPanel)}, {"category", om.bookCategoryNumber}, {"cells", cells}};
  });
  a.Add("battery-saver", "battery-saver [on|off]", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 1, "battery-saver [on|off]");
    OptionManager& om = OptionManagerOf(h);
    // As with the book, leaving out the argument only queries the current setting.
    if (x.size() == 1) {
      if (x[0] != "on" && x[0] != "off") throw CommandError("usage: battery-saver [on|off]");
      om.SetBatterySaver(x[0] == "on");
    }
    return Json{{"batterySaver", om.batterySaver},
                {"targetFrameRate", h.game().ctx().time.targetFrameRate},
                {"label", om.batterySaverText ? om.batterySaverText->text : ""},
                {"checked", Shown(om.batterySaverCheck)}};
  });
  a.Add("sounds", "sounds", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "sounds");
    // Reading empties the record, so a second call lists only what was called in between.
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
    // CollectTexts starts at the children, so the named object's own text has to be added here,
    // ahead of theirs.
    if (const Text* t = o->GetComponent<Text>())
      texts.push_back(Json{{"name", o->name}, {"text", t->text}, {"shown", o->activeInHierarchy()}});
    CollectTexts(*o, texts);
    return Json{{"shown", o->activeInHierarchy()}, {"texts", texts}};
  });
  a.Add("speed", "speed", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "speed");
    // The press comes first, so the values added to its result below are those after the switch.
    Json out = PressButton(h, "DoubleSpeedButton");
    Context& ctx = h.game().ctx();
    GameObject* o = h.game().scene().FindAny("OptionManager");
    OptionManager* om = o ? o->GetComponent<OptionManager>() : nullptr;
    out["doubleSpeed"] = ctx.Get<UiStatics>().doubleSpeed;
    out["timeScale"] = ctx.time.timeScale;
    // The icon and the timer are left out of the answer when their source is missing, so a reader
    // must not count on these keys.
    if (om && om->doubleSpeedIcon) out["icon"] = om->doubleSpeedIcon->sprite;
    if (const DataManager* dm = DataManager::Instance(ctx)) out["currentDoubleTimer"] = dm->currentDoubleTimer;
    return out;
  });
}

}  // namespace df
