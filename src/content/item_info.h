// item_info.h — one catalogued item level of one category, and the settings
// that are not content (store addresses and service names).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/money.h"

namespace df {

class Registry;

struct ItemInfo {
  std::string sprite;        // picture name
  int categoryNumber = 0;    // 0 weapon, 1 shield, 2 potion; descriptive only
  float itemLevel = 0;       // descriptive only
  Money abilityAmount;       // damage, health or health restored
  std::string effectName;    // pool tag of the basic attack's hit effect (weapons)
  int sfxNumber = 0;         // attack sound index (weapons)

  static void Expose(Registry& r);
};

struct SiblingApp {
  std::string packageId;     // desktop entry identifier checked for "installed"
  std::string storeUrl;      // http(s) address of its store page
};

struct Settings {
  std::string savedGameName;     // the cloud saved game's name
  std::string leaderboardId;
  std::string storeUrl;          // this game's store page
  std::array<SiblingApp, 4> siblings;

  static void Expose(Registry& r);
};

}  // namespace df
