// item_info_manager.cpp — singleton, catalog binding and CalculateItemInfo.
#include "core/item_info_manager.h"

#include <cmath>

#include "content/core_content.h"
#include "core/core_statics.h"
#include "core/money_json.h"
#include "engine/context.h"
#include "engine/automation/registry.h"

namespace df {

namespace {
constexpr int kItemLastNumber = kCatalogLevels - 1;  // 31
}

ItemInfoManager* ItemInfoManager::Instance(Context& ctx) { return ctx.Get<CoreStatics>().itemInfoManager; }

void ItemInfoManager::Awake() {
  CoreStatics& s = ctx().Get<CoreStatics>();
  // The first instance to wake registers itself; a later one destroys its own game object and
  // returns before its lists are filled.
  if (s.itemInfoManager != nullptr) {
    scene().Destroy(&gameObject());
    return;
  }
  s.itemInfoManager = this;
  scene().DontDestroyOnLoad(&gameObject());
  CoreContent& content = ctx().Get<CoreContent>();
  // The order here must match the category numbers that EntryFor maps to lists: 0, 1, 2.
  std::vector<ItemInfo*>* lists[3] = {&weapons, &shields, &portions};
  for (int c = 0; c < kCategoryCount; ++c) {
    lists[c]->clear();
    // Stores the address of the content's own entry, not a copy, so the catalog's elements must
    // not move while these lists are in use.
    for (auto& e : content.catalog[static_cast<size_t>(c)]) lists[c]->push_back(&e);
  }
}

const ItemInfo* ItemInfoManager::EntryFor(int category, int level) const {
  const std::vector<ItemInfo*>* list = category == 0 ? &weapons : category == 1 ? &shields : category == 2 ? &portions : nullptr;
  // The empty check also keeps back() below valid.
  if (!list || list->empty() || level < 0) return nullptr;
  // Level 40 reads index 31; a list too short for the index yields its last entry.
  const size_t i = static_cast<size_t>(std::min(level, kItemLastNumber));
  return i < list->size() ? (*list)[i] : list->back();
}

Money ItemInfoManager::CalculateItemInfo(int category, int level) const {
  const ItemInfo* e = EntryFor(category, level);
  if (!e) return Money(0.0);
  if (level <= kItemLastNumber) return e->abilityAmount;
  // Growth counts from level 31: level 33 gives 1.7^2, about 2.89 times the entry's amount. Float
  // arguments keep the power in single precision before it is widened.
  const float factor = std::pow(1.7f, static_cast<float>(level - kItemLastNumber));
  return e->abilityAmount * Money(static_cast<double>(factor));
}

void ItemInfoManager::Expose(Registry& r) {
  ItemInfo::Expose(r);
  r.Component<ItemInfoManager>(kTypeName)
      .Field("weapons", &ItemInfoManager::weapons)
      .Field("shields", &ItemInfoManager::shields)
      .Field("portions", &ItemInfoManager::portions)
      .Op("CalculateItemInfo", &ItemInfoManager::CalculateItemInfo);
}

}  // namespace df
