// auto_merge_offer.cpp — the offer to end the auto-merge recharge at once for
// gems: the panel and its two buttons. The game stops while it is open.
#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

void OptionManager::ShowAutoMergeReloadPanel() {
  if (!autoMergeReloadPanel) return;
  // Open already: a second pause request would never be given back.
  if (autoMergeReloadPanel->activeSelf()) return;
  if (SaveAndLoad* sl = SaveAndLoad::Instance(ctx())) sl->TimeScaleStopController();
  autoMergeReloadPanel->SetActive(true);
  const bool korean = SaveAndLoad::LanguageNum(ctx()) == 1;
  if (autoMergeReloadTitleText) autoMergeReloadTitleText->text = korean ? "자동 제작!" : "自动合成!";
  if (autoMergeReloadContentText)
    autoMergeReloadContentText->text = korean ? "자동 제작을 즉시 활성화 하시겠습니까?" : "你想立即激活自动合成吗?";
  if (autoMergeReloadButtonText.size() > 0 && autoMergeReloadButtonText[0])
    autoMergeReloadButtonText[0]->text = "x" + std::to_string(autoMergePrice);
  if (autoMergeReloadButtonText.size() > 1 && autoMergeReloadButtonText[1])
    autoMergeReloadButtonText[1]->text = korean ? "아니오" : "No";
}

void OptionManager::ClickAutoMergeReloadYesButton() {
  if (!autoMergeReloadPanel || !autoMergeReloadPanel->activeSelf()) return;
  DataManager* dm = DataManager::Instance(ctx());
  SoundManager* sound = SoundManager::Instance(ctx());
  // The player must own more gems than the price; exactly the price is refused.
  if (autoMergePrice >= dm->currentGem) {
    if (sound) sound->ErrorSound();
    return;
  }
  if (sound) sound->BuySound();
  dm->currentGem -= autoMergePrice;
  if (gameManager) gameManager->ResetText();
  if (SaveAndLoad* sl = SaveAndLoad::Instance(ctx())) sl->TimeScaleRestoreController();
  autoMergeReloadPanel->SetActive(false);
  dm->currentAutoMergeCoolTime = 0;
}

void OptionManager::ClickAutoMergeReloadNoButton() {
  if (!autoMergeReloadPanel || !autoMergeReloadPanel->activeSelf()) return;
  if (SaveAndLoad* sl = SaveAndLoad::Instance(ctx())) sl->TimeScaleRestoreController();
  if (SoundManager* sound = SoundManager::Instance(ctx())) sound->ClickSound();
  autoMergeReloadPanel->SetActive(false);
}

}  // namespace df
