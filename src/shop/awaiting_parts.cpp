// awaiting_parts.cpp — the shop's calls into the tutorial. Each keeps its
// place in the action that makes it and does nothing until the tutorial is
// built; the work that builds it moves the body to a file of its own.
#include "shop/shop_manager.h"

namespace df {

// The tutorial's steps that the board and the shop end or start.
void ShopManager::TutorialProduceEnd() {}
void ShopManager::TutorialMergeEnd() {}
void ShopManager::TutorialShieldStart() {}
void ShopManager::TutorialPotionStart() {}
void ShopManager::TutorialPotionEnd() {}
void ShopManager::TutorialDemonLevelUpStart() {}
void ShopManager::TutorialHideFinger() {}
void ShopManager::TutorialUpgradeDemonStart() {}
void ShopManager::TutorialEnd() {}
void ShopManager::TutorialSkillEquipStart() {}
void ShopManager::TutorialMakingUpgradeStart() {}
void ShopManager::TutorialSkillUseEnd() {}

}  // namespace df
