// bonus_chest.cpp — the bat that now and then carries a treasure chest across
// the battle strip, and the tap that opens its reward panel.
//
// A flight: out to the left for ten seconds, a second's hover, ten seconds
// back to the right, then fifteen seconds before the next check. All on game
// time, so the chest stops with a paused game and hurries at double speed.
// A tap hides the chest at once; the routine flies the hidden chest to the
// end of its legs, so the next check still comes a full flight later.
#include <cmath>

#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/ui/ui.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

namespace {
constexpr float kCheckInterval = 15.f;  // seconds between checks
constexpr float kLegTime = 10.f;        // seconds of each leg
constexpr float kHoverTime = 1.f;       // seconds between the legs

// Faces the bat along its flight: its picture looks left; mirrored, it looks right.
void FaceBat(Image* bat, bool right) {
  if (!bat) return;
  Vec2& s = bat->gameObject().transform.localScale;
  s.x = right ? -std::abs(s.x) : std::abs(s.x);
}
}  // namespace

void GameManager::SetUpAdChest() {
  if (!adChest) return;
  initAdChestPos = adChest->position();
  adChest->SetActive(false);
  // The tap lands on the chest's button, wherever it sits under the flying object.
  Button* button = adChest->GetComponent<Button>();
  for (auto& child : adChest->children())
    if (!button) button = child->GetComponent<Button>();
  if (button) button->onClick.push_back([this] { ClickAdChest(); });
}

Routine GameManager::SpawnAdChest() {
  co_await WaitSeconds{kCheckInterval};
  for (;;) {
    const DataManager* dm = DataManager::Instance(ctx());
    const bool tutorialDone = dm && dm->tutorialOrder > 10;
    // The draw happens only when the first two tests pass; exactly 1 never flies.
    if (adChestSpawned || !tutorialDone || !(ctx().random.Value() < adChestSpawnPossibility) || !adChest) {
      co_await WaitSeconds{kCheckInterval};
      continue;
    }
    adChest->SetPosition(initAdChestPos);
    adChestSpawned = true;
    adChest->SetActive(true);
    moveVal = kLegTime;
    FaceBat(batImage, false);
    while (moveVal > 0) {
      const float dt = ctx().time.deltaTime;
      adChest->SetPosition(adChest->position() + Vec2{-adChestSpeed * dt, 0.f});
      moveVal -= dt;
      co_await NextFrame{};
    }
    co_await WaitSeconds{kHoverTime};
    moveVal = kLegTime;
    FaceBat(batImage, true);
    while (moveVal > 0) {
      const float dt = ctx().time.deltaTime;
      adChest->SetPosition(adChest->position() + Vec2{adChestSpeed * dt, 0.f});
      moveVal -= dt;
      co_await NextFrame{};
    }
    adChestSpawned = false;
    adChest->SetActive(false);
    co_await WaitSeconds{kCheckInterval};
  }
}

void GameManager::ClickAdChest() {
  if (playerDead) return;
  // Only a chest in flight can be tapped; a stale second tap in the same frame opens nothing.
  if (!adChest || !adChest->activeSelf()) return;
  if (optionManager) optionManager->ShowAdChestPanel();
  if (SoundManager* sound = SoundManager::Instance(ctx())) sound->ClickSound();
  adChestSpawned = false;
  adChest->SetActive(false);
}

}  // namespace df
