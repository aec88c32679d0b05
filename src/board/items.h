// items.h — one item lying on a merge board.
//
// The item template (assets/scene/prefabs/item.json) carries an image, a
// circular trigger collider, a hidden child text "LevelText" (the level
// badge) and this component, which takes the item's pointer events: every
// drag step moves it (Moving), letting go tries a merge (CheckMergable).
// While held it is lifted above the board (item_lift.cpp).
#pragma once

#include "engine/scene/scene.h"

namespace df {

class Registry;
class Collider2D;
class Image;
class Text;
class ShopManager;

class Items : public NamedComponent<Items> {
 public:
  static constexpr const char* kTypeName = "Items";

  int categoryNumber = 0;           // 0 weapon, 1 shield, 2 potion
  int itemLevel = 0;                // 0 upwards
  Collider2D* coll = nullptr;       // found at creation
  ShopManager* shopManager = nullptr;   // "ShopManager"
  GameObject* tutorialManager = nullptr;  // "TutorialManager", when the scene has one

  Image* image() const;
  Text* levelBadge() const;         // the child "LevelText"

  // Follows the pointer, clamped to the board.
  void Moving();
  // Merges with the first item of the same category and level under this one's centre.
  void CheckMergable();

  void Awake() override;
  bool wantsPointer() const override { return true; }
  // Held: lifted (item_lift.cpp). Each drag step moves it, then its shadow and the lit partner follow.
  void OnPointerDown(const PointerEvent&) override;
  void OnDrag(const PointerEvent&) override {
    Moving();
    FollowLift();
  }
  // Let go: set down, CheckMergable, and a shake when it lies on an item it cannot merge with.
  void OnPointerUp(const PointerEvent&) override;
  void OnDestroy() override;
  static void Expose(Registry& r);

  bool lifted() const { return lifted_; }
  // The first other item under this one's centre (of the same category and level when matchingOnly).
  Items* ItemUnderCentre(bool matchingOnly) const;

 private:
  ShopManager* Shop();
  void Lift();
  void FollowLift();
  void SetDown();
  void UnlightTarget();
  void ShakeNo();

  bool lifted_ = false;
  Vec2 restScale_{1.f, 1.f};
  ObjectHandle shadow_;     // "ItemShadow", just below the held item
  ObjectHandle litTarget_;  // the item a drop here would merge with
  ObjectHandle glow_;       // "MergeTargetGlow", the ring just below it
};

}  // namespace df
