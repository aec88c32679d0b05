// picture_test.cpp — vector pictures: parse errors, rasterised coverage,
// the PNG encoder, the picture library and the game's own art files.
//
// Set DF_PICTURE_SHEET=/some/file.png to also write a contact sheet of every
// item picture on a dark board for looking at them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/content_error.h"
#include "engine/media/picture.h"
#include "engine/media/png_writer.h"

namespace df {
namespace {

using nlohmann::json;

Picture Parse(const std::string& text) { return ParsePicture(json::parse(text), "test.json"); }

// One shape in a w x h box.
Picture Box(float w, float h, const std::string& shape) {
  return Parse(R"({"w":)" + std::to_string(w) + R"(,"h":)" + std::to_string(h) + R"(,"shapes":[)" + shape + "]}");
}

double AlphaSum(const RasterImage& img) {
  double s = 0;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) s += img.At(x, y).a / 255.0;
  return s;
}

int A(const RasterImage& img, int x, int y) { return img.At(x, y).a; }

TEST(PictureParse, BadFieldsNameFileFieldAndIndex) {
  const std::string ok = R"({"kind":"circle","c":[5,5],"r":2,"fill":"#ffffff"})";
  struct Case {
    std::string doc;
    std::string message;  // exact what()
  } cases[] = {
      {R"({"h":4,"shapes":[]})", "test.json: w: missing"},
      {R"({"w":"4","h":4,"shapes":[]})", "test.json: w: expected a number"},
      {R"({"w":0,"h":4,"shapes":[]})", "test.json: w: must be greater than 0"},
      {R"({"w":4,"h":4,"shapes":{}})", "test.json: shapes: expected a list"},
      {R"({"w":4,"h":4,"pivot":[0.5],"shapes":[]})", "test.json: pivot: expected [x, y]"},
      {R"({"w":4,"h":4,"colour":1,"shapes":[]})", "test.json: colour: unknown field"},
      {R"({"w":4,"h":4,"shapes":[)" + ok + R"(,{"kind":"circle","c":[1,1],"r":1,"fill":"#12345"}]})",
       "test.json: shapes[1].fill: bad colour \"#12345\""},
      {R"({"w":4,"h":4,"shapes":[{"kind":"rect","x":0,"y":0,"w":1,"h":1,"fill":"#gg0000"}]})",
       "test.json: shapes[0].fill: bad colour \"#gg0000\""},
      {R"({"w":4,"h":4,"shapes":[)" + ok + "," + ok + R"(,{"kind":"poly","points":[[0,0],[1,1],[2]],"fill":"#fff000"}]})",
       "test.json: shapes[2].points[2]: expected [x, y]"},
      {R"({"w":4,"h":4,"shapes":[{"kind":"poly","points":[[0,0],[1,"a"],[2,0]],"fill":"#fff000"}]})",
       "test.json: shapes[0].points[1][1]: expected a number"},
      {R"({"w":4,"h":4,"shapes":[{"kind":"poly","points":[[0,0],[1,1]],"fill":"#fff000"}]})",
       "test.json: shapes[0].points: needs at least 3 points, has 2"},
      {R"({"w":4,"h":4,"shapes":[{"kind":"line","points":[[0,0]],"width":1,"fill":"#fff000"}]})",
       "test.json: shapes[0].points: needs at least 2 points, has 1"},
      {R"({"w":4,"h":4,"shapes":[{"kind":"line","points":[[0,0],[1,1]],"fill":"#fff000"}]})",
       "test.json: shapes[0].width: missing"},
      {R"({"w":4,"h":4,"shapes":[{"kind":"line","points":[[0,0],[1,1]],"width":1,"cap":"square","fill":"#fff000"}]})",
       "test.json: shapes[0].cap: expected \"round\" or \"butt\""},
      {R"({"w":4,"h":4,"shapes":[{"kind":"star","fill":"#fff000"}]})",
       "test.json: shapes[0].kind: unknown kind \"star\" (poly, line, circle, ellipse, rect)"},
      {R"({"w":4,"h":4,"shapes":[{"fill":"#fff000"}]})", "test.json: shapes[0].kind: missing"},
      {R"({"w":4,"h":4,"shapes":[{"kind":"circle","c":[1,1],"r":1,"fil":"#fff000"}]})",
       "test.json: shapes[0].fil: unknown field"},
      {R"({"w":4,"h":4,"shapes":[{"kind":"circle","c":[1,1],"r":-1,"fill":"#fff000"}]})",
       "test.json: shapes[0].r: must be greater than 0"},
      {R"({"w":4,"h":4,"shapes":[{"kind":"circle","c":[1,1],"r":1}]})",
       "test.json: shapes[0]: paints nothing: give fill, grad or stroke"},
      {R"({"w":4,"h":4,"shapes":[{"kind":"circle","c":[1,1],"r":1,"stroke":"#000000"}]})",
       "test.json: shapes[0].sw: missing"},
      {R"({"w":4,"h":4,"shapes":[{"kind":"circle","c":[1,1],"r":1,"fill":"#000000","sw":2}]})",
       "test.json: shapes[0].sw: given without stroke"},
      {R"({"w":4,"h":4,"shapes":[{"kind":"rect","x":0,"y":0,"w":1,"h":1,"fill":"#000000","mirror":1}]})",
       "test.json: shapes[0].mirror: expected true or false"},
      {R"({"w":4,"h":4,"shapes":[{"kind":"rect","x":0,"y":0,"w":1,"h":1,
           "grad":{"from":"#000000","to":"#ff","p0":[0,0],"p1":[1,0]}}]})",
       "test.json: shapes[0].grad.to: bad colour \"#ff\""},
      {R"({"w":4,"h":4,"shapes":[{"kind":"rect","x":0,"y":0,"w":1,"h":1,
           "grad":{"from":"#000000","to":"#ffffff","p0":[1,1],"p1":[1,1]}}]})",
       "test.json: shapes[0].grad: p0 and p1 must differ"},
      {R"({"w":4,"h":4,"shapes":[{"kind":"rect","x":0,"y":0,"w":1,"h":1,"fill":"#000000",
           "grad":{"from":"#000000","to":"#ffffff","p0":[0,0],"p1":[1,1]}}]})",
       "test.json: shapes[0].grad: use either fill or grad, not both"},
      {R"([1,2])", "test.json: expected a JSON object"},
  };
  for (const Case& c : cases) {
    try {
      ParsePicture(json::parse(c.doc), "test.json");
      ADD_FAILURE() << "accepted: " << c.doc;
    } catch (const ContentError& e) {
      EXPECT_EQ(e.what(), c.message) << c.doc;
    }
  }
}

