// later_part_hooks.cpp — the battle controller's calls into the story and
// final battle, the offline reward and the bonus chest. Those parts fill
// these bodies in when they arrive; until then each call leaves the battle
// exactly as it is, except that the start-up already resumes the auto-merge.
#include <algorithm>

#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "shop/shop_manager.h"

namespace df {

void GameManager::CalculateStandardRewardGold() {}

// Only the start-up's auto-merge step for now: a run or a recharge left from the last session
// has no routine counting it down until it is resumed here, so without it the button stayed
// dead for good after a restart. The stock, the skill cooldowns, the offline gold and the new
// stamp of the time arrive with the offline reward.
void GameManager::CalculateTimeDifferenceReward(bool isStart) {
  if (!isStart) return;
  SaveAndLoad* save = SaveAndLoad::Instance(ctx());
  DataManager* dm = DataManager::Instance(ctx());
  if (dm && shopManager) {
    const float away = save ? save->CalculateDifferenceTime() : 0.f;
    dm->currentAutoMergeCoolTime = std::max(0.f, dm->currentAutoMergeCoolTime - away);
    if (dm->currentAutoMergeCoolTime > 0 && dm->autoMergeTimer > 0) {
      shopManager->InitActivateAutoMerge();
    } else if (dm->currentAutoMergeCoolTime > 0) {
      if (Text* t = shopManager->autoMergeTimeText) {
        t->gameObject().SetActive(true);
        t->color = Color{1, 1, 1, 1};
      }
      shopManager->autoMergeCoolTimeLeftOnly = true;
      shopManager->StartCorAutoMergeCoolTimer();
    } else if (dm->autoMergeTimer > 0) {
      dm->currentAutoMergeCoolTime = dm->autoMergeTimer;
      shopManager->InitActivateAutoMerge();
    }
  }
}

Routine GameManager::SpawnAdChest() { co_return; }

// The final battle's story panels open here; the battle goes on without them.
void GameManager::FinalBattle() {}

// The ending takes over here: it advances the stage and shows the ending.
void GameManager::ShowLastEnding() {}

}  // namespace df
