// skill_shop.cpp — the skill panel of the upgrade side: the demon level-up
// row (which teaches a new skill), the eleven skill rows with their texts and
// level-ups, equip mode (an equip button, then a slot) and the slot icons.
#include <string>
#include <vector>

#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "shop/shop_manager.h"
#include "shop/skill.h"
#include "shop/skill_manager.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

namespace {

// Runs the skill panel: it prices and words the rows, sells the demon level-up and the skill
// levels, and lets the player pick a skill for a slot. Levels, gold and equipped skills live in
// DataManager; the prices are worked out while the panel is refreshed and kept until a purchase
// charges them, so a refresh has to follow every change of level. Equip mode begins in
// EquipSkillButton, which sets equipState and pauses the game, and ends in CancelEquipSkill or
// with a tap on a slot, either of which must release that pause.
bool Korean(Context& ctx) { return SaveAndLoad::LanguageNum(ctx) == 1; }

// Takes the sound as a SoundManager member function, so callers name it directly; without a
// SoundManager the call does nothing.
void Play(Context& ctx, void (SoundManager::*fn)()) {
  if (SoundManager* s = SoundManager::Instance(ctx)) (s->*fn)();
}

// Text references come from the scene and may be unset; the null check lets a refresh carry on
// with the remaining texts.
void SetText(Text* t, std::string v) {
  if (t) t->text = std::move(v);
}

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

// Stops are counted, so each call with true needs exactly one matching call with false, or the
// game stays paused.
void Pause(Context& ctx, bool stop) {
  if (SaveAndLoad* sl = SaveAndLoad::Instance(ctx)) stop ? sl->TimeScaleStopController() : sl->TimeScaleRestoreController();
}

std::string Whole(float v) { return FormatNumber(static_cast<double>(v), "0"); }
// Amounts are fractions: 0.25 becomes "25", and the caller adds the sign.
std::string Percent(float a) { return Whole(a * 100.f); }

}  // namespace

// ---- texts --------------------------------------------------------------------

std::string ShopManager::SkillExplanationText(int s, int n) {
  // A skill number outside 0–10 or a missing asset gives an empty text, so the row simply shows no
  // explanation.
  if (s < 0 || s > 10 || static_cast<size_t>(s) >= skillUpgradePro.size() || !skillUpgradePro[s]) return "";
  const Skill& a = *skillUpgradePro[s];
  const bool ko = Korean(ctx());
  const bool atMax = n >= a.maxLevel;
  // The amount for level n + 1 is worked out even at the top level, but each branch below leaves
  // it out of the text once atMax is set.
  const float now = SkillAmount(a, s, n), next = SkillAmount(a, s, n + 1);
  std::string out = ko ? a.korExplanation : a.engExplanation;
  // Skills 0 to 5 have a strength that is a multiple, shown as a percentage: amounts of 1.5 now
  // and 1.8 next read "150% ▶ 180%". Skill 5 differs only in its label, since it heals.
  if (s <= 5) {
    const char* tag = s == 5 ? (ko ? "\n(체력) " : "\n(HP) ") : (ko ? "\n(데미지) " : "\n(伤害) ");
    out += tag + Percent(now) + "%";
    if (!atMax) out += " ▶ " + Percent(next) + "%";
  } else if (s == 6 || s == 7) {
    // For the shield and rage the amount is a duration in seconds, so it is shown as it is and not
    // as a percentage.
    const char* sec = ko ? "초" : "s";
    out += "\n" + Whole(now) + sec;
    if (!atMax) out += std::string(" ▶ ") + Whole(next) + sec;
  } else if (s == 8) {
    // The whole fountain: twenty payments of the stage's base, which moves with the stage.
    Money base;
    if (skillManager)
      if (auto* sm = skillManager->GetComponent<SkillManager>()) base = sm->CalculateGetMoney();
    // With an amount of 2 and a base of 5 the fountain is worth 2 × 5 × 20 = 200.
    auto total = [&](float amount) { return (Money(static_cast<double>(amount)) * base * Money(20.0)).ToString(); };
    out += "\n" + total(now);
    if (!atMax) out += " ▶ " + total(next);
  } else if (s == 9) {
    out += "\n" + Whole(now);
    if (!atMax) out += " ▶ " + Whole(next);
  } else {
    out += "\n" + Percent(now) + "%";
    if (!atMax) out += " ▶ " + Percent(next) + "%";
  }
  return out;
}

