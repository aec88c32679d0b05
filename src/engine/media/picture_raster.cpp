// picture_raster.cpp — turns a Picture into anti-aliased pixels.
//
// Layout:
//   Xform            a shape's rotation, shift, mirror and the output scale
//   outline builders shapes -> closed contours in output px (arcs flattened to
//                    a fixed error of a fraction of a pixel)
//   ThickLine        a polyline of some width as a union of quads and discs
//   Coverage         scanline coverage by the non-zero rule: kSubRows sample rows
//                    per pixel, exact (analytic) span coverage along x
//   Rasterise        paints every shape back to front in premultiplied float and
//                    returns straight 8-bit RGBA
//
// A shape and its mirror image are rasterised as one region, and a stroke as
// one union of pieces, so no seam or double-blend shows where pieces meet.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include "engine/media/picture.h"

namespace df {
namespace {

constexpr int kSubRows = 5;          // vertical samples per pixel
constexpr float kFlatness = 0.15f;   // max distance of a flattened arc from the true curve, px
constexpr int kMaxImageSide = 8192;  // px

using Contour = std::vector<Vec2>;
using Contours = std::vector<Contour>;

struct Xform {
  float cosR = 1, sinR = 0;
  Vec2 shift;
  bool mirrored = false;
  float boxW = 0;   // design px, the mirror line is boxW / 2
  float scale = 1;  // output px per design px

