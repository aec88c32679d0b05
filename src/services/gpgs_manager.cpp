// gpgs_manager.cpp — sign-in, the cloud copy and the leaderboard post.
//
// Two things differ from a plain pass-through of the client, both so that the
// player is never told something untrue and never loses the local game:
// the "saved" message waits for the commit's outcome (a failed write says
// so), and a cloud text that does not read back as a whole record is not
// applied at all — the state in memory stays, nothing is saved, the game
// says so and goes on. The copy's played time is the play clock's total, so
// the conflict rule (the longest played copy wins) prefers the copy with more
// play in it, whatever the time of day it was saved at.
#include "services/gpgs_manager.h"

#include <cstdio>

#include "content/core_content.h"
#include "core/data_manager.h"
#include "engine/automation/registry.h"
#include "engine/context.h"
#include "engine/store/clock.h"
#include "persistence/save_and_load.h"
#include "persistence/save_string.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

namespace {

const Settings& SettingsOf(Context& ctx) { return ctx.Get<CoreContent>().settings; }

// "Saved Game at " and the local date and time in the usual short form, 12/24/2026 8:05:09 AM.
std::string SavedGameDescription(Context& ctx) {
  LocalDateTime t = ctx.clock() ? ctx.clock()->LocalNow() : LocalDateTime{};
  const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", t.month, t.day, t.year, h12, t.minute,
                t.second, t.hour < 12 ? "AM" : "PM");
  return std::string("Saved Game at ") + buf;
}

// Whether the whole text reads back as a record, tried on a scratch record so
// that a bad text changes nothing.
bool SaveStringApplies(const std::string& text, std::string* why) {
  DataManager scratch;
  const SaveStringRead r = ReadSaveString(text, scratch);
  if (!r.ok) *why = r.message.empty() ? "the cloud copy is empty" : r.message;
  return r.ok;
}

CloudSelectScreen* SelectScreen(Scene& scene) {
  GameObject* o = scene.FindAny("SavedGameSelectPanel");
  return o ? o->GetComponent<CloudSelectScreen>() : nullptr;
}

LeaderboardScreen* RankScreen(Scene& scene) {
  GameObject* o = scene.FindAny("LeaderboardPanel");
  return o ? o->GetComponent<LeaderboardScreen>() : nullptr;
}

}  // namespace

GPGSManager* GPGSManager::Instance(Context& ctx) { return ctx.Get<ServicesStatics>().instance; }

GameServices& GPGSManager::Client(Context& ctx) {
  ServicesStatics& s = ctx.Get<ServicesStatics>();
  if (!s.client) {
    const std::string cloud = !ctx.cloudDir.empty() ? ctx.cloudDir : ctx.dataDir + "/cloud";
    s.client = MakeLocalGameServices(cloud, ctx.dataDir, ctx.clock());
  }
  return *s.client;
}

void GPGSManager::Awake() {
  ServicesStatics& s = ctx().Get<ServicesStatics>();
  if (!s.instance) {
    scene().DontDestroyOnLoad(&gameObject());
    s.instance = this;
  } else if (s.instance != this) {
    duplicate_ = true;
    scene().Destroy(&gameObject());
  }
}

void GPGSManager::Update() {
  if (duplicate_) return;
  if (ServicesStatics& s = ctx().Get<ServicesStatics>(); s.client) s.client->Poll();
}

void GPGSManager::Tell(const char* korean, const char* other) {
  GameObject* o = scene().Find("OptionManager");
  OptionManager* om = o ? o->GetComponent<OptionManager>() : nullptr;
  if (om) om->ShowInstruction(SaveAndLoad::LanguageNum(ctx()) == 1 ? korean : other, true);
}

void GPGSManager::LoginGPGS() {
  Client(ctx()).Authenticate([this](bool ok) {
    if (!ok) ctx().Log("game services: sign-in failed");
  });
}

bool GPGSManager::SignedInOrLogin() {
  if (Client(ctx()).IsAuthenticated()) return true;
  LoginGPGS();
  return false;
}

void GPGSManager::SaveCloud() {
  if (!SignedInOrLogin()) return;
  isSaving = true;
  Client(ctx()).OpenWithAutomaticConflictResolution(
      SettingsOf(ctx()).savedGameName,
      [this](ServiceStatus st, SavedGameInfo g) { SavedGameOpened(st, g); });
}

void GPGSManager::LoadCloud() {
  if (!SignedInOrLogin()) return;
  isSaving = false;
  Client(ctx()).OpenWithAutomaticConflictResolution(
      SettingsOf(ctx()).savedGameName,
      [this](ServiceStatus st, SavedGameInfo g) { SavedGameOpened(st, g); });
}

