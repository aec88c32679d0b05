// sdl_draw.cpp — affine maps, quads and radial fans as SDL geometry.
#include "engine/platform/sdl/sdl_draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace df {

float Affine::ScaleFactor() const { return std::sqrt(std::fabs(a * d - b * c)); }
float Affine::MaxScale() const { return std::max(std::hypot(a, b), std::hypot(c, d)); }

Affine Affine::Rotate(float degreesCcw) {
  const float r = degreesCcw * std::numbers::pi_v<float> / 180.f;
  const float cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

Affine Affine::About(Vec2 p, float degreesCcw, Vec2 s) {
  return Translate(p) * Rotate(degreesCcw) * Scale(s) * Translate({-p.x, -p.y});
}

SDL_Color ToSdl(const Color& c) {
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

namespace {

SDL_Vertex Vertex(Vec2 p, SDL_Color c, float u, float v) { return {{p.x, p.y}, c, {u, v}}; }

}  // namespace

bool OnScreen(const Rect& q, const Affine& m, Vec2 view) {
  const Vec2 tl = m({q.x, q.y + q.h}), tr = m({q.x + q.w, q.y + q.h}), br = m({q.x + q.w, q.y}),
             bl = m({q.x, q.y});
  const float x0 = std::min({tl.x, tr.x, br.x, bl.x}), x1 = std::max({tl.x, tr.x, br.x, bl.x});
  const float y0 = std::min({tl.y, tr.y, br.y, bl.y}), y1 = std::max({tl.y, tr.y, br.y, bl.y});
  return !(x1 < 0 || y1 < 0 || x0 > view.x || y0 > view.y);
}

void DrawQuad(SDL_Renderer* r, SDL_Texture* tex, const Rect& q, const UvRect& uv, const Affine& m, SDL_Color color,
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
    const auto snap = [snapEdges](float v) { return snapEdges ? std::floor(v + 0.5f) : v; };
    const SDL_FRect dst{snap(x0), snap(y0), snap(x1) - snap(x0), snap(y1) - snap(y0)};
    if (!tex) {
      SDL_SetRenderDrawColor(r, color.r, color.g, color.b, color.a);
      SDL_RenderFillRectF(r, &dst);
      return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float fu0 = std::min(uv.u0, uv.u1) * static_cast<float>(tw), fu1 = std::max(uv.u0, uv.u1) * static_cast<float>(tw);
    const float fv0 = std::min(uv.v0, uv.v1) * static_cast<float>(th), fv1 = std::max(uv.v0, uv.v1) * static_cast<float>(th);
    const SDL_Rect src{static_cast<int>(std::lround(fu0)), static_cast<int>(std::lround(fv0)),
                       std::max(1, static_cast<int>(std::lround(fu1 - fu0))), std::max(1, static_cast<int>(std::lround(fv1 - fv0)))};
    // A negative scale or reversed texture coordinates mirror the picture.
    const bool flipH = (m.a < 0) != (uv.u1 < uv.u0), flipV = (m.d > 0) != (uv.v1 < uv.v0);
    const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(tex, color.a);
    SDL_RenderCopyExF(r, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return;
  }
  const SDL_Vertex v[4] = {Vertex(tl, color, uv.u0, uv.v0), Vertex(tr, color, uv.u1, uv.v0),
                           Vertex(br, color, uv.u1, uv.v1), Vertex(bl, color, uv.u0, uv.v1)};
  static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, tex, v, 4, kIdx, 6);
}

void DrawRadialFill(SDL_Renderer* r, SDL_Texture* tex, const Rect& q, const UvRect& uv, const Affine& m,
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
  SDL_RenderGeometry(r, tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace df
