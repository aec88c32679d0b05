// skill_list_view.h — two small interface components of the skill side.
//
// SkillListView: the skill panel's list, which holds more rows than fit. It
// stacks its children top-down in sibling order (the shop reorders them so
// learned skills come first), shows a window of whole rows and scrolls by
// whole rows when dragged, so no row ever hangs half outside the panel.
//
// SkillSlotShake: wobbles a slot while its Animator's "Shake" is on (equip
// mode), on real time, since equip mode pauses the game.
#pragma once

#include "engine/scene/scene.h"

namespace df {

class Registry;

class SkillListView : public NamedComponent<SkillListView> {
 public:
  static constexpr const char* kTypeName = "SkillListView";
  int visibleRows = 4;       // rows shown at once
  float rowHeight = 112.f;   // reference px from one row's centre to the next
  float top = 0.f;           // anchored y of the first shown row's centre
  int firstRow = 0;          // first shown row, by sibling position
  GameObject* moreAbove = nullptr;  // hint shown while rows are hidden above
  GameObject* moreBelow = nullptr;  // and below

  // Scrolls the least needed to show the row at sibling position `index`.
  void ScrollTo(int index);
  void Layout();

  bool wantsPointer() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void Start() override { Layout(); }
  void Update() override { Layout(); }
  static void Expose(Registry& r);

 private:
  int dragFirstRow_ = 0;
  float dragStartY_ = 0.f;  // canvas px
  int MaxFirstRow() const;
};

class SkillSlotShake : public NamedComponent<SkillSlotShake> {
 public:
  static constexpr const char* kTypeName = "SkillSlotShake";
  float amplitude = 7.f;   // degrees
  float frequency = 3.f;   // wobbles per second of real time
  void Update() override;
  static void Expose(Registry& r);

 private:
  // Found once: a component lives as long as its object, and this runs every frame.
  class Animator* animator_ = nullptr;
};

}  // namespace df