void GPGSManager::SavedGameOpened(ServiceStatus status, const SavedGameInfo& game) {
  if (status != ServiceStatus::Success) {
    ctx().Log(std::string("Error (") + ToString(status) + ")");
    if (isSaving) Tell("클라우드에 저장하지 못했습니다", "Save failed");
    else Tell("클라우드 데이터를 불러오지 못했습니다", "Load failed");
    return;
  }
  GameServices& client = Client(ctx());
  if (isSaving) {
    SaveAndLoad* sl = SaveAndLoad::Instance(ctx());
    DataManager* dm = DataManager::Instance(ctx());
    if (!sl || !dm) return;
    SavedGameUpdate update;
    update.description = SavedGameDescription(ctx());
    update.playedSeconds = dm->sumOfPlayTime;
    client.CommitUpdate(game, update, sl->GetSaveString(),
                        [this](ServiceStatus st, SavedGameInfo g) { SavedGameWritten(st, g); });
  } else {
    client.ReadBinaryData(game, [this](ServiceStatus st, std::string data) { SavedGameLoaded(st, data); });
  }
}

void GPGSManager::SavedGameWritten(ServiceStatus status, const SavedGameInfo&) {
  if (status != ServiceStatus::Success) {
    ctx().Log(std::string("Error Writing game (") + ToString(status) + ")");
    Tell("클라우드에 저장하지 못했습니다", "Save failed");
    return;
  }
  Tell("성공적으로 저장했습니다", "Saved successfully");
}

void GPGSManager::SavedGameLoaded(ServiceStatus status, const std::string& data) {
  if (status != ServiceStatus::Success) {
    ctx().Log(std::string("Error reading game (") + ToString(status) + ")");
    Tell("클라우드 데이터를 불러오지 못했습니다", "Load failed");
    return;
  }
  std::string why;
  if (!SaveStringApplies(data, &why)) {
    ctx().Log("cloud copy not applied: " + why);
    Tell("클라우드 데이터가 손상되어 불러오지 않았습니다", "The cloud data is damaged; nothing was loaded");
    return;
  }
  SaveAndLoad* sl = SaveAndLoad::Instance(ctx());
  if (!sl) return;
  sl->LoadFromString(data);
  if (ctx().time.timeScale == 0.f) ctx().time.timeScale = 1.f;  // so the wait below runs
  Tell("데이터를 성공적으로 불러왔습니다\n앱이 자동으로 종료됩니다",
       "successfully loaded the data.\nApp will automatically shutdown");
  StartCoroutine(ExitAfter(1.f));
}

Routine GPGSManager::ExitAfter(float seconds) {
  co_await WaitSeconds{seconds};
  ExitGameByCloudLoad();
}

void GPGSManager::ExitGameByCloudLoad() {
  if (SaveAndLoad* sl = SaveAndLoad::Instance(ctx())) sl->ExitGame();
}

void GPGSManager::ShowSelectUI() {
  if (!SignedInOrLogin()) return;
  CloudSelectScreen* screen = SelectScreen(scene());
  if (!screen) {
    ctx().Log("game services: the scene has no selection screen");
    return;
  }
  screen->Show("Select saved game", 5, true,
               [this](ServiceStatus st, const SavedGameInfo& g) { OnSavedGameSelected(st, g); });
}

void GPGSManager::OnSavedGameSelected(ServiceStatus status, const SavedGameInfo&) {
  // Whichever entry was picked, the load reads the one saved game of the game's name.
  if (status == ServiceStatus::Success) LoadCloud();
}

void GPGSManager::PostRankScoreToLeaderBoard() {
  if (!SignedInOrLogin()) return;
  DataManager* dm = DataManager::Instance(ctx());
  if (!dm) return;
  const std::string board = SettingsOf(ctx()).leaderboardId;
  const int64_t score = int64_t(dm->farthestStage) + 1;
  Client(ctx()).ReportScore(score, board, [this, board](ServiceStatus st) {
    if (st != ServiceStatus::Success) return;
    if (LeaderboardScreen* screen = RankScreen(scene())) screen->Show(board);
  });
}

void GPGSManager::Expose(Registry& r) {
  r.Component<GPGSManager>("GPGSManager")
      .Field("isSaving", &GPGSManager::isSaving)
      .Op("LoginGPGS", &GPGSManager::LoginGPGS)
      .Op("SaveCloud", &GPGSManager::SaveCloud)
      .Op("LoadCloud", &GPGSManager::LoadCloud)
      .Op("ShowSelectUI", &GPGSManager::ShowSelectUI)
      .Op("ExitGameByCloudLoad", &GPGSManager::ExitGameByCloudLoad)
      .Op("PostRankScoreToLeaderBoard", &GPGSManager::PostRankScoreToLeaderBoard);
}

}  // namespace df