  Vec2 Apply(Vec2 p) const {
    Vec2 q{p.x * cosR - p.y * sinR + shift.x, p.x * sinR + p.y * cosR + shift.y};
    if (mirrored) q.x = boxW - q.x;
    return q * scale;
  }
};

int ArcSegments(float radiusPx, float sweep) {
  if (radiusPx <= kFlatness) return 4;
  float step = 2.f * std::acos(1.f - kFlatness / radiusPx);
  int n = static_cast<int>(std::ceil(sweep / step));
  return std::clamp(n, 4, 1024);
}

// Radius factor for the vertices of a flattened arc whose segments each sweep
// `step` radians, so that the polygon keeps the true area (vertices on the
// circle itself would lose about a percent on small circles).
float AreaKeepingFactor(float step) { return std::sqrt(step / std::sin(step)); }

float SignedArea(const Contour& c) {
  float a = 0;
  for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) a += c[j].x * c[i].y - c[i].x * c[j].y;
  return a * 0.5f;
}

// Pieces of one union must all turn the same way for the non-zero rule to merge them.
void Orient(Contour& c) {
  if (SignedArea(c) < 0) std::reverse(c.begin(), c.end());
}

// Ellipse in design px, transformed; radii scaled for the flatness budget.
Contour EllipseOutline(Vec2 centre, Vec2 radii, const Xform& xf) {
  const float twoPi = 2.f * std::numbers::pi_v<float>;
  int n = ArcSegments(std::max(radii.x, radii.y) * xf.scale, twoPi);
  const float k = AreaKeepingFactor(twoPi / static_cast<float>(n));
  Contour c;
  c.reserve(n);
  for (int i = 0; i < n; ++i) {
    float t = twoPi * static_cast<float>(i) / static_cast<float>(n);
    c.push_back(xf.Apply({centre.x + k * radii.x * std::cos(t), centre.y + k * radii.y * std::sin(t)}));
  }
  return c;
}

Contour Disc(Vec2 centrePx, float radiusPx) {
  const float twoPi = 2.f * std::numbers::pi_v<float>;
  int n = ArcSegments(radiusPx, twoPi);
  const float r = radiusPx * AreaKeepingFactor(twoPi / static_cast<float>(n));
  Contour c;
  c.reserve(n);
  for (int i = 0; i < n; ++i) {
    float t = twoPi * static_cast<float>(i) / static_cast<float>(n);
    c.push_back({centrePx.x + r * std::cos(t), centrePx.y + r * std::sin(t)});
  }
  return c;
}

Contour RectOutline(const PictureShape& s, const Xform& xf) {
  float r = std::min({s.cornerRadius, s.size.x * 0.5f, s.size.y * 0.5f});
  Vec2 a = s.corner, b = s.corner + s.size;
  Contour c;
  if (r <= 0) {
    for (Vec2 p : {a, Vec2{b.x, a.y}, b, Vec2{a.x, b.y}}) c.push_back(xf.Apply(p));
    return c;
  }
  const float quarter = std::numbers::pi_v<float> * 0.5f;
  int n = ArcSegments(r * xf.scale, quarter);
  // Corner centres clockwise from top-left, each sweeping its own quarter.
  const Vec2 centres[4] = {{a.x + r, a.y + r}, {b.x - r, a.y + r}, {b.x - r, b.y - r}, {a.x + r, b.y - r}};
  for (int k = 0; k < 4; ++k) {
    float start = quarter * static_cast<float>(k + 2);
    for (int i = 0; i <= n; ++i) {
      float t = start + quarter * static_cast<float>(i) / static_cast<float>(n);
      c.push_back(xf.Apply({centres[k].x + r * std::cos(t), centres[k].y + r * std::sin(t)}));
    }
  }
  return c;
}

Contour OutlineUnmirrored(const PictureShape& s, const Xform& xf) {
  switch (s.kind) {
    case ShapeKind::Poly: {
      Contour c;
      c.reserve(s.points.size());
      for (Vec2 p : s.points) c.push_back(xf.Apply(p));
      return c;
    }
    case ShapeKind::Circle:
    case ShapeKind::Ellipse: return EllipseOutline(s.centre, s.radii, xf);
    case ShapeKind::Rect: return RectOutline(s, xf);
    case ShapeKind::Line: break;
  }
  return {};
}

// Closed outline of a fillable shape (not a line), in output px. A mirror image
// turns the other way; reversing it lets the non-zero rule merge it with the
// original instead of cutting a hole where they overlap.
Contour Outline(const PictureShape& s, const Xform& xf) {
  Contour c = OutlineUnmirrored(s, xf);
  if (xf.mirrored) std::reverse(c.begin(), c.end());
  return c;
}

// A polyline `widthPx` thick: one quad per segment, a disc at every sharp join
// (and at the ends for round caps), all turning the same way. A gentle join (as
// along a flattened curve) only needs the thin wedge between its two quads,
// which costs three edges instead of a whole disc.
void ThickLine(const Contour& pts, float widthPx, bool closed, bool roundCaps, Contours& out) {
  const float hw = widthPx * 0.5f;
  if (hw <= 0 || pts.empty()) return;
  const size_t n = pts.size();
  const size_t segments = closed ? n : n - 1;
  std::vector<Vec2> normals(segments, Vec2{});  // zero for a degenerate segment
  bool drewAny = false;
  for (size_t i = 0; i < segments; ++i) {
    Vec2 a = pts[i], b = pts[(i + 1) % n];
    Vec2 d = b - a;
    float len = d.Length();
    if (len < 1e-5f) continue;
    Vec2 nrm{-d.y / len * hw, d.x / len * hw};
    normals[i] = nrm;
    Contour q{a + nrm, b + nrm, b - nrm, a - nrm};
    Orient(q);
    out.push_back(std::move(q));
    drewAny = true;
  }
  const float gentle = std::cos(20.f * std::numbers::pi_v<float> / 180.f);
  for (size_t i = 0; i < n; ++i) {
    bool end = !closed && (i == 0 || i == n - 1);
    if (end) {
      if (!roundCaps) continue;
    } else if (drewAny) {
      Vec2 in = normals[(i + segments - 1) % segments], outN = normals[i % segments];
      float dot = (in.x * outN.x + in.y * outN.y) / (hw * hw);
      if (dot >= gentle && (in.x != 0 || in.y != 0) && (outN.x != 0 || outN.y != 0)) {
        // The gap lies on the outer side of the turn; cover both sides, it is cheap.
        for (float side : {1.f, -1.f}) {
          Contour w{pts[i], pts[i] + in * side, pts[i] + outN * side};
          Orient(w);
          out.push_back(std::move(w));
        }
        continue;
      }
    }
    Contour d = Disc(pts[i], hw);
    Orient(d);
    out.push_back(std::move(d));
    if (!drewAny) break;  // all points coincide: one dot is enough
  }
}

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open, px
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// Works in the whole image's pixels (so a window's coverage is exactly that
// part of the whole one) and keeps only the window's.
class Coverage {
 public:
  Coverage(int w, int h, RasterWindow win)
      : w_(w), h_(h), win_(win), cov_(static_cast<size_t>(win.w) * win.h, 0.f) {}

