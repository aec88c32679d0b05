// later_part_hooks.cpp — the battle controller's calls into the story and
// final battle. That part fills these bodies in when it arrives; until then
// each call leaves the battle exactly as it is.
#include "battle/game_manager.h"

namespace df {

// The final battle's story panels open here; the battle goes on without them.
void GameManager::FinalBattle() {}

// The ending takes over here: it advances the stage and shows the ending.
void GameManager::ShowLastEnding() {}

}  // namespace df
