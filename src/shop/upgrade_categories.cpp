// upgrade_categories.cpp — the upgrade side's three category buttons: which
// panel shows, which button is tinted, and the two tutorial steps they end.
#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/ui/ui.h"
#include "shop/shop_manager.h"
#include "ui/sound_manager.h"

namespace df {

void ShopManager::ChangeUpgradeCategory(int num) {
  DataManager* dm = DataManager::Instance(ctx());
  if (dm->tutorialOrder < 9) return;
  if (num < 0 || static_cast<size_t>(num) >= normalPanels.size()) return;  // no such panel
  if (SoundManager* sound = SoundManager::Instance(ctx())) sound->ClickSound();
  for (GameObject* p : normalPanels)
    if (p) p->SetActive(false);
  if (normalPanels[num]) normalPanels[num]->SetActive(true);
  ChangeUpgradeButtonColors(num);
  if (num == 0 && dm->tutorialOrder == 9) {
    dm->tutorialOrder = 10;
    TutorialUpgradeDemonStart();
  } else if (num == 1 && dm->tutorialOrder == 10) {
    dm->tutorialOrder = 11;
    TutorialEnd();
  }
}

void ShopManager::ChangeUpgradeButtonColors(int number) {
  for (size_t i = 0; i < upgradeButtonsImage.size(); ++i)
    if (upgradeButtonsImage[i])
      upgradeButtonsImage[i]->color = static_cast<int>(i) == number ? highlightedColor : Color{1, 1, 1, 1};
}

}  // namespace df