  // Replaces the coverage inside the returned box (clipped to the window);
  // outside it is stale.
  Box Fill(const Contours& contours) {
    edges_.clear();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Contour& c : contours) {
      if (c.size() < 2) continue;
      for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
        Vec2 a = c[j], b = c[i];
        minX = std::min(minX, a.x), maxX = std::max(maxX, a.x);
        minY = std::min(minY, a.y), maxY = std::max(maxY, a.y);
        if (a.y == b.y) continue;
        Edge e;
        e.dir = a.y < b.y ? 1 : -1;
        if (a.y > b.y) std::swap(a, b);
        e.top = a.y, e.bottom = b.y, e.x0 = a.x, e.slope = (b.x - a.x) / (b.y - a.y);
        edges_.push_back(e);
      }
    }
    Box box;
    if (edges_.empty()) return box;
    box.x0 = std::max(0, static_cast<int>(std::floor(minX)));
    box.y0 = std::max(0, static_cast<int>(std::floor(minY)));
    box.x1 = std::min(w_, static_cast<int>(std::ceil(maxX)) + 1);
    box.y1 = std::min(h_, static_cast<int>(std::ceil(maxY)) + 1);
    if (box.Empty()) return box;
    const int rowEnd = std::min(box.y1, win_.y + win_.h);
    if (rowEnd <= std::max(box.y0, win_.y) || box.x1 <= win_.x || box.x0 >= win_.x + win_.w) return {};
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });

    const int bw = box.x1 - box.x0;
    acc_.assign(bw + 1, 0.f);
    run_.assign(bw + 1, 0.f);
    active_.clear();
    size_t next = 0;
    const float weight = 1.f / kSubRows;
    // Rows above the window are skipped: edges that end there leave the
    // active list on the window's first sample row, as they would have.
    for (int py = std::max(box.y0, win_.y); py < rowEnd; ++py) {
      touchedLo_ = bw, touchedHi_ = 0;
      for (int s = 0; s < kSubRows; ++s) {
        const float y = static_cast<float>(py) + (static_cast<float>(s) + 0.5f) / kSubRows;
        while (next < edges_.size() && edges_[next].top <= y) active_.push_back(&edges_[next++]);
        std::erase_if(active_, [y](const Edge* e) { return e->bottom <= y; });
        // Every active edge has top <= y. Keeping the active list in the last
        // row's x order makes it nearly sorted, so insertion sort is about linear.
        crossings_.clear();
        for (const Edge* e : active_) crossings_.push_back({e->x0 + (y - e->top) * e->slope, e->dir, e});
        for (size_t i = 1; i < crossings_.size(); ++i) {
          Crossing c = crossings_[i];
          size_t j = i;
          for (; j > 0 && crossings_[j - 1].x > c.x; --j) crossings_[j] = crossings_[j - 1];
          crossings_[j] = c;
        }
        for (size_t i = 0; i < crossings_.size(); ++i) active_[i] = crossings_[i].edge;
        int winding = 0;
        float spanStart = 0;
        for (const Crossing& c : crossings_) {
          int before = winding;
          winding += c.dir;
          if (before == 0 && winding != 0) spanStart = c.x;
          else if (before != 0 && winding == 0) AddSpan(spanStart - box.x0, c.x - box.x0, bw, weight);
        }
      }
      // Only the touched columns hold coverage; clear them for the next row as
      // we go. The running sum starts at the first touched column even when
      // the window starts later, so its values are the whole image's.
      Span& span = rows_[py - win_.y];
      span = {std::max(win_.x, box.x0 + touchedLo_), std::min(win_.x + win_.w, box.x0 + std::min(bw, touchedHi_ + 1))};
      float running = 0;
      float* row = &cov_[static_cast<size_t>(py - win_.y) * win_.w];
      for (int x = touchedLo_; x <= std::min(bw, touchedHi_); ++x) {
        running += run_[x];
        const int ix = box.x0 + x - win_.x;
        if (x < bw && ix >= 0 && ix < win_.w) row[ix] = std::min(1.f, running + acc_[x]);
        run_[x] = 0.f;
        acc_[x] = 0.f;
      }
    }
    box.y0 = std::max(box.y0, win_.y);
    box.y1 = rowEnd;
    return box;
  }

  struct Span {
    int x0 = 0, x1 = 0;  // half-open columns of a row that may hold coverage
  };
  // Valid for the rows of the box the last Fill returned; columns are the
  // whole image's, and the data of row y holds the window's columns from win.x.
  Span Row(int y) const { return rows_[y - win_.y]; }
  const float* Data(int y) const { return &cov_[static_cast<size_t>(y - win_.y) * win_.w]; }

 private:
  struct Edge {
    float top, bottom, x0, slope;  // px; x0 is x at top
    int dir;                       // +1 going down, -1 going up
  };
  struct Crossing {
    float x;
    int dir;
    const Edge* edge;
  };

  // Adds `weight` times the part of each pixel column that [a, b) covers.
  void AddSpan(float a, float b, int bw, float weight) {
    a = std::clamp(a, 0.f, static_cast<float>(bw));
    b = std::clamp(b, 0.f, static_cast<float>(bw));
    if (b <= a) return;
    int ia = static_cast<int>(a), ib = static_cast<int>(b);
    touchedLo_ = std::min(touchedLo_, ia);
    touchedHi_ = std::max(touchedHi_, ib);
    if (ia == ib) {
      acc_[ia] += (b - a) * weight;
      return;
    }
    acc_[ia] += (static_cast<float>(ia + 1) - a) * weight;
    run_[ia + 1] += weight;  // full columns ia+1 .. ib-1
    run_[ib] -= weight;
    acc_[ib] += (b - static_cast<float>(ib)) * weight;  // slot bw exists and is never read
  }

  int w_, h_;  // the whole image, px
  RasterWindow win_;
  std::vector<float> cov_;
  std::vector<Span> rows_ = std::vector<Span>(static_cast<size_t>(win_.h));
  int touchedLo_ = 0, touchedHi_ = 0;  // columns AddSpan wrote this row, box-relative
  std::vector<float> acc_, run_;  // partial coverage, and a running sum of full columns
  std::vector<Edge> edges_;
  std::vector<const Edge*> active_;
  std::vector<Crossing> crossings_;
};

