// sdl_draw.cpp — affine maps, quads and radial fans as SDL geometry.
#include "engine/platform/sdl/sdl_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace df {

// Turns rectangles under affine maps into draw commands, and stores those commands as a flat list
// of 32-bit words that can be replayed on an SDL renderer. DrawQuad and DrawRadialFill map local
// corners, y up, to view pixels, y down, and append to a DrawList, which keeps texture pointers in
// a second array beside the words. Replay walks both arrays in step, so each writer and its case
// there must agree on word order and count. Textures carry a generation number in their SDL user
// data, which puts a change of their pixels into the words too.
float Affine::ScaleFactor() const { return std::sqrt(std::fabs(a * d - b * c)); }
// The longer of the two mapped unit axes: a scale of 2 by 8 gives 8 here, while ScaleFactor gives
// the geometric mean, 4.
float Affine::MaxScale() const { return std::max(std::hypot(a, b), std::hypot(c, d)); }

Affine Affine::Rotate(float degreesCcw) {
  const float r = degreesCcw * std::numbers::pi_v<float> / 180.f;
  const float cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

// Read right to left: p moves to the origin, the scale acts along the unrotated axes, then comes
// the turn, and p goes back to where it was.
Affine Affine::About(Vec2 p, float degreesCcw, Vec2 s) {
  return Translate(p) * Rotate(degreesCcw) * Scale(s) * Translate({-p.x, -p.y});
}

SDL_Color ToSdl(const Color& c) {
  // Clamped before scaling, since a value outside 0..1 would wrap in the cast to a byte; 0.5
  // becomes 127.5 and rounds to 128.
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

namespace {

SDL_Vertex Vertex(Vec2 p, SDL_Color c, float u, float v) { return {{p.x, p.y}, c, {u, v}}; }

}  // namespace

// Tests the bounding box of the mapped corners, so a rotated quad near a view corner can count as
// on screen without touching it. Touching an edge counts as well.
bool OnScreen(const Rect& q, const Affine& m, Vec2 view) {
  const Vec2 tl = m({q.x, q.y + q.h}), tr = m({q.x + q.w, q.y + q.h}), br = m({q.x + q.w, q.y}),
             bl = m({q.x, q.y});
  const float x0 = std::min({tl.x, tr.x, br.x, bl.x}), x1 = std::max({tl.x, tr.x, br.x, bl.x});
  const float y0 = std::min({tl.y, tr.y, br.y, bl.y}), y1 = std::max({tl.y, tr.y, br.y, bl.y});
  return !(x1 < 0 || y1 < 0 || x0 > view.x || y0 > view.y);
}

void DrawQuad(DrawList& out, SDL_Texture* tex, const Rect& q, const UvRect& uv, const Affine& m, SDL_Color color,
              Vec2 view, bool snapEdges) {
  if (color.a == 0 || q.w == 0 || q.h == 0) return;
  const Vec2 tl = m({q.x, q.y + q.h}), tr = m({q.x + q.w, q.y + q.h}), br = m({q.x + q.w, q.y}),
             bl = m({q.x, q.y});
  const float x0 = std::min({tl.x, tr.x, br.x, bl.x}), x1 = std::max({tl.x, tr.x, br.x, bl.x});
  const float y0 = std::min({tl.y, tr.y, br.y, bl.y}), y1 = std::max({tl.y, tr.y, br.y, bl.y});
  if (x1 < 0 || y1 < 0 || x0 > view.x || y0 > view.y) return;
  // Unrotated quads (nearly all of them) take the blitter: with the software
  // renderer it is several times faster than triangles.
  if (m.b == 0 && m.c == 0) {
    // The edges are rounded, not the position and size, so two quads that share an edge at 10.4
    // both put it at 10 and leave no gap. A span of 10.4 to 20.6 becomes 10 to 21, width 11.
    const auto snap = [snapEdges](float v) { return snapEdges ? std::floor(v + 0.5f) : v; };
    const SDL_FRect dst{snap(x0), snap(y0), snap(x1) - snap(x0), snap(y1) - snap(y0)};
    if (!tex) {
      out.FillRect(dst, color);
      return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    // SDL wants a source rectangle with positive size, so reversed coordinates are put in order
    // here and their mirroring goes into the flip flags below.
    const float fu0 = std::min(uv.u0, uv.u1) * static_cast<float>(tw), fu1 = std::max(uv.u0, uv.u1) * static_cast<float>(tw);
    const float fv0 = std::min(uv.v0, uv.v1) * static_cast<float>(th), fv1 = std::max(uv.v0, uv.v1) * static_cast<float>(th);
    const SDL_Rect src{static_cast<int>(std::lround(fu0)), static_cast<int>(std::lround(fv0)),
                       std::max(1, static_cast<int>(std::lround(fu1 - fu0))), std::max(1, static_cast<int>(std::lround(fv1 - fv0)))};
    // A negative scale or reversed texture coordinates mirror the picture.
    const bool flipH = (m.a < 0) != (uv.u1 < uv.u0), flipV = (m.d > 0) != (uv.v1 < uv.v0);
    // Local y points up and view y down, so an upright quad has a negative m.d and a positive one
    // is upside down. Two mirrorings on one axis cancel: a negative m.a with u1 below u0 gives no
    // flip.
    const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    out.Copy(tex, src, dst, flip, color);
    return;
  }
  // No flip flags are needed on this path: each corner carries its own texture coordinate, v0 at
  // the local top, so mirroring follows from the mapped positions.
  const SDL_Vertex v[4] = {Vertex(tl, color, uv.u0, uv.v0), Vertex(tr, color, uv.u1, uv.v0),
                           Vertex(br, color, uv.u1, uv.v1), Vertex(bl, color, uv.u0, uv.v1)};
  static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
  out.Geometry(tex, v, 4, kIdx, 6);
}

// Builds a fan around the rectangle's centre. A quarter clockwise from the bottom starts at -90°,
// passes the corner at -135° and ends at -180°: three rim points and two triangles. Direction is
// meant in local space, before m is applied.
void DrawRadialFill(DrawList& out, SDL_Texture* tex, const Rect& q, const UvRect& uv, const Affine& m,
                    SDL_Color color, float amount, int origin, bool clockwise) {
  amount = Clamp01(amount);
  if (amount <= 0 || color.a == 0) return;
  constexpr float kPi = std::numbers::pi_v<float>;
  static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
  const float a0 = kStart[std::clamp(origin, 0, 3)] * kPi / 180.f;
  const float sweep = amount * 2.f * kPi * (clockwise ? -1.f : 1.f);

  // Angles where the edge of the unit square bends: the start, every corner
  // passed and the end. Between two of them the boundary is one straight edge,
  // so the fan covers the swept region exactly.
  std::vector<float> angles{a0};
  const float dir = clockwise ? -1.f : 1.f;
  // Corners lie at 45° plus multiples of 90°. The loops below step to the first one strictly past
  // the start in the sweep's direction; the small tolerance keeps a corner equal to an end from
  // adding an empty triangle.
  float corner = std::floor((a0 - kPi / 4) / (kPi / 2)) * (kPi / 2) + kPi / 4;  // a corner angle at or below a0
  if (dir > 0) {
    while (corner <= a0 + 1e-6f) corner += kPi / 2;
  } else {
    while (corner >= a0 - 1e-6f) corner -= kPi / 2;
  }
  for (; dir * (corner - (a0 + sweep)) < -1e-6f; corner += dir * kPi / 2) angles.push_back(corner);
  angles.push_back(a0 + sweep);

  auto point = [&](float a) {
    const float cx = std::cos(a), cy = std::sin(a);
    // Stretches the direction until its larger component is 1, which puts it on the square's edge:
    // 45° gives (1, 1).
    const float k = 1.f / std::max(std::fabs(cx), std::fabs(cy));
    return Vec2{cx * k, cy * k};  // on the square [-1, 1]²
  };
  auto vertex = [&](Vec2 s) {  // unit square → local rectangle → view
    const float fx = (s.x + 1.f) * 0.5f, fy = (s.y + 1.f) * 0.5f;
    const Vec2 p = m({q.x + fx * q.w, q.y + fy * q.h});
    return Vertex(p, color, uv.u0 + (uv.u1 - uv.u0) * fx, uv.v1 + (uv.v0 - uv.v1) * fy);
  };
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  v.reserve(angles.size() + 1);
  v.push_back(vertex({0, 0}));
  for (float a : angles) v.push_back(vertex(point(a)));
  for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  out.Geometry(tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// ---- the recorded frame ----------------------------------------------------

namespace {
enum Op : uint32_t { kClear = 1, kFill, kCopy, kGeometry };
// One counter serves all textures and is raised before use, so 0 stays free to mean "not numbered
// yet", and a new texture at a reused address still gets a number of its own.
uint64_t gLastGeneration = 0;  // drawing runs on one thread
}  // namespace

uint64_t TextureGeneration(SDL_Texture* tex) {
  auto g = reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(tex));
  if (g == 0) TextureChanged(tex), g = reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(tex));
  return g;
}

// Must be called whenever a texture's pixels are rewritten: the pointer stays the same, so only
// the new number makes the recorded words differ.
void TextureChanged(SDL_Texture* tex) {
  SDL_SetTextureUserData(tex, reinterpret_cast<void*>(static_cast<uintptr_t>(++gLastGeneration)));
}

// Retired textures are left alone; they wait for DestroyRetired.
void DrawList::Reset() {
  words_.clear();
  textures_.clear();
}

void DrawList::Float(float f) {
  uint32_t w;
  std::memcpy(&w, &f, sizeof w);
  Word(w);
}

// Writes exactly two words, even for a null texture, because Replay skips a fixed two. The blend
// mode is mixed into the second, as changing it alters the picture without touching the pixels.
void DrawList::Texture(SDL_Texture* tex) {
  textures_.push_back(tex);
  if (!tex) return Word(0), Word(0);
  const uint64_t g = TextureGeneration(tex);
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_GetTextureBlendMode(tex, &blend);
  Word(static_cast<uint32_t>(g));
  Word(static_cast<uint32_t>(g >> 32) ^ (static_cast<uint32_t>(blend) << 24));
}

// Red takes the lowest byte: {1, 2, 3, 4} packs to 0x04030201, and FromRgba undoes it by shifting
// and cutting to bytes.
static uint32_t Rgba(SDL_Color c) {
  return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b) << 16 |
         static_cast<uint32_t>(c.a) << 24;
}
static SDL_Color FromRgba(uint32_t w) {
  return {static_cast<Uint8>(w), static_cast<Uint8>(w >> 8), static_cast<Uint8>(w >> 16), static_cast<Uint8>(w >> 24)};
}

void DrawList::Clear(SDL_Color bg) {
  Word(kClear);
  Word(Rgba(bg));
}

void DrawList::FillRect(const SDL_FRect& d, SDL_Color c) {
  Word(kFill);
  Word(Rgba(c));
  Float(d.x), Float(d.y), Float(d.w), Float(d.h);
}

void DrawList::Copy(SDL_Texture* tex, const SDL_Rect& s, const SDL_FRect& d, int flip, SDL_Color mod) {
  Word(kCopy);
  Texture(tex);
  Word(Rgba(mod));
  Word(static_cast<uint32_t>(flip));
  Word(static_cast<uint32_t>(s.x)), Word(static_cast<uint32_t>(s.y)), Word(static_cast<uint32_t>(s.w)),
      Word(static_cast<uint32_t>(s.h));
  Float(d.x), Float(d.y), Float(d.w), Float(d.h);
}

// Copies both arrays, so the caller's may go away afterwards. A quad takes 5 header words, 20 for
// its vertices and 6 for its indices, 31 in all.
void DrawList::Geometry(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx, int ni) {
  static_assert(sizeof(SDL_Vertex) == 5 * sizeof(uint32_t), "a vertex is five words, no padding");
  Word(kGeometry);
  Texture(tex);
  Word(static_cast<uint32_t>(nv));
  Word(static_cast<uint32_t>(ni));
  const size_t at = words_.size();
  words_.resize(at + static_cast<size_t>(nv) * 5 + static_cast<size_t>(ni));
  std::memcpy(words_.data() + at, v, static_cast<size_t>(nv) * sizeof(SDL_Vertex));
  std::memcpy(words_.data() + at + static_cast<size_t>(nv) * 5, idx, static_cast<size_t>(ni) * sizeof(int));
}

// Puts off destruction because commands already recorded may still hold this pointer for Replay.
void DrawList::Retire(SDL_Texture* tex) {
  if (tex) retired_.push_back(tex);
}

// Call only when no recorded command that names these textures will be replayed again.
void DrawList::DestroyRetired() {
  for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
  retired_.clear();
}

// Changes nothing in the list, so the same frame can be replayed repeatedly. i counts words and t
// counts textures; a case that reads one word too many or too few would make every later command
// misread.
void DrawList::Replay(SDL_Renderer* r) const {
  size_t i = 0, t = 0;
  auto next = [&] { return words_[i++]; };
  auto nextFloat = [&] {
    const uint32_t w = next();
    float f;
    std::memcpy(&f, &w, sizeof f);
    return f;
  };
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  while (i < words_.size()) {
    switch (next()) {
      case kClear: {
        const SDL_Color bg = FromRgba(next());
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(r);
        // Later fills depend on this mode for their alpha, which is why a frame's list should
        // begin with Clear.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        break;
      }
      case kFill: {
        const SDL_Color c = FromRgba(next());
        SDL_FRect d;
        d.x = nextFloat(), d.y = nextFloat(), d.w = nextFloat(), d.h = nextFloat();
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(r, &d);
        break;
      }
      case kCopy: {
        SDL_Texture* tex = textures_[t++];
        i += 2;  // its generation
        const SDL_Color c = FromRgba(next());
        const auto flip = static_cast<SDL_RendererFlip>(next());
        SDL_Rect s;
        s.x = static_cast<int>(next()), s.y = static_cast<int>(next()), s.w = static_cast<int>(next()),
        s.h = static_cast<int>(next());
        SDL_FRect d;
        d.x = nextFloat(), d.y = nextFloat(), d.w = nextFloat(), d.h = nextFloat();
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_RenderCopyExF(r, tex, &s, &d, 0.0, nullptr, flip);
        // Colour and alpha modulation stay with the texture in SDL, so they are put back to
        // neutral before anything else draws it.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        break;
      }
      case kGeometry: {
        SDL_Texture* tex = textures_[t++];
        i += 2;
        const int nv = static_cast<int>(next()), ni = static_cast<int>(next());
        v.resize(static_cast<size_t>(nv));
        idx.resize(static_cast<size_t>(ni));
        // Copied out to typed storage, since the list holds plain words; the two vectors are
        // reused from one command to the next to save allocations.
        std::memcpy(v.data(), words_.data() + i, static_cast<size_t>(nv) * sizeof(SDL_Vertex));
        i += static_cast<size_t>(nv) * 5;
        std::memcpy(idx.data(), words_.data() + i, static_cast<size_t>(ni) * sizeof(int));
        i += static_cast<size_t>(ni);
        SDL_RenderGeometry(r, tex, v.data(), nv, idx.data(), ni);
        break;
      }
      default:
        return;  // cannot happen: the list writes only the four
    }
  }
}

}  // namespace df
