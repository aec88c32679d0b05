// skill.h — one skill of the skill shop: its texts, cooldown, price rule and
// the strength of its effect per level.
//
// Content asset (assets/content/skills.json, eleven of them, indexed by skill
// number). Every field but currentPrice is content; currentPrice is computed at
// run time and kept with the skill.
#pragma once

#include <string>

#include "core/money.h"

namespace df {

class Registry;

struct Skill {
  std::string engTitle;          // title, second text set
  std::string korTitle;          // title, Korean
  std::string engExplanation;    // description, second text set
  std::string korExplanation;    // description, Korean
  std::string sprite;            // icon picture name (row and slot)
  int maxLevel = 0;              // highest level that can be bought
  float basicAmount = 0.f;       // strength of the effect at level 0
  float increaseAmount = 0.f;    // growth of the strength per level
  Money basicPrice;              // gold price of level 0 → 1
  float increasePriceAmount = 0.f;  // price factor per level (exponential rule)
  float coolTime = 0.f;          // seconds, before evolution
  Money currentPrice;            // gold price of the next level (run time)

  static void Expose(Registry& r);
};

constexpr int kSkillCount = 11;

// Skills whose strength adds per level (durations and counts); the others multiply.
inline bool SkillAddsPerLevel(int skillNum) { return skillNum == 6 || skillNum == 7 || skillNum == 9; }

// A(s, n): the strength of skill s at level n, in single precision.
inline float SkillAmount(const Skill& skill, int skillNum, int level) {
  const float n = static_cast<float>(level);
  if (SkillAddsPerLevel(skillNum)) return skill.increaseAmount * n + skill.basicAmount;
  return (skill.increaseAmount * n + 1.f) * skill.basicAmount;
}

}  // namespace df
