// upgrade.h — one upgrade line of the shop: titles, price rule, effect per level.
//
// Content asset (assets/content/upgrades.json). Every field but currentPrice
// is content; currentPrice is computed at run time and kept with the line.
#pragma once

#include <string>

#include "core/money.h"

namespace df {

class Registry;

struct Upgrade {
  std::string engTitle;          // title, second text set
  std::string korTitle;          // title, Korean
  std::string engExplanation;    // description, second text set
  std::string korExplanation;    // description, Korean
  std::string sprite;            // icon picture name
  int maxLevel = 0;              // highest level that can be bought
  float increaseAmount = 0.f;    // effect per level; meaning depends on the line
  Money basicPrice;              // price of level 0 → 1
  float increasePriceAmount = 0.f;  // added per level (increment rule) or factor per level (exponential)
  bool goldPrice = true;         // paid in gold, else in gems
  bool exponential = false;      // exponential price rule, else increment
  Money currentPrice;            // price of the next level (run time)

  static void Expose(Registry& r);
};

}  // namespace df
