// item_info_manager.h — the item catalog and the ability of uncatalogued levels.
#pragma once

#include <vector>

#include "content/item_info.h"
#include "core/money.h"
#include "engine/scene/scene.h"

namespace df {

class Registry;
class Context;

class ItemInfoManager : public NamedComponent<ItemInfoManager> {
 public:
  static constexpr const char* kTypeName = "ItemInfoManager";
  static ItemInfoManager* Instance(Context& ctx);

  std::vector<ItemInfo*> weapons;   // by level, 0..31 at least
  std::vector<ItemInfo*> shields;
  std::vector<ItemInfo*> portions;

  // The ability of an item: the catalog amount up to the last catalogued
  // level, then ×1.7 (single precision) per level above it; zero for an
  // unknown category.
  Money CalculateItemInfo(int categoryNumber, int level) const;
  // The catalog entry a level shows (the last catalogued one above it), or null.
  const ItemInfo* EntryFor(int categoryNumber, int level) const;

  void Awake() override;
  static void Expose(Registry& r);
};

}  // namespace df
