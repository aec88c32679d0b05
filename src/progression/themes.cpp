// themes.cpp — the battle controller's themes: the theme of a stage, the
// theme part of enemy strength, building a theme's landscape and its endless
// parallax scroll.
#include <algorithm>
#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/ui/events.h"
#include "engine/scene/prefabs.h"
#include "engine/scene/render_components.h"

namespace df {

void GameManager::SetTheme() {
  const DataManager* dm = DataManager::Instance(ctx());
  const int stage = dm ? std::max(0, dm->currentStage) : 0;  // a hand-set negative plays as 0
  currentThemeNumber = (stage / 10) % 5;
  CalculateStandardRewardGold();
}

float GameManager::IncreaseEnemyAbilityByTheme() const {
  const DataManager* dm = DataManager::Instance(const_cast<GameManager*>(this)->ctx());
  const int stage = dm ? std::max(0, dm->currentStage) : 0;  // a hand-set negative plays as 0
  // Both quotients in single precision, truncated: one step per theme, one more per 50-stage cycle.
  const int themes = static_cast<int>(static_cast<float>(stage) / 10.f);
  const int cycles = static_cast<int>(static_cast<float>(stage) / 50.f);
  return enemyStrengthIncreaseByThemeRatio * static_cast<float>(themes + cycles);
}

void GameManager::ChangeThemeBackground() {
  if (currentBackgroundSet) {
    scene().Destroy(currentBackgroundSet);
    currentBackgroundSet = nullptr;
  }
  const size_t t = static_cast<size_t>(currentThemeNumber);
  PrefabLibrary& lib = ctx().Get<PrefabLibrary>();
  if (t < backgroundSets.size() && lib.Has(backgroundSets[t])) {
    GameObject* copy = lib.Instantiate(scene(), backgroundSets[t], nullptr, Vec2{0.f, 0.f});
    copy->SetRotation(0.f);
    if (backgroundParent) copy->SetParent(backgroundParent, false);
    copy->transform.localPosition = {0.f, 0.f};
    currentBackgroundSet = copy;
  }
  if (Camera* cam = scene().events().mainCamera(); cam && t < backgroundDefaultColor.size())
    cam->backgroundColor = backgroundDefaultColor[t];
  ChangeBackgroundSet(currentBackgroundSet);
}

void GameManager::ChangeBackgroundSet(GameObject* mother) {
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i);
    foregrounds[static_cast<size_t>(i)] = FindDescendentTransform(mother, "foregroundSet" + n);
    middlegrounds[static_cast<size_t>(i)] = FindDescendentTransform(mother, "middlegroundSet" + n);
    backgrounds[static_cast<size_t>(i)] = FindDescendentTransform(mother, "backgroundSet" + n);
  }
}

void GameManager::MoveBackground() { StartCoroutine(BackgroundMoveCor()); }

namespace {
// Segments move in their own axes: layers are never rotated, so local x is
// world x. A plain function: inside the routine its locals would live in the
// routine's frame and be stored and reloaded every frame.
void Slide(const std::array<GameObject*, 2>& segments, float dx) {
  for (GameObject* g : segments)
    if (g) g->transform.localPosition.x += dx;
}
}  // namespace

Routine GameManager::BackgroundMoveCor() {
  for (;;) {
    const float dx = -moveSpeed * ctx().time.deltaTime;
    Slide(foregrounds, dx);
    Slide(middlegrounds, dx * 0.25f);
    Slide(backgrounds, dx * 0.1f);
    co_await NextFrame{};
  }
}

}  // namespace df
