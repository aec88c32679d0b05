// live_components.cpp — sorted insertion and removal with a walking cursor.
#include "engine/scene/live_components.h"

#include <algorithm>

namespace df {

void LiveComponents::Insert(Component* c, uint64_t stamp) {
  auto at = std::lower_bound(items_.begin(), items_.end(), stamp,
                             [](const Item& i, uint64_t s) { return i.stamp < s; });
  if (at != items_.end() && at->stamp == stamp) return;  // already live
  const std::ptrdiff_t pos = at - items_.begin();
  items_.insert(at, Item{stamp, c});
  if (cursor_ != kIdle && pos <= cursor_) ++cursor_;
}

void LiveComponents::Erase(Component* c, uint64_t stamp) {
  auto at = std::lower_bound(items_.begin(), items_.end(), stamp,
                             [](const Item& i, uint64_t s) { return i.stamp < s; });
  if (at == items_.end() || at->component != c) return;
  const std::ptrdiff_t pos = at - items_.begin();
  items_.erase(at);
  // The element under the cursor moving back (or being the one removed) must
  // not make the walk skip the next one.
  if (cursor_ != kIdle && pos <= cursor_) --cursor_;
}

}  // namespace df
