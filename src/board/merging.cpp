// merging.cpp — two items of one category and level become one of the next
// level at their midpoint; a new best level is equipped at once (pictures,
// abilities, a shield's extra health) and presented in the information panel.
#include "battle/game_manager.h"
#include "board/items.h"
#include "board/merge_moment.h"
#include "core/data_manager.h"
#include "core/item_info_manager.h"
#include "core/object_pooler.h"
#include "engine/context.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "shop/shop_manager.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

bool ShopManager::CanMergeLevel(int level) { return level >= 0 && level + 1 < kItemLevelSlots; }

void ShopManager::Merge(Items* item, Items* anotherItem) {
  if (!item || !anotherItem || item == anotherItem) return;
  if (item->gameObject().destroyed() || anotherItem->gameObject().destroyed()) return;
  // Only a true pair merges; the counters would drift otherwise.
  if (item->categoryNumber != anotherItem->categoryNumber || item->itemLevel != anotherItem->itemLevel) return;
  const int oldLevel = item->itemLevel;
  SoundManager* sound = SoundManager::Instance(ctx());
  if (!CanMergeLevel(oldLevel)) {
    if (sound) sound->ErrorSound();
    return;
  }
  const int newLevel = oldLevel + 1;
  // The items' own category: the same as the board shown whenever a hand or the scan merges.
  const int category = item->categoryNumber;
  const int last = ItemLastNumber(ctx());
  DataManager* dm = DataManager::Instance(ctx());
  auto* counters = dm->LevelCounters(category);
  if (!counters) return;

  const Vec2 mid = (item->gameObject().position() + anotherItem->gameObject().position()) * 0.5f;
  if (particleObjectPooler) {
    bool hasPool = false;
    for (const auto& p : particleObjectPooler->pools) hasPool = hasPool || p.tag == "merge";
    // The flash animates itself when shown (its template's burst); the pool takes it back after 2 s.
    if (GameObject* fx = hasPool ? particleObjectPooler->GetPooledObject("merge", mid) : nullptr)
      particleObjectPooler->DisableParticleSystem(fx, 2.f);
  }
  if (sound) sound->MergeSound();

  CreateItem(category, newLevel, mid);
  (*counters)[static_cast<size_t>(newLevel)] += 1;
  (*counters)[static_cast<size_t>(oldLevel)] -= 2;
  dm->currentBeMadeItemNumber[static_cast<size_t>(category)] -= 1;
  ChangeCurrentMakingPanelImageAndText();

  int& equipped = dm->currentEquippedItemNumber[static_cast<size_t>(category)];
  if (newLevel > equipped) {
    const bool korean = SaveAndLoad::LanguageNum(ctx()) == 1;
    const std::string title = korean ? "새로운 아이템" : "新物品";
    ItemInfoManager* info = ItemInfoManager::Instance(ctx());
    equipped = newLevel;
    if (oldLevel < last) {
      if (dm->tutorialOrder == 1 && optionManager)
        optionManager->ShowInstruction(korean ? "새로운 아이템을 획득했습니다!\n새로운 아이템은 자동으로 착용됩니다"
                                              : "得到新物品!\n新物品自动进行装备",
                                       false);
      SetItemInfoPanel(category, newLevel, title, true, false);
      if (itemInfoPanel) itemInfoPanel->SetActive(true);
      if (gameManager) {
        gameManager->SetItemImageAndEffect();
        gameManager->SetAbilities();
        gameManager->ResetText();
      }
      if (category == 1 && gameManager && info) {
        gameManager->currentHP =
            gameManager->currentHP + (info->CalculateItemInfo(1, newLevel) - info->CalculateItemInfo(1, oldLevel));
        gameManager->ResetHPBar();
      }
    } else {
      SetItemInfoPanel(category, newLevel, title, true, true);
      if (itemInfoPanel) itemInfoPanel->SetActive(true);
      if (gameManager) {
        gameManager->SetAbilities();
        gameManager->ResetText();
      }
      if (category == 1 && gameManager && info) {
        gameManager->currentHP = gameManager->currentHP +
                                 (info->CalculateItemInfo(1, newLevel) - info->CalculateItemInfo(1, newLevel - 1));
        gameManager->ResetHPBar();
      }
    }
    // The new best item flies to the demon's hand, then its panel pops in.
    merge_moment::FlashToHand(*this, category, mid);
    merge_moment::PopInPanel(*this, merge_moment::kPanelDelaySeconds);
  }
  scene().Destroy(&anotherItem->gameObject());
  scene().Destroy(&item->gameObject());
}

}  // namespace df