TEST(PictureParse, DefaultsAndFields) {
  Picture p = ParsePicture(json::parse(R"({"w":128,"h":64,"shapes":[
      {"kind":"line","points":[[0,0],[5,5]],"width":3,"cap":"butt","stroke":"#00000080","sw":1,
       "fill":"#FFaa00","mirror":true,"rot":30,"tx":2,"ty":-1}]})"),
                           "art/items/sword.json");
  EXPECT_EQ(p.name, "sword");
  EXPECT_FLOAT_EQ(p.ppu, 100.f);
  EXPECT_EQ(p.pivot, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(p.WorldSize(), (Vec2{1.28f, 0.64f}));
  const PictureShape& s = p.shapes.at(0);
  EXPECT_EQ(s.kind, ShapeKind::Line);
  EXPECT_FALSE(s.roundCaps);
  EXPECT_EQ(*s.fill, (PictureColor{255, 170, 0, 255}));
  EXPECT_EQ(*s.stroke, (PictureColor{0, 0, 0, 128}));
  EXPECT_TRUE(s.mirror);
  EXPECT_EQ(s.shift, (Vec2{2, -1}));
}

TEST(PictureRaster, FilledRectCoversExactlyItsPixels) {
  RasterImage img = Rasterise(Box(16, 16, R"({"kind":"rect","x":2,"y":3,"w":10,"h":5,"fill":"#ff000080"})"), 1.f);
  ASSERT_EQ(img.w, 16);
  ASSERT_EQ(img.h, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      bool inside = x >= 2 && x < 12 && y >= 3 && y < 8;
      EXPECT_EQ(A(img, x, y), inside ? 128 : 0) << x << "," << y;
    }
  // Straight alpha: the colour is not darkened by the coverage.
  RasterImage::Pixel p = img.At(5, 5);
  EXPECT_EQ(p.r, 255);
  EXPECT_EQ(p.g, 0);

  // Half-pixel edges give half-covered border pixels; the size follows the scale.
  RasterImage half = Rasterise(Box(16, 16, R"({"kind":"rect","x":2.5,"y":3,"w":4,"h":2,"fill":"#ffffff"})"), 1.f);
  EXPECT_NEAR(A(half, 2, 3), 128, 2);
  EXPECT_EQ(A(half, 3, 3), 255);
  EXPECT_NEAR(A(half, 6, 4), 128, 2);
  RasterImage big = Rasterise(Box(10, 5, R"({"kind":"rect","x":0,"y":0,"w":10,"h":5,"fill":"#ffffff"})"), 2.5f);
  EXPECT_EQ(big.w, 25);
  EXPECT_EQ(big.h, 13);
}

TEST(PictureRaster, CircleAreaAndSoftEdge) {
  for (float scale : {1.f, 0.7f, 3.f}) {
    RasterImage img = Rasterise(Box(64, 64, R"({"kind":"circle","c":[32,32],"r":20,"fill":"#ffffff"})"), scale);
    double expected = std::numbers::pi * 20 * 20 * scale * scale;
    EXPECT_NEAR(AlphaSum(img), expected, expected * 0.005) << scale;
    int partial = 0;
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x) partial += A(img, x, y) > 0 && A(img, x, y) < 255;
    EXPECT_GT(partial, 20 * scale) << scale;  // an anti-aliased rim, not a hard edge
  }
}

TEST(PictureRaster, ConcaveAndSelfCrossingPolygons) {
  // A "U": the notch between the arms stays empty.
  RasterImage u = Rasterise(
      Box(20, 20, R"({"kind":"poly","points":[[2,2],[6,2],[6,14],[14,14],[14,2],[18,2],[18,18],[2,18]],"fill":"#ffffff"})"),
      1.f);
  EXPECT_EQ(A(u, 4, 4), 255);
  EXPECT_EQ(A(u, 16, 4), 255);
  EXPECT_EQ(A(u, 10, 16), 255);
  EXPECT_EQ(A(u, 10, 6), 0);
  EXPECT_NEAR(AlphaSum(u), 16 * 16 - 8 * 12, 0.5);

  // A pentagram's centre winds twice: the non-zero rule fills it.
  json star = {{"w", 100}, {"h", 100}};
  json pts = json::array();
  for (int i = 0; i < 5; ++i) {
    double t = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
    pts.push_back({50 + 45 * std::cos(t), 50 + 45 * std::sin(t)});
  }
  star["shapes"] = {{{"kind", "poly"}, {"points", pts}, {"fill", "#ffffff"}}};
  RasterImage s = Rasterise(ParsePicture(star, "star.json"), 1.f);
  EXPECT_EQ(A(s, 50, 50), 255);
  EXPECT_EQ(A(s, 50, 10), 255);  // near the top point
  EXPECT_EQ(A(s, 20, 20), 0);    // between two points
}

TEST(PictureRaster, MirrorIsSymmetricWithoutASeam) {
  // The half crosses the centre line and is translucent: the overlap must not blend twice.
  for (float scale : {1.f, 0.7f}) {
    RasterImage img = Rasterise(
        Box(40, 20, R"({"kind":"poly","points":[[5,5],[22,5],[22,15],[5,15]],"fill":"#ffffff80","mirror":true})"), scale);
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x) ASSERT_NEAR(A(img, x, y), A(img, img.w - 1 - x, y), 1) << x << "," << y;
    int centre = A(img, img.w / 2, img.h / 2);
    EXPECT_EQ(centre, 128) << scale;
    EXPECT_EQ(A(img, static_cast<int>(8 * scale), img.h / 2), 128) << scale;
  }
  // The gradient is mirrored too: red at both outer ends, blue at the centre.
  RasterImage g = Rasterise(Box(40, 10, R"({"kind":"rect","x":0,"y":0,"w":20,"h":10,"mirror":true,
      "grad":{"from":"#ff0000","to":"#0000ff","p0":[0,0],"p1":[20,0]}})"),
                            1.f);
  EXPECT_GT(g.At(0, 5).r, 240);
  EXPECT_GT(g.At(39, 5).r, 240);
  EXPECT_GT(g.At(19, 5).b, 230);
  EXPECT_GT(g.At(20, 5).b, 230);
}

TEST(PictureRaster, StrokeIsOneUniformRing) {
  // Translucent stroke on a sharp concave outline: joins and segments overlap,
  // yet every fully covered stroke pixel has the same alpha.
  RasterImage img = Rasterise(Box(60, 60, R"({"kind":"poly","points":[[10,10],[50,10],[30,30],[50,50],[10,50]],
      "fill":"#00ff00","stroke":"#ff000080","sw":4})"),
                              1.f);
  EXPECT_EQ(img.At(20, 30).g, 255);  // inside, away from the stroke
  EXPECT_EQ(A(img, 20, 30), 255);
  RasterImage::Pixel onEdge = img.At(30, 11);  // the stroke's inner half is over the fill
  EXPECT_EQ(onEdge.a, 255);
  EXPECT_GT(onEdge.r, 120);
  RasterImage::Pixel outside = img.At(30, 9);  // the stroke's outer half is alone
  EXPECT_NEAR(outside.a, 128, 2);
  EXPECT_NEAR(A(img, 10, 8), 128, 2);  // at a corner: the disc and two quads overlap
  EXPECT_NEAR(A(img, 8, 30), 128, 2);
  EXPECT_EQ(A(img, 5, 30), 0);
}

TEST(PictureRaster, LinesCapsAndRim) {
  const std::string base = R"({"kind":"line","points":[[10,10],[30,10]],"width":6,"fill":"#ffffff")";
  RasterImage butt = Rasterise(Box(40, 20, base + R"(,"cap":"butt"})"), 1.f);
  RasterImage round = Rasterise(Box(40, 20, base + "}"), 1.f);
  EXPECT_NEAR(AlphaSum(butt), 20 * 6, 0.5);
  EXPECT_NEAR(AlphaSum(round), 20 * 6 + std::numbers::pi * 9, 0.5);
  EXPECT_EQ(A(butt, 8, 10), 0);
  EXPECT_EQ(A(round, 8, 10), 255);

  // A stroked line shows the stroke colour on its rim and the fill down the middle.
  RasterImage rim = Rasterise(Box(40, 20, base + R"(,"stroke":"#000000","sw":2})"), 1.f);
  EXPECT_EQ(rim.At(20, 10).r, 255);
  EXPECT_EQ(rim.At(20, 7).r, 0);
  EXPECT_EQ(A(rim, 20, 6), 255);
  EXPECT_EQ(A(rim, 20, 5), 0);
}

TEST(PictureRaster, RotationShiftAndGradient) {
  // A 10x2 bar along +x, rotated 90 deg clockwise (so along +y), then shifted.
  RasterImage img = Rasterise(
      Box(20, 20, R"({"kind":"rect","x":0,"y":-1,"w":10,"h":2,"fill":"#ffffff","rot":90,"tx":10,"ty":5})"), 1.f);
  EXPECT_EQ(A(img, 9, 6), 255);
  EXPECT_EQ(A(img, 10, 14), 255);
  EXPECT_EQ(A(img, 9, 16), 0);
  EXPECT_EQ(A(img, 14, 6), 0);
  EXPECT_NEAR(AlphaSum(img), 20, 0.1);

  // Gradient points rotate with the shape: red at the shape's start, blue at its end.
  RasterImage g = Rasterise(Box(20, 20, R"({"kind":"rect","x":0,"y":-1,"w":10,"h":2,"rot":90,"tx":10,"ty":5,
      "grad":{"from":"#ff0000","to":"#0000ff","p0":[0,0],"p1":[10,0]}})"),
                            1.f);
  EXPECT_GT(g.At(10, 5).r, 200);
  EXPECT_GT(g.At(10, 14).b, 200);
}

TEST(PictureRaster, RejectsBadScale) {
  Picture p = Box(10, 10, R"({"kind":"circle","c":[5,5],"r":2,"fill":"#ffffff"})");
  EXPECT_THROW(Rasterise(p, 0.f), std::invalid_argument);
  EXPECT_THROW(Rasterise(p, -1.f), std::invalid_argument);
  EXPECT_THROW(Rasterise(p, NAN), std::invalid_argument);
  EXPECT_THROW(Rasterise(p, 1000.f), std::invalid_argument);
}

TEST(PngWriter, EncodesKnownBytes) {
  // Reference bytes made by an independent encoder (zlib level 0) for the same 2x1 image.
  const uint8_t expected[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
      0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4, 0x22, 0x7f,
      0x8a, 0x00, 0x00, 0x00, 0x14, 0x49, 0x44, 0x41, 0x54, 0x78, 0x01, 0x01, 0x09, 0x00, 0xf6, 0xff,
      0x00, 0xff, 0x00, 0x00, 0x80, 0x00, 0x00, 0xff, 0xff, 0x0d, 0x7e, 0x03, 0x7e, 0xb3, 0xf6, 0x6b,
      0x41, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  RasterImage img;
  img.w = 2, img.h = 1;
  img.rgba.resize(2);
  const uint8_t px[8] = {255, 0, 0, 128, 0, 0, 255, 255};
  std::memcpy(img.rgba.data(), px, 8);
  std::vector<uint8_t> png = EncodePng(img);
  EXPECT_EQ(png, std::vector<uint8_t>(std::begin(expected), std::end(expected)));

  RasterImage bad;
  bad.w = 3, bad.h = 3;  // no pixels behind the size
  EXPECT_TRUE(EncodePng(bad).empty());
  EXPECT_FALSE(WritePng(img, "/nonexistent-folder/x.png"));
}

TEST(PngWriter, SplitsLargeImagesIntoStoredBlocks) {
  // Over 65535 raw bytes: several stored blocks; the size grows by 5 bytes per block.
  RasterImage img;
  img.w = 200, img.h = 100;
  img.rgba.assign(200 * 100, 0xff00ff00u);
  size_t raw = 100 * (1 + 200 * 4);  // 80100 bytes: two blocks
  EXPECT_EQ(EncodePng(img).size(), 8 + 25 + (12 + 2 + 2 * 5 + raw + 4) + 12);
}

class PictureLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("df_pictures_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "sub");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }

  std::filesystem::path dir_;
  const std::string good_ = R"({"w":8,"h":8,"shapes":[{"kind":"circle","c":[4,4],"r":3,"fill":"#ffffff"}]})";
};

TEST_F(PictureLibraryTest, LoadsRecursivelyByStem) {
  Write("a.json", good_);
  Write("sub/b.json", good_);
  Write("sub/notes.txt", "not a picture");
  PictureLibrary lib;
  lib.LoadDirectory(dir_.string());
  EXPECT_EQ(lib.Names(), (std::vector<std::string>{"a", "b"}));
  ASSERT_NE(lib.Find("b"), nullptr);
  EXPECT_EQ(lib.Find("b")->w, 8);
  EXPECT_EQ(lib.Find("c"), nullptr);
}

TEST_F(PictureLibraryTest, ErrorsNameTheFileAndKeepWhatWasLoaded) {
  PictureLibrary lib;
  Picture kept = Box(4, 4, R"({"kind":"circle","c":[2,2],"r":1,"fill":"#ffffff"})");
  kept.name = "kept";
  lib.Add(kept);
  auto expectError = [&](const std::string& contains) {
    try {
      lib.LoadDirectory(dir_.string());
      ADD_FAILURE() << "no error, wanted " << contains;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(contains), std::string::npos) << e.what();
    }
    EXPECT_EQ(lib.Names(), std::vector<std::string>{"kept"});
  };
  Write("a.json", good_);
  Write("sub/bad.json", R"({"w":8,"h":8,"shapes":[{"kind":"circle","c":[4,4],"r":3,"fill":"red"}]})");
  expectError("sub/bad.json: shapes[0].fill: bad colour \"red\"");
  Write("sub/bad.json", "{\"w\": 8,");
  expectError("sub/bad.json: not valid JSON");
  std::filesystem::remove(dir_ / "sub/bad.json");
  Write("sub/a.json", good_);
  expectError("sub/a.json: picture name \"a\" also used by ");

  try {
    lib.LoadDirectory((dir_ / "missing").string());
    ADD_FAILURE();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("missing: no such folder"), std::string::npos) << e.what();
  }
}

// Files are read on several threads: whichever finishes first, the error is
// the first bad file of the sorted listing, and a later duplicate or damage
// does not hide it.
TEST_F(PictureLibraryTest, ManyBadFilesReportTheFirstInListingOrder) {
  for (int i = 0; i < 60; ++i) Write("p" + std::to_string(100 + i) + ".json", good_);
  Write("sub/p100.json", good_);                  // duplicate, listed after every p1xx
  Write("p141.json", "{\"w\": 8,");                 // damaged, listed later
  Write("p117.json", R"({"w":0,"h":8,"shapes":[]})");  // the first bad one
  Write("p150.json", R"({"w":8,"h":8,"shapes":[{"kind":"star"}]})");
  PictureLibrary lib;
  try {
    lib.LoadDirectory(dir_.string());
    ADD_FAILURE() << "no error";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("p117.json: w: must be greater than 0"), std::string::npos) << e.what();
  }
  EXPECT_EQ(lib.size(), 0u);
  Write("p117.json", good_);
  Write("p141.json", good_);
  Write("p150.json", good_);
  try {
    lib.LoadDirectory(dir_.string());
    ADD_FAILURE() << "no error";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("sub/p100.json: picture name \"p100\" also used by "), std::string::npos)
        << e.what();
  }
}

// The listing reads the folder's entries itself: links to pictures count,
// links to folders are not entered, links that lead nowhere are skipped, and
// only names with a .json extension are read.
TEST_F(PictureLibraryTest, ListsFilesAndLinksAsTheFileSystemLibraryDoes) {
  namespace fs = std::filesystem;
  Write("a.json", good_);
  Write("sub/.json", "not read: no extension");
  Write("sub/b.json.txt", "not read");
  fs::create_directories(dir_ / "elsewhere");
  std::ofstream(dir_ / "elsewhere" / "far.json") << good_;
  fs::create_symlink(dir_ / "elsewhere" / "far.json", dir_ / "sub" / "near.json");
  fs::create_symlink(dir_ / "sub", dir_ / "loop");  // a folder link: not entered
  fs::create_symlink(dir_ / "gone.json", dir_ / "sub" / "dangling.json");  // leads nowhere: skipped
  PictureLibrary lib;
  lib.LoadDirectory(dir_.string());
  EXPECT_EQ(lib.Names(), (std::vector<std::string>{"a", "far", "near"}));
}

// A run that never draws reads the pictures outline only: the same box and
// pivot, no shapes, and every damaged file refused with the same message.
TEST_F(PictureLibraryTest, OutlineOnlyKeepsTheBoxAndRefusesTheSameFiles) {
  Write("a.json", R"({"w":8,"h":6,"ppu":50,"pivot":[0.25,1],"shapes":[{"kind":"circle","c":[4,4],"r":3,"fill":"#ffffff"}]})");
  Write("sub/b.json", R"({"w":8,"h":8,"shapes":[{"kind":"circle","c":[4,4],"r":3,"fill":"#ffffff"}], "w":9})");  // the JSON path's
  const std::vector<Picture> full = PictureLibrary::ReadDirectory(dir_.string());
  const std::vector<Picture> outline = PictureLibrary::ReadDirectory(dir_.string(), false);
  ASSERT_EQ(outline.size(), full.size());
  for (size_t i = 0; i < full.size(); ++i) {
    EXPECT_EQ(outline[i].name, full[i].name);
    EXPECT_EQ(outline[i].w, full[i].w);
    EXPECT_EQ(outline[i].h, full[i].h);
    EXPECT_EQ(outline[i].ppu, full[i].ppu);
    EXPECT_EQ(outline[i].pivot.x, full[i].pivot.x);
    EXPECT_EQ(outline[i].pivot.y, full[i].pivot.y);
    EXPECT_FALSE(full[i].shapes.empty());
    EXPECT_TRUE(outline[i].shapes.empty());
    EXPECT_THROW(Rasterise(outline[i], 1), std::invalid_argument);
  }
  const char* damage[] = {
      R"({"w":8,"h":8,"shapes":[{"kind":"circle","c":[4,4],"r":3,"fill":"red"}]})",
      R"({"w":8,"h":8,"shapes":[{"kind":"poly","points":[[0,0],[1,1]],"fill":"#000000"}]})",
      R"({"w":8,"h":8,"shapes":[{"kind":"circle","c":[4,4],"r":3}]})",
      "{\"w\": 8,",
  };
  for (const char* text : damage) {
    Write("sub/b.json", text);
    std::string fullError, outlineError;
    try {
      PictureLibrary::ReadDirectory(dir_.string());
    } catch (const ContentError& e) {
      fullError = e.what();
    }
    try {
      PictureLibrary::ReadDirectory(dir_.string(), false);
    } catch (const ContentError& e) {
      outlineError = e.what();
    }
    EXPECT_NE(fullError, "") << text;
    EXPECT_EQ(outlineError, fullError) << text;
  }
}

// ---- the game's own art -----------------------------------------------------

const PictureLibrary& GameArt() {
  static const PictureLibrary lib = [] {
    PictureLibrary l;
    l.LoadDirectory(std::string(DF_SOURCE_DIR) + "/assets/art");
    return l;
  }();
  return lib;
}

TEST(GameArt, EveryFileParsesAndRasterises) {
  ASSERT_NO_THROW(GameArt());
  EXPECT_GE(GameArt().size(), 96u);
  for (const std::string& name : GameArt().Names()) {
    RasterImage img = Rasterise(*GameArt().Find(name), 0.7f);
    // Small parts (an eye, a spark) may cover little of their box; anything must paint something.
    EXPECT_GT(AlphaSum(img), 1.0) << name << " paints nothing";
  }
}

// A window of the image is exactly that part of the whole one, wherever it
// falls: across shape edges, mirror lines and gradients, at the image's
// borders, and clipped when it reaches past them.
TEST(GameArt, RasterWindowsAreExactPartsOfTheWholeImage) {
  const std::vector<std::string> names = {"land0_background0", "land0_foreground1", "hud_shade", "demon0_body",
                                          "ui_round_button", "weapon_03"};
  for (const std::string& name : names) {
    const Picture* pic = GameArt().Find(name);
    ASSERT_NE(pic, nullptr) << name;
    for (float scale : {0.37f, 1.25f}) {
      const RasterImage whole = Rasterise(*pic, scale);
      const int w = whole.w, h = whole.h;
      const std::vector<RasterWindow> windows = {
          {0, 0, w, h},          {0, 0, w / 3 + 1, h},     {w / 3, 0, w / 3 + 1, h / 2 + 1}, {w / 2, h / 3, w, h},
          {w - 1, h - 1, 1, 1},  {-5, -5, 12, 9},          {w / 4, h / 4, 1, h / 2 + 1}};
      for (const RasterWindow& win : windows) {
        const RasterImage part = Rasterise(*pic, scale, win);
        const int x0 = std::max(win.x, 0), y0 = std::max(win.y, 0);
        ASSERT_EQ(part.w, std::min(w, win.x + win.w) - x0) << name;
        ASSERT_EQ(part.h, std::min(h, win.y + win.h) - y0) << name;
        int differ = 0;
        for (int y = 0; y < part.h; ++y)
          differ += std::memcmp(&part.rgba[static_cast<size_t>(y) * part.w],
                                &whole.rgba[static_cast<size_t>(y + y0) * w + x0], static_cast<size_t>(part.w) * 4) != 0;
        EXPECT_EQ(differ, 0) << name << " at " << scale << ", window " << win.x << "," << win.y << " " << win.w << "x"
                             << win.h << ": rows that differ";
      }
    }
    EXPECT_THROW(Rasterise(*pic, 1.f, RasterWindow{0, 0, 0, 5}), std::invalid_argument);
    EXPECT_THROW(Rasterise(*pic, 1.f, RasterWindow{100000, 0, 5, 5}), std::invalid_argument);
  }
}

TEST(GameArt, ItemsHaveThirtyTwoDistinctLevelsPerCategory) {
  for (const char* category : {"weapon", "shield", "potion"}) {
    RasterImage previous;
    for (int level = 0; level < 32; ++level) {
      char name[32];
      std::snprintf(name, sizeof name, "%s_%02d", category, level);
      const Picture* p = GameArt().Find(name);
      ASSERT_NE(p, nullptr) << name;
      EXPECT_EQ(p->w, 128);
      EXPECT_EQ(p->h, 128);
      RasterImage img = Rasterise(*p, 0.7f);
      // Nothing may be cut off by the box: the border rows and columns stay clear.
      int edge = 0;
      for (int i = 0; i < img.w; ++i)
        edge = std::max({edge, A(img, i, 0), A(img, i, img.h - 1), A(img, 0, i), A(img, img.w - 1, i)});
      EXPECT_LT(edge, 48) << name << " is cut off by the edge of its box";
      EXPECT_NE(img.rgba, previous.rgba) << name << " looks like the level before";
      previous = std::move(img);
    }
  }
}

// Not a check: writes every item picture on a dark board so a person can look.
TEST(GameArt, ContactSheet) {
  const char* out = std::getenv("DF_PICTURE_SHEET");
  if (!out) GTEST_SKIP() << "set DF_PICTURE_SHEET=file.png to write the item contact sheet";
  const float scale = 90.f / 128.f;  // board size on a 720-wide canvas
  const int cell = 96, cols = 16, rows = 6;
  RasterImage sheet;
  sheet.w = cols * cell, sheet.h = rows * cell;
  sheet.rgba.assign(static_cast<size_t>(sheet.w) * sheet.h, 0);
  for (int y = 0; y < sheet.h; ++y)
    for (int x = 0; x < sheet.w; ++x) {
      bool alt = ((x / cell) + (y / cell)) % 2;
      uint8_t bg[4] = {static_cast<uint8_t>(alt ? 44 : 36), static_cast<uint8_t>(alt ? 36 : 30),
                       static_cast<uint8_t>(alt ? 56 : 46), 255};
      std::memcpy(&sheet.rgba[static_cast<size_t>(y) * sheet.w + x], bg, 4);
    }
  int index = 0;
  for (const char* category : {"weapon", "shield", "potion"}) {
    for (int level = 0; level < 32; ++level, ++index) {
      char name[32];
      std::snprintf(name, sizeof name, "%s_%02d", category, level);
      const Picture* p = GameArt().Find(name);
      if (!p) continue;
      RasterImage img = Rasterise(*p, scale);
      int ox = (index % cols) * cell + (cell - img.w) / 2, oy = (index / cols) * cell + (cell - img.h) / 2;
      for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
          RasterImage::Pixel s = img.At(x, y);
          uint8_t* d = reinterpret_cast<uint8_t*>(&sheet.rgba[static_cast<size_t>(oy + y) * sheet.w + ox + x]);
          float a = s.a / 255.f;
          d[0] = static_cast<uint8_t>(s.r * a + d[0] * (1 - a));
          d[1] = static_cast<uint8_t>(s.g * a + d[1] * (1 - a));
          d[2] = static_cast<uint8_t>(s.b * a + d[2] * (1 - a));
        }
    }
  }
  ASSERT_TRUE(WritePng(sheet, out));
}

}  // namespace
}  // namespace df
