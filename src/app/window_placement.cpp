// window_placement.cpp — reading and writing window.json.
#include "app/window_placement.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace df {

namespace {

// Loading rejects sizes outside these limits rather than clamping them.
constexpr int kMinWidth = 90, kMinHeight = 160, kMaxSide = 8192;  // window points
constexpr int kMaxCoordinate = 100000;                            // beyond any desktop

std::filesystem::path FileIn(const std::string& dataDir) { return std::filesystem::path(dataDir) / "window.json"; }

}  // namespace

// Fills in the saved place and leaves the options as they came when the file is missing, is not
// valid JSON or holds no usable size.
void LoadWindowPlacement(const std::string& dataDir, WindowOptions& o) {
  if (dataDir.empty()) return;
  std::ifstream in(FileIn(dataDir));
  if (!in) return;
  std::stringstream ss;
  ss << in.rdbuf();
  const nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (!j.is_object()) return;
  // Writes out only on success. The range is checked on the long long, before narrowing to int.
  auto whole = [&](const char* key, int lo, int hi, int& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    const long long v = it->get<long long>();
    if (v < lo || v > hi) return false;
    out = int(v);
    return true;
  };
  int w = 0, h = 0, x = 0, y = 0;
  // Width and height are needed together: a width of 80 discards the whole file, position and
  // maximized flag included.
  if (!whole("width", kMinWidth, kMaxSide, w) || !whole("height", kMinHeight, kMaxSide, h)) return;
  o.width = w;
  o.height = h;
  // A position counts only as a pair, so a bad y also drops a good x.
  if (whole("x", -kMaxCoordinate, kMaxCoordinate, x) && whole("y", -kMaxCoordinate, kMaxCoordinate, y)) {
    o.x = x;
    o.y = y;
  }
  const auto m = j.find("maximized");
  // Once the size is accepted, a missing or non-boolean flag means not maximized.
  o.maximized = m != j.end() && m->is_boolean() && m->get<bool>();
}

bool SaveWindowPlacement(const std::string& dataDir, const WindowPlacement& p) {
  if (dataDir.empty()) return false;
  nlohmann::json j{{"width", p.width}, {"height", p.height}, {"maximized", p.maximized}};
  if (p.x && p.y) {
    j["x"] = *p.x;
    j["y"] = *p.y;
  }
  const auto file = FileIn(dataDir);
  // The temporary file sits in the same folder, so the rename stays within one file system and
  // replaces the old file in one step.
  const auto tmp = file.string() + ".tmp";
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(tmp, std::ios::trunc);
    if (!(out << j.dump() << '\n')) return false;
  }
  // With an error code the rename reports failure through the return value instead of throwing.
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  return !ec;
}

}  // namespace df
