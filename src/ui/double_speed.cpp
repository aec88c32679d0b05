// double_speed.cpp — the speed switch (time scale 1 or 2) and the countdown
// of stored double-speed time.
//
// The switch is not stored: every run starts at normal speed. While a panel
// holds the shared pause the switch only changes what the last closing panel
// gives back, so pressing it never starts a paused game.
//
// Stored double-speed time counts down in real seconds, but only while the
// game runs; when it is used up the game is back at normal speed.
#include <cstdio>
#include <string>

#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"
#include "ui/ui_statics.h"

namespace df {

namespace {

bool Paused(Context& ctx) {
  const SaveAndLoad* sl = SaveAndLoad::Instance(ctx);
  return (sl && sl->timeScaleZeroNumber > 0) || ctx.time.timeScale == 0.f;
}

void ShowSpeedIcon(OptionManager& om, size_t i) {
  if (!om.doubleSpeedIcon || i >= om.doubleSpeedIconSprite.size()) return;
  om.doubleSpeedIcon->sprite = om.doubleSpeedIconSprite[i];
  om.doubleSpeedIcon->SetNativeSize();
}

// "m:ss" of the whole seconds, the hours left out as the counter always showed them.
std::string MinutesSeconds(float seconds) {
  const long whole = static_cast<long>(seconds) % 3600;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld", whole / 60, whole % 60);
  return buf;
}

}  // namespace

void OptionManager::ClickDoubleSpeed() {
  if (SoundManager* sound = SoundManager::Instance(ctx())) sound->ClickSound();
  bool& doubleSpeed = ctx().Get<UiStatics>().doubleSpeed;
  doubleSpeed = !doubleSpeed;
  if (!Paused(ctx())) ctx().time.timeScale = doubleSpeed ? 2.f : 1.f;
  ShowSpeedIcon(*this, doubleSpeed ? 1 : 0);
}

void OptionManager::StartDoubleTimerCoolTimeDecreaser() {
  const DataManager* dm = DataManager::Instance(ctx());
  if (dm && dm->currentDoubleTimer > 0) StartCoroutine(DoubleTimerCoolTimeDecreaser());
}

Routine OptionManager::DoubleTimerCoolTimeDecreaser() {
  if (doubleTimerCoolTimeText) doubleTimerCoolTimeText->gameObject().SetActive(true);
  for (;;) {
    DataManager* dm = DataManager::Instance(ctx());
    if (!dm || dm->currentDoubleTimer <= 0) break;
    if (ctx().time.timeScale != 0.f) {
      dm->currentDoubleTimer -= 1.f;
      if (doubleTimerCoolTimeText) doubleTimerCoolTimeText->text = MinutesSeconds(dm->currentDoubleTimer);
    }
    co_await WaitRealSeconds{1.f};
  }
  if (ctx().time.timeScale != 0.f) ctx().time.timeScale = 1.f;
  if (doubleTimerCoolTimeText) doubleTimerCoolTimeText->gameObject().SetActive(false);
  ctx().Get<UiStatics>().doubleSpeed = false;
  ShowSpeedIcon(*this, 0);
}

}  // namespace df