struct Premul {
  float r, g, b, a;
};

Premul ToPremul(PictureColor c) {
  float a = c.a / 255.f;
  return {c.r / 255.f * a, c.g / 255.f * a, c.b / 255.f * a, a};
}

// One paint: a solid colour, or a gradient looked up in the original shape's
// frame (mirrored back for the half beyond the mirror line). The gradient
// parameter is linear in the output pixel, t = ax * x + ay * y + k, with its
// own constants on the mirrored side.
struct Paint {
  Premul solid{};
  bool gradient = false;
  Premul from{}, to{};        // the gradient's ends, premultiplied
  float ax = 0, ay = 0, k = 0, kMirror = 0;
  bool mirrorSide = false;    // a mirrored copy exists; pixels beyond the line use it
  bool originalLeft = true;   // the original lies left of the mirror line
  float lineX = 0;            // the mirror line, output px

  void SetGradient(const PictureGradient& g, const Xform& xf) {
    gradient = true;
    from = ToPremul(g.from);
    to = ToPremul(g.to);
    // t = dot(R^T (p - shift) - p0, d) / |d|^2 = dot(p, e) - dot(shift, e) - dot(p0, d) / |d|^2
    // with e = R d / |d|^2 and p the design point, p = pixel / scale.
    Vec2 d = g.p1 - g.p0;
    float dd = d.x * d.x + d.y * d.y;
    Vec2 e{(xf.cosR * d.x - xf.sinR * d.y) / dd, (xf.sinR * d.x + xf.cosR * d.y) / dd};
    ax = e.x / xf.scale;
    ay = e.y / xf.scale;
    k = -(xf.shift.x * e.x + xf.shift.y * e.y) - (g.p0.x * d.x + g.p0.y * d.y) / dd;
    kMirror = k + e.x * xf.boxW;  // p.x = boxW - x / scale
    lineX = xf.boxW * 0.5f * xf.scale;
  }

