// skill_list_view.cpp — the skill list's rows window and the slots' wobble.
#include "shop/skill_list_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/automation/registry.h"
#include "engine/context.h"
#include "engine/ui/events.h"
#include "engine/ui/ui.h"

namespace df {

int SkillListView::MaxFirstRow() const {
  const int rows = static_cast<int>(gameObject().children().size());
  return std::max(0, rows - std::max(1, visibleRows));
}

void SkillListView::ScrollTo(int index) {
  if (index < firstRow) firstRow = index;
  else if (index >= firstRow + visibleRows) firstRow = index - visibleRows + 1;
  Layout();
}

void SkillListView::Layout() {
  firstRow = std::clamp(firstRow, 0, MaxFirstRow());
  int i = 0;
  for (const auto& child : gameObject().children()) {
    const int p = i++ - firstRow;
    const bool shown = p >= 0 && p < visibleRows;
    if (child->activeSelf() != shown) child->SetActive(shown);
    if (auto* rt = child->GetComponent<RectTransform>()) rt->anchoredPosition.y = top - static_cast<float>(p) * rowHeight;
  }
  if (moreAbove && moreAbove->activeSelf() != (firstRow > 0)) moreAbove->SetActive(firstRow > 0);
  const bool below = firstRow < MaxFirstRow();
  if (moreBelow && moreBelow->activeSelf() != below) moreBelow->SetActive(below);
}

// Measured from the press, not from where the drag began past the event system's threshold.
void SkillListView::OnPointerDown(const PointerEvent& e) {
  dragFirstRow_ = firstRow;
  dragStartY_ = e.canvas.y;
}

void SkillListView::OnDrag(const PointerEvent& e) {
  // Pushing the list up brings the rows below into view.
  const float rows = (e.canvas.y - dragStartY_) / rowHeight;
  firstRow = dragFirstRow_ + static_cast<int>(std::lround(rows));
  Layout();
}

void SkillListView::Expose(Registry& r) {
  r.Component<SkillListView>("SkillListView")
      .Field("visibleRows", &SkillListView::visibleRows)
      .Field("rowHeight", &SkillListView::rowHeight)
      .Field("top", &SkillListView::top)
      .Field("firstRow", &SkillListView::firstRow)
      .Field("moreAbove", &SkillListView::moreAbove)
      .Field("moreBelow", &SkillListView::moreBelow)
      .Op("ScrollTo", &SkillListView::ScrollTo)
      .Op("Layout", &SkillListView::Layout);
}

void SkillSlotShake::Update() {
  if (!animator_) {
    animator_ = gameObject().GetComponent<Animator>();
    if (animator_) animator_->WakeOnBoolSet(this);
  }
  static const std::string kShake = "Shake";  // made once, not on every frame's ask
  float& rotation = gameObject().transform.localRotation;
  if (!animator_ || !animator_->GetBool(kShake)) {
    rotation = 0.f;  // at rest: no clock, no sine
    // Nothing else turns a slot, so it stays at rest until its Animator's
    // bools change. Without an Animator there is nothing to wake it.
    if (animator_) SleepUpdates();
    return;
  }
  const double t = ctx().time.realtimeSinceStartup;
  rotation = amplitude * static_cast<float>(std::sin(t * frequency * 2.0 * 3.14159265358979));
}

void SkillSlotShake::Expose(Registry& r) {
  r.Component<SkillSlotShake>("SkillSlotShake")
      .Field("amplitude", &SkillSlotShake::amplitude)
      .Field("frequency", &SkillSlotShake::frequency);
}

}  // namespace df
