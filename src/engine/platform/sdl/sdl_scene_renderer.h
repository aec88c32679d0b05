// sdl_scene_renderer.h — draws a scene into the current SDL render target.
//
// Order: the main camera's background; then the world — sprites, world
// canvases' images and texts, and TextMeshes — by sorting order, then depth
// (larger z first), then that kind order, then hierarchy order; then the
// screen canvases by their sorting order, each depth first. Only objects
// active in the hierarchy with enabled components (and enabled canvases) draw.
//
// Pictures are rasterised when first drawn inside the view (one wholly
// outside it costs no texture) at the resolution they are drawn at (rounded
// up to a step of √2), and again only when drawn noticeably larger, or after
// the view changed size by more than half. A sprite whose raster would pass
// kTiledAbove px on a side (the wide landscape layers) is cut into tiles made
// at exactly the drawn scale: only the tiles in view get a texture, and a
// tile out of view for a while gives its texture back.
#pragma once

#include <SDL.h>

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/media/picture.h"
#include "engine/scene/scene.h"
#include "engine/platform/sdl/sdl_draw.h"
#include "engine/platform/sdl/sdl_text.h"

namespace df {

class Image;
class Text;

class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, Context& ctx, const std::string& fontPath);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // `view` is the target's size in pixels. Rasterises only when the frame's
  // commands differ from the last ones drawn, or with `force` (the target's
  // pixels were lost); true when it drew.
  bool Draw(Scene& scene, Vec2 view, bool force = false);
  TextPainter& text() { return text_; }
  size_t cachedPictures() const { return pictures_.size(); }
  size_t liveTiles() const;  // tile textures held

  static constexpr float kTiledAbove = 1024.f;  // px
  static constexpr int kTileSide = 256;         // px
  static constexpr uint64_t kTileKeepFrames = 180;

 private:
  struct PictureTexture {
    SDL_Texture* tex = nullptr;
    float scale = 0;  // raster px per design px
    UvRect uv;
    bool failed = false;
  };
  struct TiledPicture {
    float scale = 0;        // raster px per design px
    RasterWindow whole;     // the whole image at that scale
    int cols = 0, rows = 0;
    struct Tile {
      SDL_Texture* tex = nullptr;
      uint64_t used = 0;  // frame last drawn
    };
    std::vector<Tile> tiles;  // row by row
    bool failed = false;
  };
  struct WorldItem {
    int order;
    float depth;
    int kind;  // 0 sprite, 1 world canvas graphic, 2 TextMesh
    int seq;   // hierarchy order
    Component* c;
    float shade;  // colour factor of a held button's contents
  };
  struct ScreenItem {
    int order;
    int seq;
    Graphic* g;
    Affine ui;  // unscaled canvas px → canvas px, through every parent's scale and rotation
    Vec2 reference;
    float shade;  // colour factor of a held button's contents
  };
  void Collect(GameObject* o, Canvas* canvas, const Affine& ui, float depth, float shade);
  const PictureTexture* PictureFor(const Picture& pic, float pxPerDesignPx);
  void DrawSprite(const class SpriteRenderer& s, const Affine& cam);
  bool DrawTiled(const Picture& pic, const Affine& m, SDL_Color color);
  void DropTiles(bool all);
  void DrawImage(const Image& img, const Rect& r, Vec2 pivot, const Affine& m, float shade = 1.f);
  void Warn(const std::string& picture);

  SDL_Renderer* renderer_;
  DrawList list_;   // this frame's commands
  DrawList drawn_;  // the last ones sent to the target
  Context& ctx_;
  TextPainter text_;
  std::unordered_map<std::string, PictureTexture> pictures_;
  std::unordered_map<std::string, TiledPicture> tiled_;
  uint64_t frame_ = 0;
  float picturesViewH_ = 0;  // view height the pictures were made for
  std::set<std::string> warned_;
  bool cacheWarned_ = false;  // the media cache's trouble is logged once
  std::vector<WorldItem> world_;
  std::vector<ScreenItem> screen_;
  int seq_ = 0;
  Vec2 view_;
};

}  // namespace df
