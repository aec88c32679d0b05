// skill_support_effects.cpp — the skills that do not strike: heal, the
// invincible shield, rage, the money fountain, item charging and the cooldown
// decrease, and the holds that keep their effect objects shown.
#include <algorithm>
#include <cstdint>

#include "battle/floating_numbers.h"
#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "engine/context.h"
#include "shop/shop_manager.h"
#include "shop/skill.h"
#include "shop/skill_manager.h"
#include "ui/sound_manager.h"

namespace df {

Money SkillManager::CalculateGetMoney() {
  if (!gameManager) return Money{};
  return gameManager->standardRewardGold * Money(0.5);
}

// ---- effect objects --------------------------------------------------------------------
// Each activation holds its effect for its own duration. A second heal or
// shield while the first still shows keeps the picture up until the later one
// ends, instead of the earlier end taking it away under the running skill.

int& SkillManager::HoldsOf(GameObject* effect) {
  const std::array<GameObject*, 6> objects{heal, invincibleShield, rageMode, moneyFountain, itemCharging,
                                           skillCooltimeDecreaser};
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i] == effect) return holds_[i];
  spareHolds_ = 0;  // an object of nobody's: hidden at its first end
  return spareHolds_;
}

void SkillManager::ShowEffectFor(GameObject* effect, float seconds) {
  if (!effect) return;
  effect->SetActive(true);
  ++HoldsOf(effect);
  StartCoroutine(DisableEffect(effect->handle(), seconds));
}

Routine SkillManager::DisableEffect(ObjectHandle effect, float duration) {
  co_await WaitSeconds{duration};
  GameObject* o = effect.Get();
  if (!o) co_return;
  int& holds = HoldsOf(o);
  holds = std::max(0, holds - 1);
  if (holds == 0) o->SetActive(false);
}

// ---- heal ---------------------------------------------------------------------------------

void SkillManager::Heal(const Money& k) {
  if (SoundManager* sm = SoundManager::Instance(ctx())) sm->Skill_healSound();
  ShowEffectFor(heal, 2.f);
  const Money before = gameManager->currentHP;
  gameManager->currentHP = gameManager->currentHP + k;
  gameManager->ResetHPBar();  // caps the health at its maximum
  ShowHealNumber(*gameManager, gameManager->currentHP - before);
}

// ---- invincible shield ----------------------------------------------------------------------

void SkillManager::InvincibleShield(float seconds) {
  if (SoundManager* sm = SoundManager::Instance(ctx())) sm->Skill_shieldSound();
  ShowEffectFor(invincibleShield, seconds);
  gameManager->invincible = true;
  ++runningShields_;
  StartCoroutine(EndShieldLater(seconds));
}

// Only the last running shield takes the protection away: an earlier end would
// leave a later activation's seconds unprotected.
Routine SkillManager::EndShieldLater(float seconds) {
  co_await WaitSeconds{seconds};
  runningShields_ = std::max(0, runningShields_ - 1);
  if (runningShields_ == 0) DisableInvincible();
}

void SkillManager::DisableInvincible() {
  if (gameManager) gameManager->invincible = false;
}

// ---- rage ------------------------------------------------------------------------------------

void SkillManager::RageMode(float seconds) {
  GameManager& gm = *gameManager;
  if (SoundManager* sm = SoundManager::Instance(ctx())) sm->Skill_rageSound();
  ShowEffectFor(rageMode, seconds);
  gm.ShowEye(2);
  gm.rageBouns = 2.f;
  gm.SetAbilities();
  gm.currentHP = gm.finalHP;  // the doubled maximum
  gm.ResetText();
  gm.ResetHPBar();
  ++runningRages_;
  StartCoroutine(EndRageLater(seconds));
}

Routine SkillManager::EndRageLater(float seconds) {
  co_await WaitSeconds{seconds};
  runningRages_ = std::max(0, runningRages_ - 1);
  if (runningRages_ == 0) DisableRagemode();
}

void SkillManager::DisableRagemode() {
  if (!gameManager) return;
  GameManager& gm = *gameManager;
  gm.rageBouns = 1.f;
  // A fallen demon keeps his hurt eyes; the restart opens them again.
  if (!gm.playerDead) gm.ShowEye(0);
  gm.SetAbilities();
  gm.ResetText();
  gm.ResetHPBar();  // cuts the health down to the normal maximum
}

// ---- money fountain -------------------------------------------------------------------------

void SkillManager::MoneyFountain(const Money& k) {
  ShowEffectFor(moneyFountain, 3.f);
  StartCoroutine(IncreaseMoney(k, 2.f));
}

Routine SkillManager::IncreaseMoney(Money money, float durationTime) {
  float t = 0.f;
  while (t < durationTime) {
    if (SoundManager* sm = SoundManager::Instance(ctx())) sm->GetCoinSound();
    if (DataManager* dm = DataManager::Instance(ctx())) dm->currentGold = dm->currentGold + money;
    if (gameManager) gameManager->ResetText();
    t += moneyTickInterval;
    co_await WaitSeconds{moneyTickInterval};
  }
}

// ---- item charging ----------------------------------------------------------------------------

void SkillManager::ItemCharging(const Money& k) {
  if (SoundManager* sm = SoundManager::Instance(ctx())) sm->Skill_itemChargingSound();
  ShowEffectFor(itemCharging, 2.5f);
  DataManager* dm = DataManager::Instance(ctx());
  if (!dm || !shopManager) return;
  const int cap = shopManager->CalculateFinalMakingMaxNumber(dm->makingUpgradeLevel[1]);
  // An amount too large for an int fills the stock: the cap decides either way.
  const MoneyToInt32 whole = k.ToInt32();
  const int64_t added = whole.valid ? whole.value : cap;
  const int64_t stock = static_cast<int64_t>(dm->currentMakableNumber) + added;
  dm->currentMakableNumber = static_cast<int>(stock > cap ? cap : stock);
  shopManager->SetCurrentMakableItemNumberText();
}

// ---- cooldown decrease ---------------------------------------------------------------------------

void SkillManager::CoolTimeDecrease(float fraction) {
  if (SoundManager* sm = SoundManager::Instance(ctx())) sm->Skill_coolTimeDecreaseSound();
  ShowEffectFor(skillCooltimeDecreaser, 2.5f);
  DataManager* dm = DataManager::Instance(ctx());
  if (!dm || !shopManager) return;
  for (size_t i = 0; i < dm->equippedSkillNumber.size(); ++i) {
    const int s = dm->equippedSkillNumber[i];
    if (s < 0 || static_cast<size_t>(s) >= shopManager->skillUpgradePro.size()) continue;
    const Skill* skill = shopManager->skillUpgradePro[static_cast<size_t>(s)];
    if (!skill) continue;
    // The slot that fired is still at 0 here: its cooldown is set after the activation.
    float& left = dm->skillCoolTime[i];
    left -= fraction * (skill->coolTime * dm->skillCoolTimeUpgrade[static_cast<size_t>(s)]);
    if (left < 0.f) left = 0.f;
  }
}

}  // namespace df
