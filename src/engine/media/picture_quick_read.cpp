// picture_quick_read.cpp — the start-up path for picture files: their text
// read straight into a Picture, without building a JSON tree first.
//
// Building the general JSON tree of ~300 art files was most of what loading
// the art cost. This reader knows the picture format and nothing else. It is
// deliberately a subset: it accepts only plain, valid files (no string
// escapes, no duplicate keys, no null, no number it cannot convert exactly as
// the JSON library does) and gives up on anything else. The caller then takes
// the full path (picture.cpp), which yields the same picture or the precise
// error. So this file never reports an error itself, and every check below
// mirrors one in ReadShape/ParsePicture: when in doubt it gives up.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/media/picture.h"

namespace df {
namespace {

class Quick {
 public:
  explicit Quick(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool AtEnd() {
    Ws();
    return p_ == end_;
  }
  bool Lit(char c) {
    Ws();
    if (p_ < end_ && *p_ == c) {
      ++p_;
      return true;
    }
    return false;
  }
  bool Peek(char c) {
    Ws();
    return p_ < end_ && *p_ == c;
  }
  // Plain ASCII without escapes or control characters.
  bool String(std::string_view& out) {
    if (!Lit('"')) return false;
    const char* s = p_;
    while (p_ < end_ && *p_ != '"') {
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '\\' || c < 0x20 || c >= 0x80) return false;
      ++p_;
    }
    if (p_ == end_) return false;
    out = {s, static_cast<size_t>(p_ - s)};
    ++p_;
    return true;
  }
  // JSON's number grammar; the value as the JSON library reads it into a double.
  bool Number(double& out) {
    Ws();
    const char* s = p_;
    if (p_ < end_ && *p_ == '-') ++p_;
    if (p_ == end_) return false;
    if (*p_ == '0') ++p_;
    else if (*p_ >= '1' && *p_ <= '9') Digits();
    else return false;
    bool integer = true;
    if (p_ < end_ && *p_ == '.') {
      ++p_;
      if (!Digits()) return false;
      integer = false;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!Digits()) return false;
      integer = false;
    }
    // The library keeps an integer as an integer: "-0" is then plain 0.
    // Past 2^53 that conversion could differ from a decimal read: give up.
    if (integer && p_ - s > 16) return false;
    if (Exact(s, p_, out)) return true;
    const auto [ptr, ec] = std::from_chars(s, p_, out);
    if (ec != std::errc() || ptr != p_) return false;
    if (integer && out == 0) out = 0.0;
    return true;
  }
  bool Bool(bool& out) {
    Ws();
    if (end_ - p_ >= 4 && std::string_view(p_, 4) == "true") {
      p_ += 4;
      out = true;
      return true;
    }
    if (end_ - p_ >= 5 && std::string_view(p_, 5) == "false") {
      p_ += 5;
      out = false;
      return true;
    }
    return false;
  }
  // "[x, y]", both numbers in the reader's range.
  bool Point(Vec2& out) {
    double x = 0, y = 0;
    if (!Lit('[') || !Number(x) || !Lit(',') || !Number(y) || !Lit(']')) return false;
    return ToFloat(x, out.x) && ToFloat(y, out.y);
  }

  // Most numbers of the art are short decimals ("48.05"): their digits make an
  // integer below 2^53 and their point a power of ten up to 10^22, both exact
  // in a double, and one division of the two rounds as a correct decimal
  // reading rounds (to nearest), so the value is what from_chars gives, at a
  // fraction of its cost. False for anything else (an exponent, too many
  // digits): from_chars then reads it.
  static bool Exact(const char* s, const char* e, double& out) {
    static constexpr double kTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = *s == '-';
    if (negative) ++s;
    uint64_t digits = 0;
    int count = 0, fraction = -1;  // fraction: digits after the point, -1 before one
    for (const char* p = s; p < e; ++p) {
      if (*p == '.') {
        fraction = 0;
        continue;
      }
      if (*p < '0' || *p > '9' || ++count > 15) return false;  // 15 digits stay below 2^53
      digits = digits * 10 + static_cast<uint64_t>(*p - '0');
      if (fraction >= 0) ++fraction;
    }
    if (fraction > 22) return false;
    const double v = static_cast<double>(digits) / kTen[fraction < 0 ? 0 : fraction];
    out = negative ? -v : v;
    if (fraction < 0 && v == 0) out = 0.0;  // an integer -0 is a plain 0
    return true;
  }

  // What Reader::Number accepts, as a float.
  static bool ToFloat(double d, float& out) {
    if (!std::isfinite(d) || std::fabs(d) > 1e6) return false;
    out = static_cast<float>(d);
    return true;
  }

 private:
  void Ws() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  bool Digits() {
    const char* s = p_;
    while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    return p_ != s;
  }

