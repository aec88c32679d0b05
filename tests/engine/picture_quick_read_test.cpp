// The quick picture reader must never disagree with the JSON path: on every
// shipped art file it gives the same picture, and on damaged or unusual text
// it either gives the JSON path's picture or declines (never accepts what the
// JSON path refuses).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content_error.h"
#include "engine/media/picture.h"

namespace df {
namespace {

bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(Vec2 a, Vec2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }

std::string Diff(const Picture& a, const Picture& b) {
  if (a.name != b.name) return "name";
  if (!Same(a.w, b.w) || !Same(a.h, b.h) || !Same(a.ppu, b.ppu) || !Same(a.pivot, b.pivot)) return "box";
  if (a.shapes.size() != b.shapes.size()) return "shape count";
  for (size_t i = 0; i < a.shapes.size(); ++i) {
    const PictureShape &x = a.shapes[i], &y = b.shapes[i];
    bool same = x.kind == y.kind && x.points.size() == y.points.size() && Same(x.centre, y.centre) &&
                Same(x.radii, y.radii) && Same(x.corner, y.corner) && Same(x.size, y.size) &&
                Same(x.cornerRadius, y.cornerRadius) && Same(x.width, y.width) && x.roundCaps == y.roundCaps &&
                x.fill == y.fill && x.stroke == y.stroke && Same(x.strokeWidth, y.strokeWidth) &&
                x.mirror == y.mirror && Same(x.rot, y.rot) && Same(x.shift, y.shift) &&
                x.grad.has_value() == y.grad.has_value();
    for (size_t k = 0; same && k < x.points.size(); ++k) same = Same(x.points[k], y.points[k]);
    if (same && x.grad)
      same = x.grad->from == y.grad->from && x.grad->to == y.grad->to && Same(x.grad->p0, y.grad->p0) &&
             Same(x.grad->p1, y.grad->p1);
    if (!same) return "shapes[" + std::to_string(i) + "]";
  }
  return {};
}

// The JSON path's answer: the picture, or nothing when it refuses the text.
std::optional<Picture> Slow(const std::string& text, const std::string& file) {
  try {
    return ParsePicture(nlohmann::json::parse(text), file);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  } catch (const ContentError&) {
    return std::nullopt;
  }
}

// Empty when the two paths agree (or the quick one declined).
std::string Disagreement(const std::string& text, const std::string& file = "art/x.json") {
  Picture quick;
  if (!ReadPictureQuick(text, file, quick)) return {};
  const std::optional<Picture> slow = Slow(text, file);
  if (!slow) return "quick accepted what the JSON path refuses";
  const std::string d = Diff(quick, *slow);
  return d.empty() ? d : "pictures differ in " + d;
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every kind and every optional field at least once.
const char* kAllFields = R"({"w": 64, "h": 32.5, "ppu": 50, "pivot": [0.5, 1],
  "shapes": [
    {"kind": "poly", "points": [[0,0],[10,0],[5,8.25]], "fill": "#ff000080", "mirror": true},
    {"kind": "line", "points": [[0,0],[10,10]], "width": 2, "cap": "butt", "stroke": "#000000", "sw": 1},
    {"kind": "circle", "c": [5, 5], "r": 3, "grad": {"from": "#112233", "to": "#445566ff", "p0": [0,0], "p1": [0,10]}},
    {"kind": "ellipse", "c": [5, -5e-1], "rx": 3, "ry": 1.5E1, "fill": "#ABCDEF", "rot": -30, "tx": 1, "ty": -2},
    {"kind": "rect", "x": -0, "y": 0, "w": 4, "h": 4, "r": 0, "fill": "#ffffff", "stroke": "#000000", "sw": 0.5}
  ]})";

TEST(PictureQuickRead, ReadsEveryArtFileAsTheJsonPathDoes) {
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(DF_SOURCE_DIR) + "/assets/art")) {
    if (e.path().extension() != ".json") continue;
    const std::string file = e.path().generic_string();
    const std::string text = ReadFile(e.path());
    Picture quick;
    ASSERT_TRUE(ReadPictureQuick(text, file, quick)) << file << " takes the slow path";
    const std::optional<Picture> slow = Slow(text, file);
    ASSERT_TRUE(slow) << file;
    EXPECT_EQ(Diff(quick, *slow), "") << file;
    ++files;
  }
  EXPECT_GT(files, 100);
}