// Besides the texts this sets each learned skill's currentPrice, which PurchaseSkillUpgrade later
// charges, and the order of the rows. It reads levels, language and cooldown factors afresh, so it
// is safe to repeat after any of them changes.
void ShopManager::SetSkillUpgradeProperty() {
  DataManager* dm = DataManager::Instance(ctx());
  const bool ko = Korean(ctx());
  const int d = dm->demonLevel;
  SetText(purchaseNewSkillTitle, ko ? "마왕 레벨 업" : "升级魔王");
  // Demon level 3 gives a bonus of 3 × 10 − 10 = 20% here and reads "Lv.2" below, so a fresh demon
  // at level 1 starts from 0% and "Lv.0".
  SetText(purchaseNewSkillExplanation,
          std::string(ko ? "새로운 스킬을 배웁니다. 기본 능력치도 강화됩니다.\n능력치 보너스 +"
                         : "可学到新技能，基本属性也会提升，奖励 +") +
              std::to_string(d * 10 - 10) + "%");
  SetText(purchaseNewSkillLevelText, "Lv." + FormatNumber(static_cast<double>(d - 1), "0"));

  // Learned rows take sibling positions from 1 upward. With skills 0, 4 and 7 learned they go to
  // 1, 2 and 3; locked rows use up no position and so fall behind them.
  skillOrderIndex = 1;
  for (int s = 0; s < kSkillCount; ++s) {
    if (static_cast<size_t>(s) >= skillUpgradeList.size() || static_cast<size_t>(s) >= skillUpgradePro.size()) break;
    SkillUpgradeList& r = skillUpgradeList[s];
    Skill* a = skillUpgradePro[s];
    if (!a) continue;
    const int n = dm->skillUpgradeLevel[s];
    // A negative level means not learned yet; level 0 is a learned skill at its first level.
    if (n < 0) {
      Show(r.upgradeLockGameObject, true);
      continue;
    }
    Show(r.upgradeLockGameObject, false);
    // The lock object is a child of its row, so its parent is what has to move in the list.
    if (r.upgradeLockGameObject)
      if (GameObject* row = r.upgradeLockGameObject->parent()) row->SetSiblingIndex(skillOrderIndex++);
    if (r.upgradeIconImage) {
      r.upgradeIconImage->sprite = a->sprite;
      // The native size comes from the sprite, so this must follow the assignment.
      r.upgradeIconImage->SetNativeSize();
    }
    SetText(r.upgradeCurrentLevel, "Lv. " + std::to_string(n));
    // The title carries the cooldown after evolution: a skill of 30 s reads 15 s once its factor
    // is 0.5.
    SetText(r.upgradeTitleText, (ko ? a->korTitle : a->engTitle) + " (" +
                                    FormatNumber(static_cast<double>(FullCoolTime(s)), "0.#") + (ko ? "초)" : "s)"));
    a->currentPrice = CalculateUpgradePriceByExponentialFunc(a->basicPrice, a->increasePriceAmount, n);
    const bool atMax = n >= a->maxLevel;
    SetText(r.upgradePriceText, atMax ? "MAX" : a->currentPrice.ToString("0.##", true));
    if (r.purchaseButton) r.purchaseButton->interactable = !atMax;
    SetText(r.upgradeExplanationText, SkillExplanationText(s, n));
  }
}

// ---- the demon level-up -----------------------------------------------------------

