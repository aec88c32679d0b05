// upgrade_purchases.cpp — buying the next level of a production or character
// line: the price check in the line's currency, the maximum-level check, the
// payment, and the refreshes that make the new level act at once.
//
// A refused purchase plays the error sound and changes nothing. Gem prices
// are compared as amounts but paid as whole gems, so a fractional gem price
// costs its whole part.
#include <cmath>

#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/ui/ui.h"
#include "shop/shop_manager.h"
#include "shop/upgrade.h"
#include "ui/sound_manager.h"

namespace df {

namespace {

// Pays a's current price from the line's currency; false (error sound, no change) when refused.
bool Pay(Context& ctx, const Upgrade& a, int level) {
  DataManager* dm = DataManager::Instance(ctx);
  SoundManager* sound = SoundManager::Instance(ctx);
  auto refuse = [&] {
    if (sound) sound->ErrorSound();
    return false;
  };
  if (a.goldPrice) {
    if (dm->currentGold < a.currentPrice) return refuse();
    if (level >= a.maxLevel) return refuse();
    dm->currentGold = dm->currentGold - a.currentPrice;
  } else {
    if (Money(static_cast<double>(dm->currentGem)) < a.currentPrice) return refuse();
    if (level >= a.maxLevel) return refuse();
    // The price is at most the gems held here, so its whole part fits an int.
    dm->currentGem -= static_cast<int>(std::trunc(static_cast<double>(a.currentPrice)));
  }
  if (sound) sound->BuySound();
  return true;
}

}  // namespace

void ShopManager::PurchaseMakingUpgrade(int num) {
  DataManager* dm = DataManager::Instance(ctx());
  if (!dm || num < 0 || static_cast<size_t>(num) >= makingUpgradePro.size() || !makingUpgradePro[num] ||
      static_cast<size_t>(num) >= dm->makingUpgradeLevel.size())
    return;
  int& level = dm->makingUpgradeLevel[static_cast<size_t>(num)];
  if (!Pay(ctx(), *makingUpgradePro[static_cast<size_t>(num)], level)) return;
  ++level;
  SetMakingUpgradeProperty();
  SetCurrentMakableItemNumberText();  // the stock maximum may have grown
  if (gameManager) gameManager->ResetText();
  if (num == 3) CheckMinimumItemLevelIsHigherThanProducingItems();
}

void ShopManager::PurchaseUpgrade(int num) {
  DataManager* dm = DataManager::Instance(ctx());
  if (!dm || num < 0 || static_cast<size_t>(num) >= upgradePro.size() || !upgradePro[num] ||
      static_cast<size_t>(num) >= dm->upgradeLevel.size())
    return;
  int& level = dm->upgradeLevel[static_cast<size_t>(num)];
  if (!Pay(ctx(), *upgradePro[static_cast<size_t>(num)], level)) return;
  ++level;
  SetUpgradeProperty();
  if (gameManager) {
    gameManager->SetAbilities();
    gameManager->ResetText();
  }
}

void ShopManager::BindUpgradePurchaseButtons() {
  for (size_t i = 0; i < makingUpgradeList.size(); ++i)
    if (Button* b = makingUpgradeList[i].purchaseButton)
      b->onClick.push_back([this, i] { PurchaseMakingUpgrade(static_cast<int>(i)); });
  for (size_t i = 0; i < upgradeList.size(); ++i)
    if (Button* b = upgradeList[i].purchaseButton)
      b->onClick.push_back([this, i] { PurchaseUpgrade(static_cast<int>(i)); });
}

}  // namespace df