TEST(PictureQuickRead, OddTextIsReadAlikeOrLeftToTheJsonPath) {
  const std::string all = kAllFields;
  Picture pic;
  ASSERT_TRUE(ReadPictureQuick(all, "art/x.json", pic));
  EXPECT_EQ(Disagreement(all), "");  // "-0" is a plain 0 on both paths
  const char* cases[] = {
      R"({"w":1,"h":1,"shapes":[]})",
      R"({"w":1,"h":1,"w":2,"shapes":[]})",             // duplicate key
      R"({"w":1,"h":1,"shapes":[{"kind":"circle","c":[0,0],"r":1,"fill":"#\u0030000000"}]})",
      R"({"w":1e400,"h":1,"shapes":[]})",
      R"({"w":1e-400,"h":1,"shapes":[]})",
      R"({"w":1e-50,"h":1,"shapes":[]})",               // positive, yet 0 as a float
      R"({"w":4097,"h":1,"shapes":[]})",
      R"({"w":12345678901234567890,"h":1,"shapes":[]})",
      R"({"w":01,"h":1,"shapes":[]})",
      R"({"w":1.,"h":1,"shapes":[]})",
      R"({"w":1,"h":1,"shapes":[]} x)",
      R"({"w":1,"h":1,"shapes":[],})",
      R"({"w":1,"h":1,"pivot":[1,2,3],"shapes":[]})",
      R"({"w":1,"h":1,"shapes":[{"kind":"poly","points":[[0,0],[1,1]],"fill":"#000000"}]})",
      R"({"w":1,"h":1,"shapes":[{"kind":"circle","c":[0,0],"r":1}]})",
      R"({"w":1,"h":1,"shapes":[{"kind":"circle","c":[0,0],"r":1,"fill":"#000000","grad":{"from":"#000000","to":"#000000","p0":[0,0],"p1":[0,1]}}]})",
      R"({"w":1,"h":1,"shapes":[{"kind":"circle","c":[0,0],"r":1,"grad":{"from":"#000000","to":"#000000","p0":[0,0],"p1":[0,0]}}]})",
      R"({"w":1,"h":1,"shapes":[{"kind":"circle","c":[0,0],"r":1,"fill":"#000000","sw":1}]})",
      R"({"w":1,"h":1,"shapes":[{"kind":"line","points":[[0,0],[1,1]],"width":1,"cap":"square","fill":"#000000"}]})",
      R"({"w":1,"h":1,"shapes":[{"kind":"rect","x":0,"y":0,"w":1,"h":1,"r":-1,"fill":"#000000"}]})",
      R"({"w":1,"h":1,"shapes":[{"kind":"rect","x":0,"y":0,"w":1,"h":1,"c":[0,0],"fill":"#000000"}]})",
      R"({"w":1,"h":1,"shapes":[{"kind":"circle","c":[0,0],"r":1,"fill":"#000000","mirror":null}]})",
  };
  for (const char* c : cases) EXPECT_EQ(Disagreement(c), "") << c;
}

// Decimals of every length and place of the point, the short ones the art
// uses most and the long ones near the limits of a double's integers: every
// one is read to the same bits as the JSON library reads it.
TEST(PictureQuickRead, NumbersAreReadToTheJsonLibrarysBits) {
  std::mt19937_64 rng(11);
  std::vector<std::string> numbers = {"0.1", "0.3", "-0.0", "-0", "999999.9999999999", "0.000000000000000000001",
                                      "123456789012345.6", "1234567890123456", "9007199254740993", "0.30000000000000004"};
  for (int i = 0; i < 4000; ++i) {
    std::string digits = std::to_string(rng() % 1000000);
    const size_t more = rng() % 14;
    for (size_t k = 0; k < more; ++k) digits += static_cast<char>('0' + rng() % 10);
    const size_t point = rng() % (std::min<size_t>(digits.size(), 6) + 1);  // mostly within the reader's range
    std::string n = point == digits.size() ? digits : digits.substr(0, point == 0 ? 1 : point) + "." +
                                                          digits.substr(point == 0 ? 1 : point);
    if (n.back() == '.') n.pop_back();
    if (rng() % 2) n = "-" + n;
    numbers.push_back(n);
  }
  int quick = 0;
  for (const std::string& n : numbers) {
    const std::string text = R"({"w":1,"h":1,"pivot":[)" + n + "," + n + R"(],"shapes":[]})";
    EXPECT_EQ(Disagreement(text), "") << n;
    Picture p;
    quick += ReadPictureQuick(text, "art/x.json", p);
  }
  EXPECT_GT(quick, 3000);
}

// Damage in every form a byte can take, at random places of a file that uses
// every field: the quick path never accepts a picture the JSON path would not
// make exactly so.
TEST(PictureQuickRead, DamagedFilesNeverGetAPictureTheJsonPathWouldNotMake) {
  const std::string all = kAllFields;
  std::mt19937 rng(7);
  const std::string alphabet = "0123456789-+.eE\"#,:[]{} afx\\\n";
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text = all;
    const int edits = 1 + static_cast<int>(rng() % 2);
    for (int k = 0; k < edits; ++k) {
      const size_t at = rng() % text.size();
      switch (rng() % 3) {
        case 0: text.erase(at, 1); break;
        case 1: text[at] = alphabet[rng() % alphabet.size()]; break;
        default: text.insert(at, 1, alphabet[rng() % alphabet.size()]);
      }
    }
    const std::string d = Disagreement(text);
    ASSERT_EQ(d, "") << text;
    Picture p;
    accepted += ReadPictureQuick(text, "art/x.json", p);
  }
  EXPECT_GT(accepted, 1000);  // harmless edits (a digit, a space) still take the quick path
}

}  // namespace
}  // namespace df
