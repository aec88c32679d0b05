// offline_reward.cpp — the stage's reward base and the catch-up of time away.
//
// At start-up, and on coming back from the background (where the game was
// suspended, no routine running), the time since the stamp of leaving
// advances the production stock, the auto-merge recharge and every skill
// cooldown, and more than ten minutes away earn offline gold (at most twelve
// hours of it), offered in a panel. The stamp is renewed at once, so a
// relaunch or a second return never pays the same absence twice. Time away is
// measured on the boot clock (engine/store/clock.h), so moving the device
// clock earns nothing.
#include <algorithm>
#include <cmath>

#include "battle/enemy_controller.h"
#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "shop/shop_manager.h"
#include "ui/option_manager.h"

namespace df {

namespace {
constexpr float kOfflineGoldAfter = 600.f;     // seconds away before any offline gold (strictly more)
constexpr float kOfflineGoldCap = 43200.f;     // seconds: twelve hours at most are paid
constexpr double kOfflineGoldRate = 0.06;      // share of the reward base earned per second away
}  // namespace

void GameManager::CalculateStandardRewardGold() {
  const DataManager* dm = DataManager::Instance(ctx());
  const int stage = dm ? std::max(0, dm->currentStage) : 0;  // a hand-set negative plays as 0
  // What an enemy with a base reward of 10 yields at this stage.
  standardRewardGold = Money(10.0) * EnemyController::CalculateExponentialFunc(enemyGetGoldExponentialIncreaseRatio, stage) *
                       Money(static_cast<double>(enemyGetGoldIncrementIncreaseRatio * static_cast<float>(stage) + 1.f));
}

void GameManager::CalculateTimeDifferenceReward(bool isStart) {
  SaveAndLoad* save = SaveAndLoad::Instance(ctx());
  DataManager* dm = DataManager::Instance(ctx());
  const float away = save ? save->CalculateDifferenceTime() : 0.f;
  if (dm) {
    dm->currentAutoMergeCoolTime = std::max(0.f, dm->currentAutoMergeCoolTime - away);
    // At start a run or a recharge left from the last session has no routine counting it down
    // until it is resumed here; coming back, the suspended routines simply go on.
    if (isStart && shopManager) {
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

    if (shopManager) {
      // Production stock, never beyond its maximum. Counted in double so that years away
      // cannot overflow the count before it is capped.
      const float makingTime = shopManager->CalculateFinalMakingTime(dm->makingUpgradeLevel[0]);
      const int stockMax = shopManager->CalculateFinalMakingMaxNumber(dm->makingUpgradeLevel[1]);
      if (makingTime > 0) {
        const double made = std::floor(static_cast<double>(away) / static_cast<double>(makingTime));
        const double stock = static_cast<double>(dm->currentMakableNumber) + made;
        dm->currentMakableNumber = stock >= stockMax ? stockMax : static_cast<int>(stock);
      }
      shopManager->SetCurrentMakableItemNumberText();
    }

    // Skill cooldowns: the running routines see the smaller value at their next check.
    for (float& cool : dm->skillCoolTime) cool = std::max(0.f, cool - away);

    if (away > kOfflineGoldAfter) {
      const double paidSeconds = std::min(away, kOfflineGoldCap);
      Money earned = Money(paidSeconds) * standardRewardGold * Money(static_cast<double>(UpgradeAmount(6) + 1.f)) *
                     Money(kOfflineGoldRate);
      // An offer still open from an earlier absence is added to, never replaced.
      if (optionManager && optionManager->initGetGoldPanel && optionManager->initGetGoldPanel->activeSelf())
        earned = earned + initGoldReward;
      initGoldReward = earned;
      if (optionManager) optionManager->ShowInitGetGoldPanel(initGoldReward);
    }
  }
  if (save) save->SaveTimeData();
}

}  // namespace df
