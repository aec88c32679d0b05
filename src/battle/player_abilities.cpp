// player_abilities.cpp — the demon's abilities from equipment, upgrades, the
// demon level and rage; the head-up texts and the health bar; collecting gold.
#include "battle/battle_links.h"
#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "core/item_info_manager.h"
#include "core/saturating.h"
#include "engine/context.h"
#include "engine/ui/ui.h"

namespace df {

float GameManager::UpgradeAmount(int line) const { return ShopUpgradeAmount(*this, line); }

void GameManager::SetAbilities() {
  const DataManager* dm = DataManager::Instance(ctx());
  const ItemInfoManager* items = ItemInfoManager::Instance(ctx());
  if (!dm) return;
  auto item = [&](int c) {
    return items ? items->CalculateItemInfo(c, dm->currentEquippedItemNumber[static_cast<size_t>(c)]) : Money();
  };
  // Every factor is a single-precision number widened to an amount, as balance expects.
  const float demon = static_cast<float>(dm->demonLevel - 1) * 0.1f + 1.f;
  const Money rage(static_cast<double>(rageBouns));
  const Money demonFactor(static_cast<double>(demon));
  auto line = [&](int i) { return Money(static_cast<double>(1.f + UpgradeAmount(i))); };

  finalDamage = (item(0) * line(0) + basicDamage) * rage * demonFactor;
  finalHP = (item(1) * line(1) + basicHP) * rage * demonFactor;
  finalRegeneration = (item(2) * line(2) + basicRegeneration) * rage * demonFactor;
  criticalRatio = UpgradeAmount(3);
}

void GameManager::ResetText() {
  if (const DataManager* dm = DataManager::Instance(ctx())) {
    if (goldText) goldText->text = dm->currentGold.ToString("0.###");
    if (gemText) gemText->text = FormatNumber(dm->currentGem, "0");
    // The stage label reads the same in both text sets.
    if (stageText) stageText->text = "关卡" + FormatNumber(SaturatingAdd(dm->currentStage, 1), "0");
  }
  if (currentDamageText) currentDamageText->text = finalDamage.ToString("0.##");
  if (currentRegenerationText) currentRegenerationText->text = finalRegeneration.ToString("0.##");
  ResetHPBar();
}

void GameManager::ResetHPBar() {
  if (currentHP > finalHP) currentHP = finalHP;
  if (HPText) HPText->text = currentHP.ToString("0.##") + "/" + finalHP.ToString("0.##");
  if (HPBarImage) HPBarImage->fillAmount = static_cast<float>(static_cast<double>(currentHP / finalHP));
}

void GameManager::GetGold(Money rewardGoldAmount) {
  if (DataManager* dm = DataManager::Instance(ctx()))
    dm->currentGold = dm->currentGold + rewardGoldAmount * Money(static_cast<double>(1.f + UpgradeAmount(5)));
  ResetText();
}

}  // namespace df
