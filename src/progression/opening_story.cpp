// opening_story.cpp — the story a new game opens on: the demon king's fall
// and the start of his return, one picture a tap with its caption typed on
// real time. Its last tap hands over to the tutorial's first step.
//
// The panel holds one step of the shared pause counter from the moment it
// opens until its exit, so nothing of the battle or the board moves behind it.
#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "engine/ui/ui.h"
#include "progression/story_panel.h"
#include "shop/shop_manager.h"

namespace df {

namespace {
bool Showing(const GameObject* panel) { return panel && panel->activeInHierarchy(); }
}  // namespace

void GameManager::SetUpOpeningStory() {
  if (!openingCartoonPanel) return;
  if (Button* b = openingCartoonPanel->GetComponent<Button>())
    b->onClick.push_back([this] { ClickOpeningCartoonNext(); });
}

void GameManager::OpeningCartoonOpen() {
  // A second call while it shows would take a second pause step that no tap gives back.
  if (!openingCartoonPanel || Showing(openingCartoonPanel)) return;
  story::HoldGame(ctx());
  openingCartoonPanel->SetActive(true);
  cartoonNumber = 0;
  story::ShowPicture(openingCartoonImage, openingCartoonSprites, 0);
  story::TypeCaption(*this);
}

void GameManager::ClickOpeningCartoonNext() {
  if (!Showing(openingCartoonPanel)) return;
  story::StopTyping(*this);
  story::ClickSound(ctx());
  cartoonNumber += 1;
  if (cartoonNumber >= static_cast<int>(openingCartoonSprites.size())) {
    StartCoroutine(ExitCartoonForOpening());
    return;
  }
  story::TypeCaption(*this);
  story::ShowPicture(openingCartoonImage, openingCartoonSprites, cartoonNumber);
}

Routine GameManager::ExitCartoonForOpening() {
  // The tutorial's first step teaches the making button on an empty stock
  // and an empty timer, whatever the first run's content starts with.
  if (shopManager) {
    shopManager->currentMakingTimeAmount = 0.f;
    if (DataManager* dm = DataManager::Instance(ctx())) dm->currentMakableNumber = 0;
    shopManager->SetCurrentMakableItemTimerImage();
    shopManager->SetCurrentMakableItemNumberText();
  }
  story::ExitPanel(*this, openingCartoonPanel);
  story::ReleaseGame(ctx());
  co_await WaitSeconds{5.f};
  StartProduceTutoria();
}

}  // namespace df
