// save_and_load.cpp — the component's life: the singleton test, the one load
// per process, the start of the play clock, and its registry entry.
#include "persistence/save_and_load.h"

#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/automation/registry.h"

namespace df {

SaveAndLoad* SaveAndLoad::Instance(Context& ctx) { return ctx.Get<PersistenceStatics>().instance; }

void SaveAndLoad::Awake() {
  PersistenceStatics& s = ctx().Get<PersistenceStatics>();
  if (s.instance != nullptr) {
    scene().Destroy(&gameObject());
    return;
  }
  s.instance = this;
  scene().DontDestroyOnLoad(&gameObject());
  // Before any other manager reads the record; a scene reload never loads again.
  if (!s.isNotFirst) {
    LoadData();
    SetLanguage();
    s.isNotFirst = true;
  }
}

void SaveAndLoad::Start() {
  if (Instance(ctx()) != this) return;
  StartCoroutine(CalculatePlayTime());
  TellStoreTrouble();
  // Phones report a return from the background as the game starts, and the
  // handler ignores that first one; a desktop window reports none, so it is
  // played here, or the player's first real return would be the ignored one.
  OnApplicationPause(false);
}

void SaveAndLoad::Expose(Registry& r) {
  r.Struct<LocalDateTime>("LocalDateTime")
      .Field("year", &LocalDateTime::year)
      .Field("month", &LocalDateTime::month)
      .Field("day", &LocalDateTime::day)
      .Field("hour", &LocalDateTime::hour)
      .Field("minute", &LocalDateTime::minute)
      .Field("second", &LocalDateTime::second)
      .Field("utcOffset", &LocalDateTime::utcOffset);
  r.Component<SaveAndLoad>(kTypeName)
      .Field("save", &SaveAndLoad::save)
      .Field("load", &SaveAndLoad::load)
      .Field("isFirst", &SaveAndLoad::isFirst)
      .Field("timeScaleZeroNumber", &SaveAndLoad::timeScaleZeroNumber)
      .Field("currentDate", &SaveAndLoad::currentDate)
      .Field("difference", &SaveAndLoad::difference)
      .FieldFn("languageNum", [](SaveAndLoad& x) -> int& { return x.ctx().Get<PersistenceStatics>().languageNum; })
      .FieldFn("isNotFirst", [](SaveAndLoad& x) -> bool& { return x.ctx().Get<PersistenceStatics>().isNotFirst; })
      .FieldFn("errorOccur", [](SaveAndLoad& x) -> bool& { return x.ctx().Get<PersistenceStatics>().errorOccur; })
      .Op("SaveData", &SaveAndLoad::SaveData)
      .Op("LoadData", &SaveAndLoad::LoadData)
      .Op("GetSaveString", &SaveAndLoad::GetSaveString)
      .OpFn("LoadFromString", [](SaveAndLoad& x, std::string text) { x.LoadFromString(text); })
      .Op("SaveDataByString", &SaveAndLoad::SaveDataByString)
      .Op("LoadDataByString", &SaveAndLoad::LoadDataByString)
      .Op("SaveTimeData", &SaveAndLoad::SaveTimeData)
      .Op("CalculateDifferenceTime", &SaveAndLoad::CalculateDifferenceTime)
      .Op("ExitGame", &SaveAndLoad::ExitGame)
      .OpFn("OnApplicationPause", [](SaveAndLoad& x, bool paused) { x.OnApplicationPause(paused); })
      .Op("TimeScaleStopController", &SaveAndLoad::TimeScaleStopController)
      .Op("TimeScaleRestoreController", &SaveAndLoad::TimeScaleRestoreController)
      .Op("ResetTimeScale", &SaveAndLoad::ResetTimeScale)
      .Op("SetLanguage", &SaveAndLoad::SetLanguage);
}

}  // namespace df
