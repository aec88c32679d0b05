// battery_saver.cpp — the option panel's battery-saver toggle.
//
// On, the window draws at most batterySaverFrameRate frames a second instead
// of normalFrameRate: the game's time follows the real clock either way, so
// only smoothness is traded for power. The choice is the player's device
// setting, not progress: it lives in the preference store under its own key,
// beside the save but never in the save string, and a store that cannot be
// written still lets the toggle work for this run.
#include "engine/context.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

namespace {
constexpr const char* kStoreKey = "batterySaver";
}  // namespace

void OptionManager::LoadBatterySaver() {
  PrefsStore& store = SaveAndLoad::Store(ctx());
  batterySaver = store.IsOpen() && store.GetBool(kStoreKey, false);
  ctx().time.targetFrameRate = batterySaver ? batterySaverFrameRate : normalFrameRate;
  ShowBatterySaver();
}

void OptionManager::SetBatterySaver(bool on) {
  batterySaver = on;
  ctx().time.targetFrameRate = on ? batterySaverFrameRate : normalFrameRate;
  PrefsStore& store = SaveAndLoad::Store(ctx());
  if (!store.writable() || !store.SetBool(kStoreKey, on)) ctx().Log("the battery saver choice could not be stored");
  ShowBatterySaver();
}

void OptionManager::ClickBatterySaver() {
  if (SoundManager* s = SoundManager::Instance(ctx())) s->ClickSound();
  SetBatterySaver(!batterySaver);
}

void OptionManager::ShowBatterySaver() {
  const bool korean = SaveAndLoad::LanguageNum(ctx()) == 1;
  if (batterySaverText) batterySaverText->text = korean ? "배터리 절약 (30fps)" : "省电模式 (30fps)";
  if (batterySaverCheck) batterySaverCheck->SetActive(batterySaver);
}

}  // namespace df
