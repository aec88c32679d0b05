// core_content.h — the item catalog, the first-run state and the settings,
// loaded once per process from assets/content/ and validated on the way in.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/item_info.h"

namespace df {

inline constexpr int kCategoryCount = 3;
inline constexpr int kCatalogLevels = 32;  // levels 0..31 have their own entry

struct CoreContent {
  bool loaded = false;
  std::array<std::vector<ItemInfo>, kCategoryCount> catalog;  // [category][level]
  nlohmann::json initialState;  // first-run values of the state record (validated by DataManager)
  Settings settings;
};

// Loads items.json, initial_state.json and settings.json; throws ContentError.
void LoadCoreContent(CoreContent& out, const std::string& assetsDir);

}  // namespace df
