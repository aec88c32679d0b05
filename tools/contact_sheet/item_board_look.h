// item_board_look.h — an item picture as the board shows it: at the board's
// size in the default 450x800 window, over its board's floor colour. Shared
// by the contact sheet (df_contact_sheet) and the test that keeps every level
// visibly apart from its neighbours (tests/engine/item_art_steps_test.cpp).
#pragma once

#include <cstdio>
#include <string>

#include "engine/media/picture_glance.h"

namespace df {

// 128-px picture box, 1.28 world units, 62.5 window px per world unit: 80 px.
inline constexpr float kItemBoardScale = 0.625f;
// A glance block: a tenth of the item across (8 px at board size).
inline constexpr int kItemGlanceBlock = 8;
inline constexpr const char* kItemCategoryNames[3] = {"weapon", "shield", "potion"};
// Each board's floor tint (assets/scene/shop.json) over the shop backdrop.
inline constexpr PictureColor kItemBoardFloor[3] = {{37, 24, 42, 255}, {25, 31, 46, 255}, {27, 37, 32, 255}};

inline std::string ItemPictureName(int category, int level) {
  char name[32];
  std::snprintf(name, sizeof name, "%s_%02d", kItemCategoryNames[category], level);
  return name;
}

inline RasterImage PaintItemOnBoard(const Picture& p, int category) {
  return PaintOver(p, kItemBoardScale, kItemBoardFloor[category]);
}

inline double ItemGlanceDistance(const RasterImage& a, const RasterImage& b, int category) {
  return GlanceDistance(a, b, kItemGlanceBlock, kItemBoardFloor[category]);
}

}  // namespace df
