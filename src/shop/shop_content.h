// shop_content.h — the shop's content: the upgrade lines (assets/content/upgrades.json)
// and the eleven skills (assets/content/skills.json).
#pragma once

#include <string>
#include <vector>

#include "shop/skill.h"
#include "shop/upgrade.h"

namespace df {

struct ShopContent {
  std::vector<Upgrade> makingUpgrades;     // the five production lines
  std::vector<Upgrade> characterUpgrades;  // the seven character lines
  std::vector<Skill> skills;               // the eleven skills by skill number
};

// Reads and checks the upgrade lines and the skills; throws ContentError naming file, field and index.
void LoadShopContent(ShopContent& out, const std::string& assetsDir);

}  // namespace df
