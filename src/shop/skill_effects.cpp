// skill_effects.cpp — the skill executor's effects.
#include "shop/skill_manager.h"

#include "engine/automation/registry.h"

namespace df {

void SkillManager::ActivateSkill(int) {}
Money SkillManager::CalculateGetMoney() { return Money{}; }

void SkillManager::Expose(Registry& r) {
  r.Component<SkillManager>("SkillManager")
      .Op("ActivateSkill", &SkillManager::ActivateSkill)
      .Op("CalculateGetMoney", &SkillManager::CalculateGetMoney);
}

}  // namespace df
