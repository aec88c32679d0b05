// shop_content.h — the shop's content: the upgrade lines (assets/content/upgrades.json).
#pragma once

#include <string>
#include <vector>

#include "shop/upgrade.h"

namespace df {

struct ShopContent {
  std::vector<Upgrade> makingUpgrades;     // the five production lines
  std::vector<Upgrade> characterUpgrades;  // the seven character lines
};

// Reads and checks the upgrade lines; throws ContentError naming file, field and index.
void LoadShopContent(ShopContent& out, const std::string& assetsDir);

}  // namespace df
