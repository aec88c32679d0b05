// live_components.h — the components a frame updates, in creation order.
//
// A scene keeps thousands of components while a few hundred are awake: pooled
// enemies, hidden panels and the board's spare items sit switched off. The
// frame walks this list instead of every component, so an idle frame costs
// what is alive. A component is in the list while it is enabled, attached and
// its object is active in the hierarchy; the scene tells the list each time
// one of those changes.
//
// Hooks run while the frame walks the list and may switch components on or
// off anywhere in it. The walk keeps a cursor that insertions and removals
// before it shift, so every component is visited exactly as the scene's
// creation order says: one switched on ahead of the cursor is updated this
// frame, one switched on behind it waits for the next, as a walk over all
// components checking each one's flags would do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace df {

class Component;

class LiveComponents {
 public:
  // Creation stamp of the next component; stamps only grow.
  uint64_t NextStamp() { return nextStamp_++; }
  uint64_t peekStamp() const { return nextStamp_; }

  void Insert(Component* c, uint64_t stamp);
  void Erase(Component* c, uint64_t stamp);
  size_t size() const { return items_.size(); }

  // Visits the live components stamped before `limit`, in stamp order, safe
  // against the visitor switching any component on or off.
  template <class F>
  void Walk(uint64_t limit, F&& visit) {
    for (cursor_ = 0; cursor_ < static_cast<std::ptrdiff_t>(items_.size()); ++cursor_) {
      const Item it = items_[static_cast<size_t>(cursor_)];
      if (it.stamp >= limit) break;
      visit(it.component);
    }
    cursor_ = kIdle;
  }

 private:
  struct Item {
    uint64_t stamp;
    Component* component;
  };
  static constexpr std::ptrdiff_t kIdle = PTRDIFF_MAX;
  std::vector<Item> items_;  // sorted by stamp
  std::ptrdiff_t cursor_ = kIdle;
  uint64_t nextStamp_ = 0;
};

}  // namespace df
