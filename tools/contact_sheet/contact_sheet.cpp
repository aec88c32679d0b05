// contact_sheet.cpp — every item picture at the size the board shows it, on
// its board's floor colour, in one PNG: weapons, shields, potions, two rows
// of sixteen levels each (0-15 above 16-31). It also prints how far apart at
// a glance each level is from the one before (engine/media/picture_glance.h),
// the figure tests/engine/item_art_steps_test.cpp holds to a floor.
//
// Usage: df_contact_sheet ART_DIR OUT.png   (tools/contact_sheet.sh runs it)
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "item_board_look.h"
#include "engine/media/png_writer.h"

using namespace df;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: df_contact_sheet ART_DIR OUT.png\n");
    return 2;
  }
  PictureLibrary lib;
  try {
    lib.LoadDirectory(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  constexpr int kCell = 88, kCols = 16, kGap = 8;
  const int itemPx = static_cast<int>(128 * kItemBoardScale + 0.5f);
  RasterImage sheet;
  sheet.w = kCols * kCell;
  sheet.h = 3 * (2 * kCell + kGap) - kGap;
  sheet.rgba.assign(static_cast<size_t>(sheet.w) * sheet.h, 0xff000000u);
  for (int c = 0; c < 3; ++c) {
    const PictureColor bg = kItemBoardFloor[c];
    const int top = c * (2 * kCell + kGap);
    for (int y = top; y < top + 2 * kCell; ++y)
      for (int x = 0; x < sheet.w; ++x) {
        // A faint checker shows the cells without drawing over the items.
        const int lift = ((x / kCell + (y - top) / kCell) % 2) ? 6 : 0;
        uint8_t px[4] = {static_cast<uint8_t>(bg.r + lift), static_cast<uint8_t>(bg.g + lift),
                         static_cast<uint8_t>(bg.b + lift), 255};
        std::memcpy(&sheet.rgba[static_cast<size_t>(y) * sheet.w + x], px, 4);
      }
    std::printf("%s: glance distance from the level before:", kItemCategoryNames[c]);
    RasterImage previous;
    for (int level = 0; level < 32; ++level) {
      const Picture* p = lib.Find(ItemPictureName(c, level));
      if (!p) {
        std::fprintf(stderr, "missing picture %s\n", ItemPictureName(c, level).c_str());
        return 2;
      }
      const RasterImage img = PaintItemOnBoard(*p, c);
      if (level > 0) std::printf(" %d:%.0f", level, ItemGlanceDistance(previous, img, c));
      const int ox = (level % kCols) * kCell + (kCell - itemPx) / 2;
      const int oy = top + (level / kCols) * kCell + (kCell - itemPx) / 2;
      // Paint with the picture's own alpha over the cell (the checker shows through).
      const RasterImage raw = Rasterise(*p, kItemBoardScale);
      for (int y = 0; y < raw.h; ++y)
        for (int x = 0; x < raw.w; ++x) {
          const RasterImage::Pixel s = raw.At(x, y);
          auto* d = reinterpret_cast<uint8_t*>(&sheet.rgba[static_cast<size_t>(oy + y) * sheet.w + ox + x]);
          const float a = s.a / 255.f;
          d[0] = static_cast<uint8_t>(s.r * a + d[0] * (1 - a) + 0.5f);
          d[1] = static_cast<uint8_t>(s.g * a + d[1] * (1 - a) + 0.5f);
          d[2] = static_cast<uint8_t>(s.b * a + d[2] * (1 - a) + 0.5f);
        }
      previous = img;
    }
    std::printf("\n");
  }
  if (!WritePng(sheet, argv[2])) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("wrote %s (%dx%d)\n", argv[2], sheet.w, sheet.h);
  return 0;
}
