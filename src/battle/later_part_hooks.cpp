// later_part_hooks.cpp — the battle controller's calls into the story and
// final battle, the offline reward and the bonus chest. Those parts fill
// these bodies in when they arrive; until then each call leaves the battle
// exactly as it is.
#include "battle/game_manager.h"

namespace df {

void GameManager::CalculateStandardRewardGold() {}

void GameManager::CalculateTimeDifferenceReward(bool /*isStart*/) {}

Routine GameManager::SpawnAdChest() { co_return; }

// The final battle's story panels open here; the battle goes on without them.
void GameManager::FinalBattle() {}

// The ending takes over here: it advances the stage and shows the ending.
void GameManager::ShowLastEnding() {}

}  // namespace df
