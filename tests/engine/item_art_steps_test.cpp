// Every item level looks different from its neighbours at a glance: painted
// at board size over its board's floor, each picture is at least kFloor
// apart (engine/media/picture_glance.h) from the level below it.
//
// Why 24: the pairs a play test found alike at a glance (weapon levels 5 to 9,
// five grey swords, and the two thin red vials of potion levels 0 and 1)
// measured 17 to 22 on this scale; pairs nobody mixes up (a shield's outline
// or colour changing) measure 40 to 80. docs/item_contact_sheet.png shows them all
// (tools/contact_sheet.sh writes it and prints every figure).
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "../../tools/contact_sheet/item_board_look.h"
#include "engine/media/picture.h"

namespace df {
namespace {

constexpr double kFloor = 24.0;

const PictureLibrary& Items() {
  static const PictureLibrary lib = [] {
    PictureLibrary l;
    l.LoadDirectory(std::string(DF_SOURCE_DIR) + "/assets/art/items");
    return l;
  }();
  return lib;
}

Picture Square(const char* fill, float r) {
  return ParsePicture(nlohmann::json::parse(std::string(R"({"w":128,"h":128,"shapes":[{"kind":"circle","c":[64,64],"r":)") +
                                            std::to_string(r) + R"(,"fill":")" + fill + R"("}]})"),
                      "test");
}

TEST(ItemArtSteps, TheMeasureSeesColourAndOutlineButNotSpecks) {
  const Picture base = Square("#c0c0c8", 40);
  struct Case {
    const char* what;
    Picture other;
    bool apart;
  } cases[] = {
      {"another colour", Square("#c07010", 40), true},
      {"another size", Square("#c0c0c8", 26), true},
      {"the same", Square("#c0c0c8", 40), false},
      {"a shade lighter", Square("#c8c8d0", 40), false},
  };
  const RasterImage a = PaintItemOnBoard(base, 0);
  for (const Case& c : cases)
    EXPECT_EQ(ItemGlanceDistance(a, PaintItemOnBoard(c.other, 0), 0) >= kFloor, c.apart) << c.what;
}

TEST(ItemArtSteps, EveryLevelDiffersAtAGlanceFromTheOneBefore) {
  for (int category = 0; category < 3; ++category) {
    RasterImage previous;
    for (int level = 0; level < 32; ++level) {
      const Picture* p = Items().Find(ItemPictureName(category, level));
      ASSERT_NE(p, nullptr) << ItemPictureName(category, level);
      RasterImage img = PaintItemOnBoard(*p, category);
      if (level > 0) {
        EXPECT_GE(ItemGlanceDistance(previous, img, category), kFloor)
            << ItemPictureName(category, level) << " looks like the level before";
      }
      previous = std::move(img);
    }
  }
}

}  // namespace
}  // namespace df
