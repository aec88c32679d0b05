// stage_map.cpp — the stage-map panel shown in the dark when play enters a
// new theme: the marker fades out of the last theme's place, into the new
// one's, and blinks.
#include <algorithm>

#include "battle/fade.h"
#include "battle/game_manager.h"
#include "engine/context.h"
#include "engine/ui/ui.h"

namespace df {

void GameManager::MoveNextThemeMap() { StartCoroutine(MoveNextThemeMapIcon()); }

Routine GameManager::MoveNextThemeMapIcon() {
  if (mapPanel) mapPanel->SetActive(true);
  const int prevTheme = std::max(currentThemeNumber - 1, 0);
  const int nextTheme = currentThemeNumber;
  auto place = [this](int theme) {
    const size_t t = static_cast<size_t>(theme);
    if (mapIcon && t < mapIconDest.size() && mapIconDest[t]) mapIcon->anchoredPosition = mapIconDest[t]->anchoredPosition;
  };
  GameObject* marker = mapIconImage ? &mapIconImage->gameObject() : nullptr;
  place(prevTheme);
  co_await FadeImages(ctx(), mapImage, mapIconImage, kClearWhite, kWhite, 2.f, FadeStart::Zero);
  co_await WaitSeconds{1.f};
  co_await FadeImages(ctx(), mapIconImage, nullptr, kWhite, kClearWhite, 5.f, FadeStart::Zero);
  place(nextTheme);
  co_await FadeImages(ctx(), mapIconImage, nullptr, kClearWhite, kWhite, 5.f, FadeStart::Zero);
  co_await WaitSeconds{1.f};
  if (marker) marker->SetActive(false);
  co_await WaitSeconds{0.25f};
  if (marker) marker->SetActive(true);
  co_await WaitSeconds{0.25f};
  if (marker) marker->SetActive(false);
  co_await WaitSeconds{0.25f};
  if (marker) marker->SetActive(true);
  co_await WaitSeconds{1.5f};
  co_await FadeImages(ctx(), mapImage, mapIconImage, kWhite, kClearWhite, 2.f, FadeStart::Zero);
  if (mapPanel) mapPanel->SetActive(false);
}

}  // namespace df
