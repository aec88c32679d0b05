// pause_and_language.cpp — the shared pause counter and the text language.
//
// The language is chosen once per process: --lang when given (tests), else
// the first of LC_ALL, LC_MESSAGES and LANG that is set; a locale whose
// language code is "ko" is Korean.
#include <cstdlib>
#include <string>

#include "engine/context.h"
#include "persistence/locale_language.h"
#include "persistence/save_and_load.h"
#include "ui/ui_statics.h"

namespace df {

bool LocaleIsKorean(std::string_view locale) {
  const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
  return code.size() == 2 && (code[0] == 'k' || code[0] == 'K') && (code[1] == 'o' || code[1] == 'O');
}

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
  s.languageNum = LocaleIsKorean(lang) ? 1 : 0;
}

}  // namespace df
