// tutorial_start.cpp — the tutorial's first step, started once the opening
// story has closed.
#include "battle/game_manager.h"
#include "progression/tutorial_manager.h"

namespace df {

void GameManager::StartProduceTutoria() {
  GameObject* o = scene().FindAny("TutorialManager");
  if (TutorialManager* t = o ? o->GetComponent<TutorialManager>() : nullptr) t->ProduceTutorialStart();
}

}  // namespace df
