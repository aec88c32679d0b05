// equipment.cpp — the item-information panel (filled for a new best item and
// for the item book) and the making side's category tabs.
#include "board/merge_moment.h"
#include "core/data_manager.h"
#include "core/item_info_manager.h"
#include "engine/context.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "shop/shop_manager.h"
#include "ui/sound_manager.h"

namespace df {

// Fills the item panel, closes it and switches the making side's tabs. Filling does not show the
// panel: Merge activates it afterwards, and closing undoes the particle and sunburst as well.
// Closing and tab changes also drive the tutorial, each reacting only at its own tutorialOrder.
void ShopManager::SetItemInfoPanel(int categoryNumber, int itemNumber, std::string title, bool newItemEffectAndSound,
                                   bool overLevel) {
  const bool korean = SaveAndLoad::LanguageNum(ctx()) == 1;
  const int last = ItemLastNumber(ctx());
  if (infoTitleText) infoTitleText->text = std::move(title);
  if (newItemEffectAndSound) {
    if (newItemParticle) newItemParticle->SetActive(true);
    if (SoundManager* sound = SoundManager::Instance(ctx())) sound->GetNewItemSound();
  }
  if (infoItemLevelText) {
    infoItemLevelText->gameObject().SetActive(overLevel);
    // Counts levels past the last item: with last at 30, item 32 shows "LV.2".
    if (overLevel) infoItemLevelText->text = "LV." + std::to_string(itemNumber - last);
  }
  // Guards the three-entry label arrays; another category leaves the old picture and ability text
  // in place.
  if (categoryNumber >= 0 && categoryNumber <= 2) {
    const ItemInfoManager* info = ItemInfoManager::Instance(ctx());
    // Levels past the last share its picture, while the ability below is calculated from the
    // unclamped number.
    const ItemInfo* e = info ? info->EntryFor(categoryNumber, std::min(itemNumber, last)) : nullptr;
    if (infoItemImage && e) infoItemImage->sprite = e->sprite;
    static const char* const kKorean[3] = {"공격력 +", "체력 +", "체력회복 +"};
    static const char* const kOther[3] = {"伤害 +", "HP +", "恢复 +"};
    if (infoItemAbilityText && info)
      infoItemAbilityText->text = std::string(korean ? kKorean[categoryNumber] : kOther[categoryNumber]) +
                                  info->CalculateItemInfo(categoryNumber, itemNumber).ToString("0.##");
  }
  if (infoConfirmButtonText) infoConfirmButtonText->text = korean ? "확인" : "确认";
}

void ShopManager::CloseItemInfoPanel() {
  if (SoundManager* sound = SoundManager::Instance(ctx())) sound->ClickSound();
  if (itemInfoPanel) itemInfoPanel->SetActive(false);
  if (newItemParticle) newItemParticle->SetActive(false);
  // Ends the endless turn, completes a pop-in fade still running on the particle and resets its
  // rotation for the next opening.
  merge_moment::StopSunburst(*this);
  if (DataManager::Instance(ctx())->tutorialOrder == 1) TutorialMergeEnd();
}

void ShopManager::ChangeItemCategory(int categoryNumber) {
  // The flag is set only while a pair is being pulled together, so tabs respond again between
  // pulls.
  if (AutoMerging(ctx())) return;
  if (categoryNumber < 0 || categoryNumber > 2) return;  // no such board
  if (SoundManager* sound = SoundManager::Instance(ctx())) sound->ClickSound();
  itemCategory = categoryNumber;
  ChangeMakingButtonColors(categoryNumber);
  for (GameObject* p : makingPanels)
    if (p) p->SetActive(false);
  if (static_cast<size_t>(categoryNumber) < makingPanels.size() && makingPanels[categoryNumber])
    makingPanels[categoryNumber]->SetActive(true);

  DataManager* dm = DataManager::Instance(ctx());
  // The else-if chain lets one tap advance one step at most: tab 0 moves 2 to 3, and only a later
  // tap on tab 1 moves 3 to 4.
  if (categoryNumber == 0 && dm->tutorialOrder == 2) {
    TutorialShieldStart();
    dm->tutorialOrder += 1;
  } else if (categoryNumber == 1 && dm->tutorialOrder == 3) {
    TutorialPotionStart();
    dm->tutorialOrder += 1;
  } else if (categoryNumber == 2 && dm->tutorialOrder == 4 && !potionTutorial) {
    // This step does not raise tutorialOrder here, so the flag keeps a repeated tap from ending it
    // twice.
    potionTutorial = true;
    TutorialPotionEnd();
  }
}

}  // namespace df
