// pause_and_language.cpp — the shared pause counter and the text language.
#include <cstdlib>
#include <string>

#include "engine/context.h"
#include "engine/registry.h"
#include "persistence/save_and_load.h"
#include "ui/ui_statics.h"

namespace df {

SaveAndLoad* SaveAndLoad::Instance(Context& ctx) { return ctx.Get<PersistenceStatics>().instance; }

int SaveAndLoad::LanguageNum(Context& ctx) {
  PersistenceStatics& s = ctx.Get<PersistenceStatics>();
  if (!s.languageChosen && s.instance) s.instance->SetLanguage();
  return s.languageNum;
}

void SaveAndLoad::TimeScaleStopController() {
  ++timeScaleZeroNumber;
  ctx().time.timeScale = 0.f;
}

void SaveAndLoad::TimeScaleRestoreController() {
  --timeScaleZeroNumber;
  if (timeScaleZeroNumber <= 0) {
    ctx().time.timeScale = ctx().Get<UiStatics>().doubleSpeed ? 2.f : 1.f;
  } else {
    ctx().time.timeScale = 0.f;
  }
}

void SaveAndLoad::ResetTimeScale() {
  timeScaleZeroNumber = 0;
  ctx().time.timeScale = 1.f;
}

void SaveAndLoad::SetLanguage() {
  PersistenceStatics& s = ctx().Get<PersistenceStatics>();
  if (s.languageChosen) return;
  s.languageChosen = true;
  // --lang wins (testing); otherwise the first of LC_ALL, LC_MESSAGES, LANG that is set.
  std::string lang = ctx().language;
  if (lang.empty()) {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* v = std::getenv(var);
      if (v && *v) {
        lang = v;
        break;
      }
    }
  }
  s.languageNum = lang.rfind("ko", 0) == 0 ? 1 : 0;
}

void SaveAndLoad::Awake() {
  PersistenceStatics& s = ctx().Get<PersistenceStatics>();
  if (s.instance != nullptr) {
    scene().Destroy(&gameObject());
    return;
  }
  s.instance = this;
  scene().DontDestroyOnLoad(&gameObject());
  SetLanguage();
}

void SaveAndLoad::Expose(Registry& r) {
  r.Component<SaveAndLoad>(kTypeName)
      .Field("save", &SaveAndLoad::save)
      .Field("load", &SaveAndLoad::load)
      .Field("isFirst", &SaveAndLoad::isFirst)
      .Field("timeScaleZeroNumber", &SaveAndLoad::timeScaleZeroNumber)
      .FieldFn("languageNum", [](SaveAndLoad& x) -> int& { return x.ctx().Get<PersistenceStatics>().languageNum; })
      .FieldFn("isNotFirst", [](SaveAndLoad& x) -> bool& { return x.ctx().Get<PersistenceStatics>().isNotFirst; })
      .Op("TimeScaleStopController", &SaveAndLoad::TimeScaleStopController)
      .Op("TimeScaleRestoreController", &SaveAndLoad::TimeScaleRestoreController)
      .Op("ResetTimeScale", &SaveAndLoad::ResetTimeScale)
      .Op("SetLanguage", &SaveAndLoad::SetLanguage);
}

}  // namespace df
