// items.h — one item lying on a merge board.
//
// The item template (assets/scene/prefabs/item.json) carries an image, a
// circular trigger collider, a hidden child text "LevelText" (the level
// badge) and this component, which takes the item's pointer events: every
// drag step moves it (Moving), letting go tries a merge (CheckMergable).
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
  void OnDrag(const PointerEvent&) override { Moving(); }
  void OnPointerUp(const PointerEvent&) override { CheckMergable(); }
  static void Expose(Registry& r);

 private:
  ShopManager* Shop();
};

}  // namespace df
