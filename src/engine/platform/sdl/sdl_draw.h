// sdl_draw.h — the drawing primitives the SDL renderer is built from: a 2D
// affine map from a drawable's local frame to view pixels, and textured or
// plain quads and fans sent as SDL geometry.
//
// Local frames are y-up (world units or canvas reference pixels); view pixels
// are y-down. Every quad goes through SDL_RenderGeometry, so rotation, flips
// and non-uniform scale all take the same path.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace df {

// p' = (a·x + c·y + e, b·x + d·y + f)
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  Vec2 operator()(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // (this * o)(p) = this(o(p))
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
  }
  // Length scale of the map: view pixels per local unit.
  float ScaleFactor() const;
  // The larger of the two axes' stretch: what a raster must be sharp enough for.
  float MaxScale() const;

  static Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine Rotate(float degreesCcw);
  // Rotation then scale about a fixed point, as a transform's own scale and
  // rotation act about its pivot.
  static Affine About(Vec2 pivot, float degreesCcw, Vec2 scale);
};

// Texture coordinates of a quad's top-left and bottom-right corners.
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

SDL_Color ToSdl(const Color& c);

// Whether any of the local rectangle through `m` falls inside a view of
// `view` pixels: what is not is neither drawn nor given a texture.
bool OnScreen(const Rect& local, const Affine& m, Vec2 view);

// One frame's drawing, recorded rather than sent: a frame equal to the last
// one drawn need not be rasterised again. Commands are kept as plain words for
// the comparison, textures by a generation stamped on them (see
// TextureGeneration), not by address: a text texture evicted and made again
// lands at the same address with other pixels.
class DrawList {
 public:
  void Reset();
  void Clear(SDL_Color background);  // the whole target, blending off; then blending on
  void FillRect(const SDL_FRect& dst, SDL_Color color);
  void Copy(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, int flip, SDL_Color mod);
  void Geometry(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx, int ni);
  // Destroys `tex` once this frame is sent (or found unchanged): a recorded
  // command may still name it.
  void Retire(SDL_Texture* tex);
  void DestroyRetired();

  bool SameAs(const DrawList& o) const { return words_ == o.words_; }
  bool empty() const { return words_.empty(); }
  void Replay(SDL_Renderer* r) const;
  void swap(DrawList& o) noexcept {
    words_.swap(o.words_);
    textures_.swap(o.textures_);
  }

 private:
  void Word(uint32_t w) { words_.push_back(w); }
  void Float(float f);
  void Texture(SDL_Texture* tex);

  std::vector<uint32_t> words_;          // what is compared
  std::vector<SDL_Texture*> textures_;   // for the replay, in command order
  std::vector<SDL_Texture*> retired_;
};

// A number stamped on the texture the first time it is asked for, unique for
// the run. Call TextureChanged after writing new pixels into a texture.
uint64_t TextureGeneration(SDL_Texture* tex);
void TextureChanged(SDL_Texture* tex);

// A local y-up rectangle through `m`; `tex` may be null for a plain colour.
// Skipped when it falls wholly outside a view of `view` pixels. With
// `snapEdges` an unrotated quad's edges are rounded to whole pixels, so
// that quads sharing an edge (the tiles of one picture) leave no gap.
void DrawQuad(DrawList& out, SDL_Texture* tex, const Rect& local, const UvRect& uv, const Affine& m,
              SDL_Color color, Vec2 view, bool snapEdges = false);

// The part of `local` swept from the centre by a radial fill: `amount` of a
// full turn starting at `origin` (0 bottom, 1 right, 2 top, 3 left),
// clockwise or not. Angles are taken in the rectangle's unit square, so a
// quarter fill covers exactly one quadrant of any rectangle.
void DrawRadialFill(DrawList& out, SDL_Texture* tex, const Rect& local, const UvRect& uv, const Affine& m,
                    SDL_Color color, float amount, int origin, bool clockwise);

}  // namespace df
