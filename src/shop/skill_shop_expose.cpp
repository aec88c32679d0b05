// skill_shop_expose.cpp — the skill side of the shop for automation and scene
// data (its rows, slots and panels by reference, its operations by name), and
// the binding of its buttons once the scene has set those references.
#include "core/money_json.h"
#include "engine/automation/registry.h"
#include "engine/ui/ui.h"
#include "shop/shop_manager.h"
#include "shop/skill.h"

namespace df {

// Connects the skill side of the shop to its surroundings: BindSkillButtons hangs the shop's
// operations on the scene's buttons, and ExposeSkills describes fields and operations to the
// registry. Binding reads the button references, so it must run after the scene has set them; a
// reference filled in later gets no handler. Handlers are appended to the buttons' click lists, so
// binding twice would run an operation twice per click, for instance buying two levels.
void ShopManager::BindSkillButtons() {
  // Skips a null button, so a scene that leaves some references unset still gets the others bound.
  auto bind = [](Button* b, std::function<void()> fn) {
    if (b) b->onClick.push_back(std::move(fn));
  };
  // For references that point to the object and not to its Button. An object without a Button ends
  // as a null in bind and is skipped there.
  auto bindObject = [&](GameObject* o, std::function<void()> fn) {
    if (o) bind(o->GetComponent<Button>(), std::move(fn));
  };
  bindObject(purchaseNewSkillButton, [this] { PurchaseNewSkill(); });
  for (size_t s = 0; s < skillUpgradeList.size(); ++s) {
    // A copy per pass, captured by value, because the handler runs long after the loop is over and
    // must keep its own row number.
    const int n = static_cast<int>(s);
    bind(skillUpgradeList[s].purchaseButton, [this, n] { PurchaseSkillUpgrade(n); });
    // The evolve button opens the confirmation panel for this skill; nothing is changed until Yes
    // is pressed there.
    bindObject(skillUpgradeList[s].skillLevelupButton, [this, n] { GetSkillCoolTimeUpgrade(n); });
  }
  for (size_t s = 0; s < skillEquipButtons.size(); ++s) {
    const int n = static_cast<int>(s);
    // Here the index is a skill number: the button chooses which skill goes into a slot.
    bind(skillEquipButtons[s], [this, n] { EquipSkillButton(n); });
  }
  for (size_t i = 0; i < skillList.size(); ++i) {
    const int n = static_cast<int>(i);
    // Here the index is a slot, not a skill. ClickSkillButton looks up the equipped skill at the
    // time of the tap, so the binding stays right when the slot's skill changes.
    bind(skillList[i].skillButton, [this, n] { ClickSkillButton(n); });
  }
  // Tapping the darkened screen around the slots leaves equip mode.
  if (skillBackgroundPanel) bindObject(&skillBackgroundPanel->gameObject(), [this] { CancelEquipSkill(); });
  // The shop has no field for the two answer buttons, so they are looked up by object name;
  // renaming them in the scene leaves them without a handler.
  if (GameObject* o = scene().FindAny("SkillCoolTimeUpgradeYesButton")) bindObject(o, [this] { YesUpgradeSkillCoolTime(); });
  if (GameObject* o = scene().FindAny("SkillCoolTimeUpgradeNoButton")) bindObject(o, [this] { NoUpgradeSkillCoolTime(); });
}

// Describes Skill and the two row structures as well as the component, because the component's
// lists are made of them and scene data fills them member by member.
void ShopManager::ExposeSkills(Registry& r) {
  Skill::Expose(r);
  r.Struct<SkillUpgradeList>("SkillUpgradeList")
      .Field("upgradeIconImage", &SkillUpgradeList::upgradeIconImage)
      .Field("skillUpgradeIconImage", &SkillUpgradeList::skillUpgradeIconImage)
      .Field("upgradeCurrentLevel", &SkillUpgradeList::upgradeCurrentLevel)
      .Field("upgradeTitleText", &SkillUpgradeList::upgradeTitleText)
      .Field("upgradeExplanationText", &SkillUpgradeList::upgradeExplanationText)
      .Field("purchaseButton", &SkillUpgradeList::purchaseButton)
      .Field("upgradePriceText", &SkillUpgradeList::upgradePriceText)
      .Field("skillLevelupButton", &SkillUpgradeList::skillLevelupButton)
      .Field("upgradeLockGameObject", &SkillUpgradeList::upgradeLockGameObject);
  // One battle slot: its icon, its button, and the ring and number that the cooldown routine
  // drives.
  r.Struct<SkillList>("SkillList")
      .Field("skillIconImage", &SkillList::skillIconImage)
      .Field("skillButton", &SkillList::skillButton)
      .Field("skillCoolTimeImage", &SkillList::skillCoolTimeImage)
      .Field("skillCoolTimeText", &SkillList::skillCoolTimeText);
  // Fields hold both scene references and running state such as equipState and
  // EquipableSkillNumber. Writing the state directly skips the pause and the shaking that go with
  // it, while EquipSkillButton and CancelEquipSkill keep them in step.
  r.Component<ShopManager>("ShopManager")
      .Field("skillUpgradePro", &ShopManager::skillUpgradePro)
      .Field("skillUpgradeList", &ShopManager::skillUpgradeList)
      .Field("skillEquipButtons", &ShopManager::skillEquipButtons)
      .Field("purchaseNewSkillTitle", &ShopManager::purchaseNewSkillTitle)
      .Field("purchaseNewSkillLevelText", &ShopManager::purchaseNewSkillLevelText)
      .Field("purchaseNewSkillExplanation", &ShopManager::purchaseNewSkillExplanation)
      .Field("purchaseNewSkillPriceText", &ShopManager::purchaseNewSkillPriceText)
      .Field("purchaseNewSkillButton", &ShopManager::purchaseNewSkillButton)
      .Field("basicPurchaseNewSkillPrice", &ShopManager::basicPurchaseNewSkillPrice)
      .Field("buyNewSkillIncreaseAmount", &ShopManager::buyNewSkillIncreaseAmount)
      .FieldFn("currentPurchaseNewSkillPrice", [](ShopManager& s) -> Money& { return s.currentPurchaseNewSkillPrice; })
      .Field("skillOrderIndex", &ShopManager::skillOrderIndex)
      .FieldFn("equipState", [](ShopManager& s) -> bool& { return s.equipState; })
      .Field("EquipableSkillNumber", &ShopManager::EquipableSkillNumber)
      .Field("skillList", &ShopManager::skillList)
      .Field("skillBackgroundPanel", &ShopManager::skillBackgroundPanel)
      .Field("skillDeactiveColor", &ShopManager::skillDeactiveColor)
      .Field("getSkillCoolTimeUpgradeNumber", &ShopManager::getSkillCoolTimeUpgradeNumber)
      .Field("skillCoolTimeUpgradePanel", &ShopManager::skillCoolTimeUpgradePanel)
      .Field("skillCoolTimeUpgradeTitleText", &ShopManager::skillCoolTimeUpgradeTitleText)
      .Field("skillCoolTimeUpgradeExplanationText", &ShopManager::skillCoolTimeUpgradeExplanationText)
      .Field("yesSkillCoolTimeButtonText", &ShopManager::yesSkillCoolTimeButtonText)
      .Field("noSkillCoolTimeButtonText", &ShopManager::noSkillCoolTimeButtonText)
      .Op("FixCoolTimeUpgradeData", &ShopManager::FixCoolTimeUpgradeData)
      .Op("SetSkillUpgradeProperty", &ShopManager::SetSkillUpgradeProperty)
      .Op("CheckPurchaseNewSkillAvailable", &ShopManager::CheckPurchaseNewSkillAvailable)
      .Op("SetAvailableSkillList", &ShopManager::SetAvailableSkillList)
      .Op("InitSkilCoolTimeDecreaser", &ShopManager::InitSkilCoolTimeDecreaser)
      .Op("CalculateSkillAvailablePoint", &ShopManager::CalculateSkillAvailablePoint)
      .Op("SetCoolTimeUpgradedSkillSlots", &ShopManager::SetCoolTimeUpgradedSkillSlots)
      .Op("PurchaseNewSkill", &ShopManager::PurchaseNewSkill)
      .Op("PurchaseSkillUpgrade", &ShopManager::PurchaseSkillUpgrade)
      .Op("EquipSkillButton", &ShopManager::EquipSkillButton)
      .Op("CancelEquipSkill", &ShopManager::CancelEquipSkill)
      .Op("SkillExplanationText", &ShopManager::SkillExplanationText)
      .Op("ClickSkillButton", &ShopManager::ClickSkillButton)
      .OpFn("CoolTimeDecreaser",
            [](ShopManager& s, int slot) {
              // StartCoolTimeDecreaser quietly ignores a slot out of range, so the check here is
              // what tells the caller about a wrong number.
              if (slot < 0 || slot > 3) throw std::runtime_error("no slot " + std::to_string(slot));
              // Goes through the starter and not straight to the routine, so a countdown already
              // running on the slot is stopped first.
              s.StartCoolTimeDecreaser(slot);
            })
      .Op("FullCoolTime", &ShopManager::FullCoolTime)
      .Op("SetCoolTimeUpgradeButtons", &ShopManager::SetCoolTimeUpgradeButtons)
      .Op("GetSkillCoolTimeUpgrade", &ShopManager::GetSkillCoolTimeUpgrade)
      .Op("SetSkillCoolTimePanelText", &ShopManager::SetSkillCoolTimePanelText)
      .Op("YesUpgradeSkillCoolTime", &ShopManager::YesUpgradeSkillCoolTime)
      .Op("NoUpgradeSkillCoolTime", &ShopManager::NoUpgradeSkillCoolTime);
}

}  // namespace df