void ShopManager::CheckPurchaseNewSkillAvailable() {
  DataManager* dm = DataManager::Instance(ctx());
  const int d = dm->demonLevel;
  // Offered while a skill is left to learn. Each level-up teaches one, from
  // demon level 1, so the eleventh skill comes with demon level 12; stopping at
  // level 11 would leave one skill's row locked for good.
  bool unlearned = false;
  for (int level : dm->skillUpgradeLevel) unlearned = unlearned || level < 0;
  // With eleven skills the offer still stands at demon level 11 and ends at 12, even if the record
  // still holds an unlearned skill.
  if (!unlearned || d > static_cast<int>(dm->skillUpgradeLevel.size())) {
    Show(purchaseNewSkillButton, false);
    return;
  }
  Show(purchaseNewSkillButton, true);
  // At demon level 1 the price skips the curve and is a default Money. The result is stored
  // because PurchaseNewSkill charges this very value.
  currentPurchaseNewSkillPrice =
      d < 2 ? Money() : CalculateUpgradePriceByExponentialFunc(basicPurchaseNewSkillPrice, buyNewSkillIncreaseAmount, d);
  SetText(purchaseNewSkillPriceText, currentPurchaseNewSkillPrice.ToString("0.##", true));
}

void ShopManager::PurchaseNewSkill() {
  DataManager* dm = DataManager::Instance(ctx());
  // Having exactly the price is enough. Both refusals come before any gold or level is touched.
  if (dm->currentGold < currentPurchaseNewSkillPrice) {
    Play(ctx(), &SoundManager::ErrorSound);
    return;
  }
  std::vector<int> unlearned;
  for (int s = 0; s < static_cast<int>(dm->skillUpgradeLevel.size()); ++s)
    if (dm->skillUpgradeLevel[s] < 0) unlearned.push_back(s);
  // The level-up is only offered while a skill is left to learn; a record that
  // says otherwise (every skill learned below the last demon level) gets nothing
  // taken from it rather than a level that teaches nothing.
  if (unlearned.empty()) {
    Play(ctx(), &SoundManager::ErrorSound);
    return;
  }
  Play(ctx(), &SoundManager::BuySound);
  dm->currentGold -= currentPurchaseNewSkillPrice;
  // The size is passed as the upper end, so the index is valid because that end is exclusive. The
  // draw also happens in the tutorial, where its result goes unused.
  const int pick = unlearned[ctx().random.Range(0, static_cast<int>(unlearned.size()))];
  // Tutorial step 7 teaches skill 5, the heal, whatever was drawn, and moves on to step 8, where
  // the player has to equip a skill.
  if (dm->tutorialOrder == 7) {
    dm->skillUpgradeLevel[5] += 1;
    dm->tutorialOrder = 8;
    TutorialSkillEquipStart();
  } else {
    dm->skillUpgradeLevel[pick] += 1;
  }
  // Raised before the refreshes below, since the next price, the bonus text and the game manager's
  // update come after it and are meant for the new level.
  dm->demonLevel += 1;
  CheckPurchaseNewSkillAvailable();
  SetSkillUpgradeProperty();
  if (gameManager) {
    gameManager->SetAbilities();
    gameManager->ResetText();
  }
}

// ---- skill level-ups --------------------------------------------------------------------

void ShopManager::PurchaseSkillUpgrade(int num) {
  DataManager* dm = DataManager::Instance(ctx());
  if (num < 0 || num >= kSkillCount || static_cast<size_t>(num) >= skillUpgradePro.size() || !skillUpgradePro[num]) {
    Play(ctx(), &SoundManager::ErrorSound);
    return;
  }
  Skill& a = *skillUpgradePro[num];
  // currentPrice was set by the last SetSkillUpgradeProperty, so the player pays the price the row
  // shows.
  if (dm->currentGold >= a.currentPrice && dm->skillUpgradeLevel[num] < a.maxLevel) {
    Play(ctx(), &SoundManager::BuySound);
    dm->currentGold -= a.currentPrice;
    dm->skillUpgradeLevel[num] += 1;
    // Prices the next level; without it a second press would be charged the old price.
    SetSkillUpgradeProperty();
    if (gameManager) gameManager->ResetText();
    return;
  }
  Play(ctx(), &SoundManager::ErrorSound);
}

// ---- equip mode ----------------------------------------------------------------------------