  Premul At(float px, float py) const {
    float t = (mirrorSide && ((px < lineX) != originalLeft)) ? -ax * px + ay * py + kMirror
                                                              : ax * px + ay * py + k;
    t = Clamp01(t);
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
  }
};

inline void Blend(Premul& d, const Premul& s, float c) {
  float k = 1.f - s.a * c;
  d.r = s.r * c + d.r * k;
  d.g = s.g * c + d.g * k;
  d.b = s.b * c + d.b * k;
  d.a = s.a * c + d.a * k;
}

// `img` holds the window's pixels; x and y are the whole image's.
void Composite(std::vector<Premul>& img, const RasterWindow& win, const Coverage& cov, Box box, const Paint& paint) {
  for (int y = box.y0; y < box.y1; ++y) {
    const Coverage::Span span = cov.Row(y);
    const float* row = cov.Data(y);
    Premul* out = &img[static_cast<size_t>(y - win.y) * win.w];
    if (!paint.gradient) {
      const bool opaque = paint.solid.a >= 1.f;
      for (int x = span.x0; x < span.x1; ++x) {
        float c = row[x - win.x];
        if (c <= 0.f) continue;
        if (opaque && c >= 1.f) out[x - win.x] = paint.solid;
        else Blend(out[x - win.x], paint.solid, c);
      }
      continue;
    }
    const float py = static_cast<float>(y) + 0.5f;
    for (int x = span.x0; x < span.x1; ++x) {
      float c = row[x - win.x];
      if (c <= 0.f) continue;
      Blend(out[x - win.x], paint.At(static_cast<float>(x) + 0.5f, py), c);
    }
  }
}

}  // namespace

RasterImage::Pixel RasterImage::At(int x, int y) const {
  Pixel p;
  std::memcpy(&p, &rgba[static_cast<size_t>(y) * w + x], 4);
  return p;
}

RasterWindow RasterSize(const Picture& picture, float scale) {
  if (!std::isfinite(scale) || scale <= 0) throw std::invalid_argument("Rasterise: scale must be positive");
  const double fw = std::ceil(picture.w * static_cast<double>(scale) - 1e-4);
  const double fh = std::ceil(picture.h * static_cast<double>(scale) - 1e-4);
  if (fw > kMaxImageSide || fh > kMaxImageSide)
    throw std::invalid_argument("Rasterise: image of \"" + picture.name + "\" would exceed 8192 px");
  return {0, 0, std::max(1, static_cast<int>(fw)), std::max(1, static_cast<int>(fh))};
}

RasterImage Rasterise(const Picture& picture, float scale) {
  return Rasterise(picture, scale, RasterSize(picture, scale));
}

