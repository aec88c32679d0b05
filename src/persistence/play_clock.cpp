// play_clock.cpp — the play-time counter, the time of leaving and the time
// away, going to the background and coming back, and the exit path.
//
// The time of leaving is the wall moment as a binary date-time ("sysString")
// beside a boot-clock reading; the time away is measured on the boot clock
// while the machine has not rebooted, so setting the device clock forward
// earns nothing (engine/store/clock.h).
#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "engine/store/clock.h"
#include "engine/context.h"
#include "engine/store/prefs_store.h"
#include "persistence/save_and_load.h"

namespace df {

namespace {
constexpr double kSaveAfterSeconds = 5.0;  // game time before leaving saves anything
}  // namespace

Routine SaveAndLoad::CalculatePlayTime() {
  for (;;) {
    // A suspended application does not play; a paused or doubled game does.
    if (!inBackground_)
      if (DataManager* d = DataManager::Instance(ctx())) d->sumOfPlayTime += 1;
    co_await WaitRealSeconds{1.f};
  }
}

void SaveAndLoad::SaveTimeData() {
  Clock* clock = ctx().clock();
  PrefsStore& store = Store(ctx());
  if (!clock || !store.writable()) return;
  // Its two keys commit together. Alone (the stamp at the start and on a
  // return) it is synced a moment later, off the frame: a power cut within
  // that moment leaves the stamp before it, which this session's few
  // milliseconds of play do not change.
  PrefsStore::Transaction txn(store, PrefsStore::Sync::Soon);
  if (!StoreTimeAway(store, clock->Stamp()) || !txn.Commit())
    ctx().Log("save failed: the time of leaving was not written");
}

float SaveAndLoad::CalculateDifferenceTime() {
  PrefsStore& store = Store(ctx());
  Clock* clock = ctx().clock();
  if (!clock || !store.HasKey(kSysStringKey)) return 0.f;
  currentDate = clock->LocalNow();
  // Unreadable text is no time away, as a missing key is.
  const std::optional<TimeAwayStamp> then = LoadTimeAway(store);
  difference = then ? clock->SecondsSince(*then) : 0.0;
  return static_cast<float>(difference);
}

void SaveAndLoad::StampAndSave(PrefsStore::Sync sync) {
  PrefsStore& store = Store(ctx());
  if (!store.writable()) return;
  PrefsStore::Transaction txn(store, sync);
  SaveTimeData();
  SaveData();
  if (!txn.Commit()) ctx().Log("save failed: " + store.lastError());
}

void SaveAndLoad::OnApplicationPause(bool paused) {
  if (Instance(ctx()) != this) return;
  const bool pastStart = ctx().time.time > kSaveAfterSeconds;
  if (paused) {
    inBackground_ = true;
    if (pastStart) {
      ctx().Log("Pause Save");
      StampAndSave(PrefsStore::Sync::Now);
    }
    return;
  }
  inBackground_ = false;
  if (!isFirst && pastStart) {
    if (GameObject* o = scene().Find("GameManager"))
      if (GameManager* gm = o->GetComponent<GameManager>()) gm->CalculateTimeDifferenceReward(false);
  }
  isFirst = false;
}

void SaveAndLoad::ExitGame() {
  PersistenceStatics& s = ctx().Get<PersistenceStatics>();
  if (s.exitRequested) return;
  // With a host to end the run, the store's close follows and syncs the save.
  StampAndSave(s.quitApplication ? PrefsStore::Sync::ByClose : PrefsStore::Sync::Now);
  exitSaved_ = true;
  s.exitRequested = true;
  if (s.quitApplication) s.quitApplication();
}

void SaveAndLoad::OnApplicationQuit() {
  // Closing the window, the quit command and a relaunch take the exit path too;
  // after ExitGame it has already written everything.
  if (Instance(ctx()) != this || exitSaved_) return;
  // The store is closed next (GameHost::Finish, or the Game's end), which
  // syncs the save with the close's own checkpoint.
  StampAndSave(PrefsStore::Sync::ByClose);
  exitSaved_ = true;
}

}  // namespace df