void ShopManager::SetSlotShake(bool shake, bool onlyReady) {
  DataManager* dm = DataManager::Instance(ctx());
  for (size_t i = 0; i < skillList.size() && i < dm->skillCoolTime.size(); ++i) {
    Button* b = skillList[i].skillButton;
    if (!b) continue;
    // Starting passes onlyReady so that cooling slots, which refuse a skill, stay still. Stopping
    // passes false, so no slot is left shaking.
    if (onlyReady && dm->skillCoolTime[i] > 0.f) continue;
    // SkillSlotShake on the slot reads this same bool and is woken by its change.
    if (auto* anim = b->gameObject().GetComponent<Animator>()) anim->SetBool("Shake", shake);
    // An empty slot is tinted with skillDeactiveColor; white marks it as a possible target until
    // SetAvailableSkillList restores the tint.
    if (shake)
      if (auto* img = b->gameObject().GetComponent<Image>()) img->color = Color{1, 1, 1, 1};
  }
}

void ShopManager::EquipSkillButton(int skillNum) {
  DataManager* dm = DataManager::Instance(ctx());
  // A second equip press while choosing a slot would count the pause twice.
  if (equipState) return;
  // A skill may not leave its slot while it cools. The cooldown belongs to the slot, so moving the
  // skill to a ready slot would let it fire again at once.
  for (size_t i = 0; i < dm->equippedSkillNumber.size(); ++i)
    if (dm->equippedSkillNumber[i] == skillNum && dm->skillCoolTime[i] > 0.f) {
      Play(ctx(), &SoundManager::ErrorSound);
      return;
    }
  // At least one slot must be ready, or equip mode would open with nowhere to put the skill.
  bool allCooling = true;
  for (float c : dm->skillCoolTime) allCooling = allCooling && c > 0.f;
  if (allCooling) {
    Play(ctx(), &SoundManager::ErrorSound);
    if (optionManager)
      optionManager->ShowInstruction(
          Korean(ctx()) ? "모든 스킬이 쿨타임일때에는 스킬 교체가 불가능합니다" : "技能在冷却时不能更改", true);
    return;
  }
  equipState = true;
  EquipableSkillNumber = skillNum;
  if (skillBackgroundPanel) skillBackgroundPanel->gameObject().SetActive(true);
  Play(ctx(), &SoundManager::ClickSound);
  // Matched by the release in CancelEquipSkill or in the equip branch of ClickSkillButton.
  Pause(ctx(), true);
  SetSlotShake(true, true);
  if (dm->tutorialOrder == 8) TutorialHideFinger();
}

void ShopManager::CancelEquipSkill() {
  DataManager* dm = DataManager::Instance(ctx());
  // In tutorial step 8 a skill has to be equipped, so leaving is refused. Outside equip mode there
  // is no pause to release.
  if (dm->tutorialOrder == 8 || !equipState) return;
  SetSlotShake(false, false);
  // Must come after the shake ends, to give empty slots their inactive colour back.
  SetAvailableSkillList();
  equipState = false;
  EquipableSkillNumber = -1;
  if (skillBackgroundPanel) skillBackgroundPanel->gameObject().SetActive(false);
  Pause(ctx(), false);
  Play(ctx(), &SoundManager::ClickSound);
}

void ShopManager::SetAvailableSkillList() {
  DataManager* dm = DataManager::Instance(ctx());
  for (size_t i = 0; i < skillList.size() && i < dm->equippedSkillNumber.size(); ++i) {
    SkillList& slot = skillList[i];
    Image* buttonImage = slot.skillButton ? slot.skillButton->gameObject().GetComponent<Image>() : nullptr;
    const int s = dm->equippedSkillNumber[i];
    // An empty slot (-1), a number past the list and a missing asset all end up as null and are
    // drawn as an empty slot.
    const Skill* a = s >= 0 && static_cast<size_t>(s) < skillUpgradePro.size() ? skillUpgradePro[s] : nullptr;
    if (!a) {
      if (slot.skillIconImage) slot.skillIconImage->gameObject().SetActive(false);
      if (buttonImage) buttonImage->color = skillDeactiveColor;
      continue;
    }
    if (slot.skillIconImage) {
      slot.skillIconImage->gameObject().SetActive(true);
      slot.skillIconImage->sprite = a->sprite;
      slot.skillIconImage->SetNativeSize();
    }
    if (buttonImage) buttonImage->color = Color{1, 1, 1, 1};
  }
}

}  // namespace df
