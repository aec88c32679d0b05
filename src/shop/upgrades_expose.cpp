// upgrades_expose.cpp — the upgrade lines' rows, fields and operations as
// automation and scene data see them, by their own names.
#include "engine/automation/registry.h"
#include "engine/ui/ui.h"
#include "shop/shop_manager.h"
#include "shop/upgrade.h"

namespace df {

// Row i of makingUpgradeList shows line i of makingUpgradePro, and upgradeList pairs with
// upgradePro in the same way, so reordering the rows in scene data puts a line's text and button
// on another row.
void ShopManager::ExposeUpgrades(Registry& r) {
  using Row = ShopManager::UpgradeList;
  // The refresh tests each of these pointers before using it, so scene data may leave a widget of
  // a row unset.
  r.Struct<Row>("UpgradeList")
      .Field("upgradeIconImage", &Row::upgradeIconImage)
      .Field("upgradeCurrentLevel", &Row::upgradeCurrentLevel)
      .Field("upgradeTitleText", &Row::upgradeTitleText)
      .Field("upgradeExplanationText", &Row::upgradeExplanationText)
      .Field("purchaseButton", &Row::purchaseButton)
      .Field("upgradePriceText", &Row::upgradePriceText)
      .Field("upgradePriceImage", &Row::upgradePriceImage);
  // PurchaseMakingUpgrade and PurchaseUpgrade charge the stored currentPrice. A script that
  // changes a level directly has to run the matching Set operation first, or the purchase pays the
  // price of the old level. MakingUpgradeExplanation only builds text, empty for a line out of
  // range.
  r.Component<ShopManager>("ShopManager")
      .Field("makingUpgradeList", &ShopManager::makingUpgradeList)
      .Field("upgradeList", &ShopManager::upgradeList)
      .Field("goldImage", &ShopManager::goldImage)
      .Field("gemImage", &ShopManager::gemImage)
      .Field("purchaseButtonColor", &ShopManager::purchaseButtonColor)
      .Field("maxButtonColor", &ShopManager::maxButtonColor)
      .Static("CalculateUpgradePriceByIncrementFunc", &ShopManager::CalculateUpgradePriceByIncrementFunc)
      .Static("CalculateUpgradePriceByExponentialFunc", &ShopManager::CalculateUpgradePriceByExponentialFunc)
      .Op("SetMakingUpgradeProperty", &ShopManager::SetMakingUpgradeProperty)
      .Op("SetUpgradeProperty", &ShopManager::SetUpgradeProperty)
      .Op("PurchaseMakingUpgrade", &ShopManager::PurchaseMakingUpgrade)
      .Op("PurchaseUpgrade", &ShopManager::PurchaseUpgrade)
      .Op("MakingUpgradeExplanation", &ShopManager::MakingUpgradeExplanation);
}

}  // namespace df
