// subsystem.cpp — how the services folder joins the game: its registrations,
// its content and its automation commands (signin, signout, cloud, rank).
#include "automation/automation.h"
#include "engine/context.h"
#include "engine/platform/clipboard.h"
#include "engine/ui/ui.h"
#include "game/subsystems.h"
#include "services/ads_manager.h"
#include "services/gpgs_manager.h"
#include "ui/option_manager.h"

namespace df {

// Registers the service components and adds the automation commands that drive sign-in, cloud
// saves, the clipboard and the leaderboard. Where a button exists the commands press it as a
// player would, then run frames through Settle and only afterwards turn the screens' state into
// JSON. That order matters because the client's answers come on later frames, so state read
// straight after a press would be stale. Parts the scene lacks are mostly reported as a
// CommandError.
void ExposeServices(Registry& r) {
  AdsManager::Expose(r);
  GPGSManager::Expose(r);
  CloudSelectScreen::Expose(r);
  LeaderboardScreen::Expose(r);
  OptionManager::ExposeCloudPanel(r);
}

void LoadServices(Context& /*ctx*/) {}

namespace {

// Some commands call this and drop the result, just to fail early in a scene without the manager.
GPGSManager& Manager(GameHost& h) {
  GPGSManager* g = GPGSManager::Instance(h.game().ctx());
  if (!g) throw CommandError("the scene has no GPGSManager");
  return *g;
}

// Runs frames until the client has answered everything (its answers come a
// frame later, and may ask for more), at most a second's worth.
void Settle(GameHost& h) {
  GameServices& client = GPGSManager::Client(h.game().ctx());
  for (int i = 0; i < 60 && !h.quit; ++i) {
    // The frame comes before the test, so at least one runs even when nothing is queued yet. If
    // answers are still pending after 60 frames, it returns without an error.
    RunFrames(h.game(), 1);
    if (client.PendingCompletions() == 0) break;
  }
}

template <class T>
T* ScreenOf(GameHost& h, const char* name) {
  GameObject* o = h.game().scene().FindAny(name);
  // Null covers both a missing object and one without the component; the callers choose the error.
  return o ? o->GetComponent<T>() : nullptr;
}

Json SignInState(GameHost& h) {
  GameServices& client = GPGSManager::Client(h.game().ctx());
  return Json{{"signedIn", client.IsAuthenticated()}, {"player", client.PlayerName()}};
}

Json InstructionOf(GameHost& h) {
  GameObject* o = h.game().scene().Find("OptionManager");
  OptionManager* om = o ? o->GetComponent<OptionManager>() : nullptr;
  // Gives JSON null and no error, since the instruction is only an extra in the cloud command's
  // answer.
  if (!om || !om->instructionText || !om->instruction) return nullptr;
  return Json{{"text", om->instructionText->text}, {"shown", om->instruction->activeInHierarchy()}};
}

Json SelectionOf(GameHost& h) {
  CloudSelectScreen* s = ScreenOf<CloudSelectScreen>(h, "SavedGameSelectPanel");
  if (!s) throw CommandError("the scene has no saved-game selection screen");
  Json rows = Json::array();
  // Keeps the order of Entries(), so a row's position here, counted from 0, is the N that "cloud
  // select N" takes.
  for (const auto& e : s->Entries())
    rows.push_back({{"name", e.name}, {"description", e.description}, {"playedSeconds", e.playedSeconds}});
  return Json{{"shown", s->IsShown()}, {"entries", rows}};
}

// Presses a button of the cloud panel, opening the panel first as the option panel's entry would.
Json PressInCloudPanel(GameHost& h, const char* button) {
  GameObject* panel = h.game().scene().FindAny("CloudSavePanel");
  if (!panel) throw CommandError("the scene has no cloud panel");
  // An open panel is left as it is, so the entry handler does not run a second time.
  if (!panel->activeInHierarchy()) {
    GameObject* o = h.game().scene().Find("OptionManager");
    if (OptionManager* om = o ? o->GetComponent<OptionManager>() : nullptr) om->ClickCloudSaveButton();
  }
  Json out = PressButton(h, button);
  // The press only starts the request; the frames run here let its completions arrive before the
  // caller reads any state.
  Settle(h);
  return out;
}

}  // namespace

void CommandsServices(Automation& a) {
  a.Add("signin", "signin", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "signin");
    Manager(h).LoginGPGS();
    Settle(h);
    return SignInState(h);
  });
  a.Add("signout", "signout", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "signout");
    Manager(h);
    // Signing out queues no completion, so the state can be read without Settle.
    GPGSManager::Client(h.game().ctx()).SignOut();
    return SignInState(h);
  });
  a.Add("cloud", "cloud save|load|list|select N|cancel|copy|paste", [](GameHost& h, const CommandArgs& x) {
    // Admits the widest form; each branch below narrows the count for its own word.
    x.Expect(1, 2, "cloud save|load|list|select N|cancel|copy|paste");
    Manager(h);
    const std::string& what = x[0];
    Json out = Json::object();
    if (what == "copy" || what == "paste") {
      x.Expect(1, 1, "cloud " + what);
      out = PressInCloudPanel(h, what == "copy" ? "CloudCopyButton" : "CloudPasteButton");
    } else if (what == "save" || what == "load") {
      x.Expect(1, 1, "cloud " + what);
      out = PressInCloudPanel(h, what == "save" ? "CloudSaveDataButton" : "CloudLoadDataButton");
      // PressInCloudPanel has already settled, so the fetched list has had its frames to reach the
      // selection screen.
      if (what == "load") out["selection"] = SelectionOf(h);
    } else if (what == "list") {
      x.Expect(1, 1, "cloud list");
      out = SelectionOf(h);
    } else if (what == "select" || what == "cancel") {
      CloudSelectScreen* s = ScreenOf<CloudSelectScreen>(h, "SavedGameSelectPanel");
      // Both words act on a screen that an earlier command, such as "cloud load", has left open.
      if (!s || !s->IsShown()) throw CommandError("the saved-game selection screen is not shown");
      if (what == "select") {
        x.Expect(2, 2, "cloud select N");
        const int n = x.Int(1);
        // The sign is tested first because the cast would turn -1 into a huge index. With three
        // saved games N runs from 0 to 2.
        if (n < 0 || size_t(n) >= s->Entries().size())
          throw CommandError("no saved game " + x[1] + " on the selection screen");
        // The saved games and the row buttons are separate lists, so an entry may exist with no
        // button to press.
        if (size_t(n) >= s->entryButtons.size() || !s->entryButtons[size_t(n)])
          throw CommandError("the selection screen has no row " + x[1]);
        out = PressButton(h, s->entryButtons[size_t(n)]->gameObject().name);
      } else {
        x.Expect(1, 1, "cloud cancel");
        if (!s->cancelButton) throw CommandError("the selection screen has no cancel button");
        out = PressButton(h, s->cancelButton->gameObject().name);
      }
      Settle(h);
    } else {
      throw CommandError("usage: cloud save|load|list|select N|cancel|copy|paste");
    }
    // Merged after any settling, so the sign-in state includes a login that the press itself set
    // off.
    out.update(SignInState(h));
    out["instruction"] = InstructionOf(h);
    out["quitting"] = h.quit;
    return out;
  });
  a.Add("clipboard", "clipboard [TEXT]", [](GameHost& h, const CommandArgs& x) {
    Clipboard& c = h.game().ctx().clipboard();
    if (!x.rest.empty()) {
      std::string text = x.rest;
      // The length test keeps a lone quote from counting as both ends. "a b" in quotes is stored
      // as a b, and quotes inside the text stay.
      if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
      if (!c.SetText(text)) throw CommandError("the clipboard refused the text");
    }
    // Read back even after setting, so the answer shows what the clipboard really holds; null
    // means it gave no text.
    const auto t = c.GetText();
    return Json{{"text", t ? Json(*t) : Json(nullptr)}};
  });
  a.Add("rank", "rank", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "rank");
    Manager(h);
    // The option panel's rank entry when it is on screen, else its handler.
    Json out = Json::object();
    if (GameObject* b = h.game().scene().FindAny("RankButton"); b && b->activeInHierarchy()) {
      out = PressButton(h, "RankButton");
    } else {
      GameObject* o = h.game().scene().Find("OptionManager");
      OptionManager* om = o ? o->GetComponent<OptionManager>() : nullptr;
      if (!om) throw CommandError("the scene has no OptionManager");
      // Calls the handler directly, so the command works while the option panel is closed.
      om->ClickRankButton();
      out["pressed"] = true;
    }
    // Rows and rank are read only after this, once the posted score and the loaded board have had
    // frames to come back.
    Settle(h);
    LeaderboardScreen* s = ScreenOf<LeaderboardScreen>(h, "LeaderboardPanel");
    if (!s) throw CommandError("the scene has no leaderboard screen");
    Json rows = Json::array();
    for (const auto& r : s->Rows()) rows.push_back({{"rank", r.rank}, {"player", r.player}, {"score", r.score}});
    out.update(SignInState(h));
    out["shown"] = s->IsShown();
    out["playerRank"] = s->PlayerRank();
    out["rows"] = rows;
    return out;
  });
}

}  // namespace df
