// skill_manager.h — the skill executor: what each of the eleven skills does
// in battle when its slot fires (missiles, lightning, meteors, fire, heal,
// shield, rage, the money fountain, item charging, cooldown decrease).
//
// The slots (ShopManager) decide when a skill fires and count its cooldown;
// this component only carries the skill out.
#pragma once

#include "core/money.h"
#include "engine/scene/scene.h"

namespace df {

class Registry;

class SkillManager : public NamedComponent<SkillManager> {
 public:
  static constexpr const char* kTypeName = "SkillManager";

  // Carries out skill `skillNum` (0–10) once; refused while the demon is dead.
  void ActivateSkill(int skillNum);
  // The money fountain's base per tick: the stage's reward base × 0.5.
  Money CalculateGetMoney();

  static void Expose(Registry& r);
};

}  // namespace df
