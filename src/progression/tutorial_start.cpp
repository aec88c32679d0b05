// tutorial_start.cpp — the tutorial's first step, started once the opening
// story has closed.
#include "battle/game_manager.h"

namespace df {

void GameManager::StartProduceTutoria() {}

}  // namespace df