RasterImage Rasterise(const Picture& picture, float scale, const RasterWindow& window) {
  if (picture.outlineOnly)
    throw std::invalid_argument("Rasterise: \"" + picture.name + "\" was read without its shapes (a run that never draws)");
  const RasterWindow whole = RasterSize(picture, scale);
  RasterWindow win;
  win.x = std::clamp(window.x, 0, whole.w);
  win.y = std::clamp(window.y, 0, whole.h);
  win.w = std::clamp(window.x + window.w, 0, whole.w) - win.x;
  win.h = std::clamp(window.y + window.h, 0, whole.h) - win.y;
  if (window.w <= 0 || window.h <= 0 || win.w <= 0 || win.h <= 0)
    throw std::invalid_argument("Rasterise: the window misses the image of \"" + picture.name + "\"");
  RasterImage out;
  out.w = win.w;
  out.h = win.h;

  std::vector<Premul> img(static_cast<size_t>(out.w) * out.h, Premul{0, 0, 0, 0});
  Coverage cov(whole.w, whole.h, win);

  for (const PictureShape& s : picture.shapes) {
    const float rad = s.rot * std::numbers::pi_v<float> / 180.f;
    Xform xf{std::cos(rad), std::sin(rad), s.shift, false, picture.w, scale};
    std::vector<Xform> copies{xf};
    if (s.mirror) {
      Xform m = xf;
      m.mirrored = true;
      copies.push_back(m);
    }

    Paint fillPaint;
    fillPaint.mirrorSide = s.mirror;
    if (s.grad) {
      fillPaint.SetGradient(*s.grad, xf);
    } else if (s.fill) {
      fillPaint.solid = ToPremul(*s.fill);
    }

    if (s.kind == ShapeKind::Line) {
      // A line's stroke is its rim: the line widened by sw under the line narrowed by sw.
      auto lineRegion = [&](float width) {
        Contours region;
        for (const Xform& c : copies) {
          Contour centre;
          for (Vec2 p : s.points) centre.push_back(c.Apply(p));
          ThickLine(centre, width * scale, false, s.roundCaps, region);
        }
        return region;
      };
      if (!s.points.empty()) fillPaint.originalLeft = xf.Apply(s.points.front()).x < picture.w * scale * 0.5f;
      if (s.stroke) {
        Paint rim;
        rim.solid = ToPremul(*s.stroke);
        Box b = cov.Fill(lineRegion(s.width + s.strokeWidth));
        if (!b.Empty()) Composite(img, win, cov, b, rim);
      }
      if (s.fill || s.grad) {
        float inner = s.stroke ? s.width - s.strokeWidth : s.width;
        if (inner > 0) {
          Box b = cov.Fill(lineRegion(inner));
          if (!b.Empty()) Composite(img, win, cov, b, fillPaint);
        }
      }
      continue;
    }

    Contours outlines;
    for (const Xform& c : copies) outlines.push_back(Outline(s, c));
    {
      float cx = 0;
      for (Vec2 p : outlines.front()) cx += p.x;
      fillPaint.originalLeft = cx / static_cast<float>(outlines.front().size()) < picture.w * scale * 0.5f;
    }
    if (s.fill || s.grad) {
      Box b = cov.Fill(outlines);
      if (!b.Empty()) Composite(img, win, cov, b, fillPaint);
    }
    if (s.stroke) {
      Contours ring;
      for (const Contour& o : outlines) ThickLine(o, s.strokeWidth * scale, true, true, ring);
      Paint strokePaint;
      strokePaint.solid = ToPremul(*s.stroke);
      Box b = cov.Fill(ring);
      if (!b.Empty()) Composite(img, win, cov, b, strokePaint);
    }
  }

  out.rgba.resize(img.size());
  for (size_t i = 0; i < img.size(); ++i) {
    const Premul& p = img[i];
    uint8_t px[4] = {0, 0, 0, 0};
    float a = std::min(1.f, p.a);
    if (a > 0.f) {
      const float inv = 255.f / a;
      auto chan = [inv](float v) { return static_cast<uint8_t>(std::min(255.f, v * inv) + 0.5f); };
      px[0] = chan(p.r), px[1] = chan(p.g), px[2] = chan(p.b);
      px[3] = static_cast<uint8_t>(a * 255.f + 0.5f);
    }
    std::memcpy(&out.rgba[i], px, 4);
  }
  return out;
}

}  // namespace df