  const char* p_;
  const char* end_;
};

bool Positive(double d, float& out) { return Quick::ToFloat(d, out) && out > 0; }
bool NonNegative(double d, float& out) { return Quick::ToFloat(d, out) && !(out < 0); }

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Colour(std::string_view s, PictureColor& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 1; i < s.size(); i += 2) {
    const int hi = Hex(s[i]), lo = Hex(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  out = {bytes[0], bytes[1], bytes[2], bytes[3]};
  return true;
}

// The keys a shape may carry, one bit each.
enum Key : unsigned {
  kKind = 1u << 0, kFill = 1u << 1, kGrad = 1u << 2, kStroke = 1u << 3, kSw = 1u << 4,
  kMirror = 1u << 5, kRot = 1u << 6, kTx = 1u << 7, kTy = 1u << 8, kPoints = 1u << 9,
  kWidth = 1u << 10, kCap = 1u << 11, kC = 1u << 12, kR = 1u << 13, kRx = 1u << 14,
  kRy = 1u << 15, kX = 1u << 16, kY = 1u << 17, kW = 1u << 18, kH = 1u << 19,
};
constexpr unsigned kCommon = kKind | kFill | kGrad | kStroke | kSw | kMirror | kRot | kTx | kTy;

struct NamedKey {
  std::string_view name;
  Key key;
};
constexpr NamedKey kShapeKeys[] = {
    {"kind", kKind}, {"fill", kFill}, {"grad", kGrad}, {"stroke", kStroke}, {"sw", kSw},
    {"mirror", kMirror}, {"rot", kRot}, {"tx", kTx}, {"ty", kTy}, {"points", kPoints},
    {"width", kWidth}, {"cap", kCap}, {"c", kC}, {"r", kR}, {"rx", kRx},
    {"ry", kRy}, {"x", kX}, {"y", kY}, {"w", kW}, {"h", kH},
};

// Gathered in a list kept from file to file, then copied once at their
// count: an outline grown point by point would allocate again and again.
bool ReadPoints(Quick& q, std::vector<Vec2>& out) {
  thread_local std::vector<Vec2> gathered;
  gathered.clear();
  if (!q.Lit('[')) return false;
  if (!q.Lit(']')) {
    do {
      Vec2 v;
      if (!q.Point(v)) return false;
      gathered.push_back(v);
    } while (q.Lit(','));
    if (!q.Lit(']')) return false;
  }
  out.assign(gathered.begin(), gathered.end());
  return true;
}

bool ReadGrad(Quick& q, PictureGradient& g) {
  if (!q.Lit('{')) return false;
  unsigned seen = 0;
  if (!q.Peek('}')) {
    do {
      std::string_view key, text;
      if (!q.String(key) || !q.Lit(':')) return false;
      unsigned bit = key == "from" ? 1u : key == "to" ? 2u : key == "p0" ? 4u : key == "p1" ? 8u : 0u;
      if (!bit || (seen & bit)) return false;
      seen |= bit;
      if (bit == 1u || bit == 2u) {
        if (!q.String(text) || !Colour(text, bit == 1u ? g.from : g.to)) return false;
      } else if (!q.Point(bit == 4u ? g.p0 : g.p1)) {
        return false;
      }
    } while (q.Lit(','));
  }
  return q.Lit('}') && seen == 15u && !((g.p1 - g.p0).Length() < 1e-4f);
}

bool ReadShape(Quick& q, PictureShape& shape) {
  if (!q.Lit('{')) return false;
  unsigned seen = 0;
  std::string_view kind, cap;
  double sw = 0, rot = 0, tx = 0, ty = 0, width = 0, r = 0, rx = 0, ry = 0, x = 0, y = 0, w = 0, h = 0;
  bool mirror = false;
  PictureColor fill, stroke;
  PictureGradient grad;
  std::vector<Vec2> points;
  Vec2 c;
  if (!q.Peek('}')) {
    do {
      std::string_view name, text;
      if (!q.String(name) || !q.Lit(':')) return false;
      Key key{};
      // Only keys of the same length and first letter can match: a handful of
      // compares instead of twenty for every key of every shape.
      for (const NamedKey& k : kShapeKeys)
        if (k.name.size() == name.size() && k.name[0] == name[0] && k.name == name) key = k.key;
      if (key == Key{} || (seen & key)) return false;
      seen |= key;
      bool ok = true;
      switch (key) {
        case kKind: ok = q.String(kind); break;
        case kCap: ok = q.String(cap); break;
        case kFill: ok = q.String(text) && Colour(text, fill); break;
        case kStroke: ok = q.String(text) && Colour(text, stroke); break;
        case kGrad: ok = ReadGrad(q, grad); break;
        case kMirror: ok = q.Bool(mirror); break;
        case kPoints: ok = ReadPoints(q, points); break;
        case kC: ok = q.Point(c); break;
        case kSw: ok = q.Number(sw); break;
        case kRot: ok = q.Number(rot); break;
        case kTx: ok = q.Number(tx); break;
        case kTy: ok = q.Number(ty); break;
        case kWidth: ok = q.Number(width); break;
        case kR: ok = q.Number(r); break;
        case kRx: ok = q.Number(rx); break;
        case kRy: ok = q.Number(ry); break;
        case kX: ok = q.Number(x); break;
        case kY: ok = q.Number(y); break;
        case kW: ok = q.Number(w); break;
        case kH: ok = q.Number(h); break;
      }
      if (!ok) return false;
    } while (q.Lit(','));
  }
  if (!q.Lit('}') || !(seen & kKind)) return false;

  // The kind's own keys, as ReadShape checks them.
  auto only = [&](unsigned allowed) { return (seen & ~(kCommon | allowed)) == 0; };
  if (kind == "poly") {
    if (!only(kPoints) || !(seen & kPoints) || points.size() < 3) return false;
    shape.kind = ShapeKind::Poly;
    shape.points = std::move(points);
  } else if (kind == "line") {
    if (!only(kPoints | kWidth | kCap) || !(seen & kPoints) || points.size() < 2 || !(seen & kWidth)) return false;
    shape.kind = ShapeKind::Line;
    shape.points = std::move(points);
    if (!Positive(width, shape.width)) return false;
    if (seen & kCap) {
      if (cap == "round") shape.roundCaps = true;
      else if (cap == "butt") shape.roundCaps = false;
      else return false;
    }
  } else if (kind == "circle") {
    if (!only(kC | kR) || !(seen & kC) || !(seen & kR)) return false;
    shape.kind = ShapeKind::Circle;
    shape.centre = c;
    float radius = 0;
    if (!Positive(r, radius)) return false;
    shape.radii = {radius, radius};
  } else if (kind == "ellipse") {
    if (!only(kC | kRx | kRy) || !(seen & kC) || !(seen & kRx) || !(seen & kRy)) return false;
    shape.kind = ShapeKind::Ellipse;
    shape.centre = c;
    if (!Positive(rx, shape.radii.x) || !Positive(ry, shape.radii.y)) return false;
  } else if (kind == "rect") {
    if (!only(kX | kY | kW | kH | kR) || (seen & (kX | kY | kW | kH)) != (kX | kY | kW | kH)) return false;
    shape.kind = ShapeKind::Rect;
    if (!Quick::ToFloat(x, shape.corner.x) || !Quick::ToFloat(y, shape.corner.y)) return false;
    if (!Positive(w, shape.size.x) || !Positive(h, shape.size.y)) return false;
    if ((seen & kR) && !NonNegative(r, shape.cornerRadius)) return false;
  } else {
    return false;
  }

  if (seen & kFill) shape.fill = fill;
  if (seen & kGrad) {
    if (seen & kFill) return false;
    shape.grad = grad;
  }
  if (seen & kStroke) {
    if (!(seen & kSw) || !Positive(sw, shape.strokeWidth)) return false;
    shape.stroke = stroke;
  } else if (seen & kSw) {
    return false;
  }
  if (!(seen & (kFill | kGrad | kStroke))) return false;
  shape.mirror = mirror;
  if ((seen & kRot) && !Quick::ToFloat(rot, shape.rot)) return false;
  if ((seen & kTx) && !Quick::ToFloat(tx, shape.shift.x)) return false;
  if ((seen & kTy) && !Quick::ToFloat(ty, shape.shift.y)) return false;
  return true;
}

}  // namespace

bool ReadPictureQuick(std::string_view text, const std::string& fileForErrors, Picture& out, bool keepShapes) {
  Quick q(text);
  Picture pic;
  pic.name = std::filesystem::path(fileForErrors).stem().string();
  if (!q.Lit('{')) return false;
  unsigned seen = 0;  // w, h, ppu, pivot, shapes
  if (!q.Peek('}')) {
    do {
      std::string_view key;
      if (!q.String(key) || !q.Lit(':')) return false;
      const unsigned bit = key == "w" ? 1u : key == "h" ? 2u : key == "ppu" ? 4u : key == "pivot" ? 8u
                         : key == "shapes" ? 16u : 0u;
      if (!bit || (seen & bit)) return false;
      seen |= bit;
      double d = 0;
      switch (bit) {
        case 1u: if (!q.Number(d) || !Positive(d, pic.w)) return false; break;
        case 2u: if (!q.Number(d) || !Positive(d, pic.h)) return false; break;
        case 4u: if (!q.Number(d) || !Positive(d, pic.ppu)) return false; break;
        case 8u: if (!q.Point(pic.pivot)) return false; break;
        default:
          if (!q.Lit('[')) return false;
          if (!q.Lit(']')) {
            do {
              PictureShape shape;
              if (!ReadShape(q, shape)) return false;
              if (keepShapes) pic.shapes.push_back(std::move(shape));
            } while (q.Lit(','));
            if (!q.Lit(']')) return false;
          }
      }
    } while (q.Lit(','));
  }
  if (!q.Lit('}') || !q.AtEnd()) return false;
  if ((seen & 19u) != 19u || pic.w > 4096 || pic.h > 4096) return false;
  pic.shapes.shrink_to_fit();
  pic.outlineOnly = !keepShapes;
  out = std::move(pic);
  return true;
}

}  // namespace df
