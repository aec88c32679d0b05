// locale_language.h — which text set a locale name asks for.
#pragma once

#include <string_view>

namespace df {

// True when the locale's language code is Korean: "ko", "ko_KR",
// "ko_KR.UTF-8", "ko@…". Only the code before the territory, codeset or
// modifier counts, so Konkani ("kok_IN") is not Korean.
bool LocaleIsKorean(std::string_view locale);

}  // namespace df
