// sdl_scene_renderer.cpp — collecting what to draw, the picture textures, and
// the drawing of sprites, images and texts.
#include "engine/platform/sdl/sdl_scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/context.h"
#include "engine/media/picture_cache.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"

namespace df {
namespace {

// Longest side, in texture pixels, that a picture drawn whole is asked for: one 4096 design pixels
// wide stays at q = 0.5 however large it is drawn.
constexpr float kMaxRasterSide = 2048.f;  // px

// World units to view pixels, with the camera's position landing at the centre of the view.
// orthographicSize is half the view's height in world units: a view 1000 px high with size 5 gives
// 100 px per unit on both axes, so a wider view shows more world. The negative d turns y-up into
// y-down.
Affine CameraMap(const Camera& cam, Vec2 view) {
  const Vec2 c = cam.gameObject().position();
  const float ppx = view.y / (2.f * std::max(cam.orthographicSize, 1e-4f));
  return {ppx, 0, 0, -ppx, -c.x * ppx + view.x * 0.5f, c.y * ppx + view.y * 0.5f};
}

// Reference pixels (y up) of a screen canvas → view pixels.
Affine CanvasMap(Vec2 reference, Vec2 view) {
  // The axes scale separately, so the reference area always fills the view: canvas y = 0 lands on
  // the bottom row edge, view.y, and y = reference.y on 0. Both reference sides must be non-zero.
  return {view.x / reference.x, 0, 0, -view.y / reference.y, 0, view.y};
}

// Alpha is left alone, so a pressed button darkens without becoming see-through.
Color Shaded(Color c, float shade) { return {c.r * shade, c.g * shade, c.b * shade, c.a}; }

// Throws when SDL cannot make the texture; PictureFor and DrawTiled call it inside their try
// blocks and decide there what is still drawn.
SDL_Texture* Upload(SDL_Renderer* renderer, const CachedRasterImage& img) {
  SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.w, img.h);
  if (!tex) throw std::runtime_error(SDL_GetError());
  SDL_UpdateTexture(tex, nullptr, img.rgba, img.w * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

// Read right to left: scale, then rotate, then move to the object's position.
Affine ObjectMap(const GameObject& o) {
  return Affine::Translate(o.position()) * Affine::Rotate(o.rotation()) * Affine::Scale(o.lossyScale());
}

}  // namespace

// A font that fails to load is only logged; sprites and images do not depend on it.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Context& ctx, const std::string& fontPath)
    : renderer_(renderer), ctx_(ctx), text_(renderer, fontPath) {
  if (!text_.ok()) ctx_.Log(text_.error());
}

// Has to run while the SDL renderer still exists, because destroying a renderer frees its textures
// too. SdlPlatform therefore resets its scene first.
SceneRenderer::~SceneRenderer() {
  for (auto& [name, p] : pictures_)
    if (p.tex) SDL_DestroyTexture(p.tex);
  DropTiles(true);
}

size_t SceneRenderer::liveTiles() const {
  size_t n = 0;
  for (const auto& [name, t] : tiled_)
    for (const TiledPicture::Tile& tile : t.tiles) n += tile.tex != nullptr;
  return n;
}

// Tiles not drawn for kTileKeepFrames, or all of them.
void SceneRenderer::DropTiles(bool all) {
  for (auto& [name, t] : tiled_)
    for (TiledPicture::Tile& tile : t.tiles)
      if (tile.tex && (all || tile.used + kTileKeepFrames < frame_)) {
        // Destroyed at once instead of retired: Draw calls this either before anything is recorded
        // or after the replay, when only tiles unused in this frame are old enough to go.
        SDL_DestroyTexture(tile.tex);
        tile.tex = nullptr;
      }
  // Forgets the scales and failures as well, so the next draw picks a fresh scale and tries failed
  // pictures again.
  if (all) tiled_.clear();
}

void SceneRenderer::Warn(const std::string& picture) {
  // The insertion succeeds only the first time, so a missing name is logged once and not every
  // frame.
  if (warned_.insert(picture).second) ctx_.Log("render: no picture named \"" + picture + "\"");
}

// Gives a texture with at least `need` pixels per design pixel, within the limits below, or null
// if none could ever be made. A need of 1.2 becomes q = 1.414: log2 is 0.263, doubled 0.526,
// rounded up to 1, halved to 0.5. A sharper texture already held is reused, so shrinking costs no
// new raster.
const SceneRenderer::PictureTexture* SceneRenderer::PictureFor(const Picture& pic, float need) {
  // Round up to a step of √2 so that a scale animation re-rasterises once or twice, not every frame.
  float q = std::exp2(std::ceil(std::log2(std::max(need, 1e-3f)) * 2.f) / 2.f);
  q = std::min(q, kMaxRasterSide / std::max(pic.w, pic.h));
  q = std::max(q, 1.f / 64.f);
  PictureTexture& e = pictures_[pic.name];
  if (e.failed) return nullptr;
  // The 0.1% slack keeps float rounding within one step from counting as a need for a sharper
  // raster.
  if (e.tex && e.scale >= q * 0.999f) return &e;
  try {
    std::string unkept;
    const CachedRasterImage img = CachedRaster(ctx_.Get<MediaCache>(), pic, q, &unkept);
    if (!unkept.empty() && !cacheWarned_) {
      cacheWarned_ = true;
      ctx_.Log("media cache: " + unkept + "; pictures are drawn afresh each start");
    }
    // Uploaded before the old texture is retired: if this throws, the entry still holds its old
    // texture and scale.
    SDL_Texture* tex = Upload(renderer_, img);
    list_.Retire(e.tex);  // this frame may have drawn it already
    e.tex = tex;
    e.scale = q;
    // The raster has whole pixels, the picture need not fill the last one. At 100 design pixels
    // and q = 1.414 it covers 141.4 px; in a raster 142 wide, u1 is 0.996.
    e.uv = {0, 0, pic.w * q / static_cast<float>(img.w), pic.h * q / static_cast<float>(img.h)};
  } catch (const std::exception& ex) {
    // Final only when there is nothing to fall back on. Otherwise the older, blurrier texture is
    // returned, and since its scale was not raised a later call tries again.
    if (!e.tex) {
      e.failed = true;
      ctx_.Log("render: cannot draw picture \"" + pic.name + "\": " + ex.what());
      return nullptr;
    }
  }
  return &e;
}

// False when the picture is drawn whole instead: small enough, or turned.
bool SceneRenderer::DrawTiled(const Picture& pic, const Affine& m, SDL_Color color) {
  const float need = m.MaxScale();
  // Snapped tile edges need an unrotated map; a flip is fine, as it only changes the sign of a or
  // d. The negated comparison also turns away a NaN scale.
  if (m.b != 0 || m.c != 0 || !(need * std::max(pic.w, pic.h) > kTiledAbove)) return false;
  TiledPicture& t = tiled_[pic.name];
  // True means "dealt with", so the caller does not try to draw a failed picture whole.
  if (t.failed) return true;
  if (t.scale == 0 || need > t.scale * 1.001f) {
    // Exactly the drawn scale at first, so that each tile is copied pixel for
    // pixel; drawn larger later, a step of √2 above it, as whole pictures are.
    float q = t.scale == 0 ? need : std::exp2(std::ceil(std::log2(need) * 2.f) / 2.f);
    q = std::min(q, 8000.f / std::max(pic.w, pic.h));  // within what the rasteriser makes
    try {
      t.whole = RasterSize(pic, q);
    } catch (const std::exception& ex) {
      t.failed = true;
      ctx_.Log("render: cannot draw picture \"" + pic.name + "\": " + ex.what());
      return true;
    }
    for (TiledPicture::Tile& tile : t.tiles) list_.Retire(tile.tex);  // this frame may have drawn them
    t.scale = q;
    // Rounds up, so a single pixel past a multiple of kTileSide still gets its own column;
    // likewise for rows.
    t.cols = (t.whole.w + kTileSide - 1) / kTileSide;
    t.rows = (t.whole.h + kTileSide - 1) / kTileSide;
    // Only empty slots; textures are made below as tiles come into view. This overwrites the old
    // pointers, so the retiring above must come first.
    t.tiles.assign(static_cast<size_t>(t.cols) * static_cast<size_t>(t.rows), {});
  }
  const float q = t.scale;
  for (int r = 0; r < t.rows; ++r) {
    for (int c = 0; c < t.cols; ++c) {
      const RasterWindow win{c * kTileSide, r * kTileSide, std::min(kTileSide, t.whole.w - c * kTileSide),
                             std::min(kTileSide, t.whole.h - r * kTileSide)};
      // The tile's part of the design box; neighbours compute their shared
      // edge from the same numbers, so the snapped edges meet.
      const float x0 = static_cast<float>(win.x) / q, x1 = std::min(pic.w, static_cast<float>(win.x + win.w) / q);
      const float top = static_cast<float>(win.y) / q, bottom = std::min(pic.h, static_cast<float>(win.y + win.h) / q);
      // A window starting at or beyond the picture's edge has nothing to show.
      if (x1 <= x0 || bottom <= top) continue;
      // Raster rows count down from the top while the local frame counts up: in a picture 1000
      // high, a tile whose bottom is at 300 gets y = 700.
      const Rect local{x0, pic.h - bottom, x1 - x0, bottom - top};  // y up, as the sprite's frame
      // A tile out of view also keeps its old `used` frame, which is how it ages until DropTiles
      // frees it.
      if (!OnScreen(local, m, view_)) continue;
      TiledPicture::Tile& tile = t.tiles[static_cast<size_t>(r * t.cols + c)];
      if (!tile.tex) {
        try {
          std::string unkept;
          const CachedRasterImage img = CachedRaster(ctx_.Get<MediaCache>(), pic, q, win, &unkept);
          if (!unkept.empty() && !cacheWarned_) {
            cacheWarned_ = true;
            ctx_.Log("media cache: " + unkept + "; pictures are drawn afresh each start");
          }
          tile.tex = Upload(renderer_, img);
        } catch (const std::exception& ex) {
          // One bad tile gives up the whole picture from the next call on; tiles already recorded
          // in this frame are still drawn.
          t.failed = true;
          ctx_.Log("render: cannot draw picture \"" + pic.name + "\": " + ex.what());
          return true;
        }
      }
      tile.used = frame_;
      // Comes to 1 for a full inner tile. Where the picture ends part way through the last pixel
      // it is less: 99.5 px used of a 100 px window gives 0.995.
      const UvRect uv{0, 0, (x1 - x0) * q / static_cast<float>(win.w), (bottom - top) * q / static_cast<float>(win.h)};
      DrawQuad(list_, tile.tex, local, uv, m, color, view_, true);
    }
  }
  return true;
}

// Walks the tree depth first and files what is visible into world_ or screen_ for Draw to sort.
// Going down, depth adds up, shade multiplies, and `ui` gathers the scales and rotations of a
// screen canvas. An inactive object hides its whole subtree.
void SceneRenderer::Collect(GameObject* o, Canvas* canvas, const Affine& ui, float depth, float shade) {
  if (!o->activeInHierarchy()) return;
  depth += o->transform.z;
  Affine m = ui;
  // A held button is drawn darker and a little smaller, all it holds with it;
  // only the drawing changes, so its hit area and its own scale stay put.
  const Button* held = canvas ? o->GetComponent<Button>() : nullptr;
  if (held && !held->pressed()) held = nullptr;
  if (held) shade *= Button::kPressedShade;
  // Only the outermost canvas counts. One nested inside it is treated as an ordinary rectangle and
  // keeps the outer sorting order and reference resolution.
  if (Canvas* own = o->GetComponent<Canvas>(); own && !canvas) {
    if (!own->enabled()) return;
    canvas = own;  // the root of a canvas: its own transform does not move a screen canvas
  } else if (canvas && !canvas->worldSpace) {
    if (const RectTransform* rt = o->GetComponent<RectTransform>()) {
      const Rect r = rt->CanvasRect();
      const Vec2 pivot{r.x + r.w * rt->pivot.x, r.y + r.h * rt->pivot.y};
      Vec2 scale = o->transform.localScale;
      if (held) scale = scale * Button::kPressedScale;
      // Adds only scale and rotation about the pivot; the position is already in CanvasRect.
      // Children receive this map, so they turn and shrink with their parent.
      m = m * Affine::About(pivot, o->transform.localRotation, scale);
    }
  }
  for (auto& up : o->components()) {
    Component* c = up.get();
    if (!c->enabled()) continue;
    if (auto* s = dynamic_cast<SpriteRenderer*>(c)) {
      // The third field is the kind, which breaks ties in Draw's sort and selects the cast there:
      // 0 sprite, 1 world canvas graphic, 2 TextMesh.
      if (!s->sprite.empty()) world_.push_back({s->sortingOrder, depth, 0, seq_++, c, shade});
    } else if (auto* t = dynamic_cast<TextMesh*>(c)) {
      if (!t->text.empty()) world_.push_back({t->sortingOrder, depth, 2, seq_++, c, shade});
    } else if (auto* g = dynamic_cast<Graphic*>(c); g && canvas && g->rect()) {
      // World items carry no map, since Draw rebuilds it from the object; screen items need the
      // `m` gathered on the way down.
      if (canvas->worldSpace) world_.push_back({canvas->sortingOrder, depth, 1, seq_++, c, shade});
      else screen_.push_back({canvas->sortingOrder, seq_++, g, m, canvas->referenceResolution, shade});
    }
  }
  // Children come after the object's own components, so at equal order they are drawn over it.
  for (auto& ch : o->children()) Collect(ch.get(), canvas, m, depth, shade);
}

void SceneRenderer::DrawSprite(const SpriteRenderer& s, const Affine& cam) {
  const Picture* pic = ctx_.Get<PictureLibrary>().Find(s.sprite);
  if (!pic) return Warn(s.sprite);
  // Design px (y up, origin bottom-left of the box) → pivot-relative world units.
  Affine local = Affine::Scale({1.f / pic->ppu, 1.f / pic->ppu}) *
                 Affine::Translate({-pic->pivot.x * pic->w, -(1.f - pic->pivot.y) * pic->h});
  // Applied after the pivot has been moved to the origin, so the sprite mirrors about its pivot
  // and stays in place.
  if (s.flipX) local = Affine::Scale({-1.f, 1.f}) * local;
  const Affine m = cam * ObjectMap(s.gameObject()) * local;
  if (!OnScreen({0, 0, pic->w, pic->h}, m, view_)) return;  // not rasterised before it comes into view
  if (DrawTiled(*pic, m, ToSdl(s.color))) return;
  const PictureTexture* t = PictureFor(*pic, m.MaxScale());
  if (!t) return;
  DrawQuad(list_, t->tex, {0, 0, pic->w, pic->h}, t->uv, m, ToSdl(s.color), view_);
}

void SceneRenderer::DrawImage(const Image& img, const Rect& r, Vec2 pivot, const Affine& m, float shade) {
  const SDL_Color color = ToSdl(Shaded(img.color, shade));
  if (color.a == 0 || r.w <= 0 || r.h <= 0) return;
  Rect dr = r;
  SDL_Texture* tex = nullptr;
  UvRect uv;
  if (!img.sprite.empty()) {
    if (const Picture* pic = ctx_.Get<PictureLibrary>().Find(img.sprite)) {
      if (img.preserveAspect) {
        const float aspect = pic->w / pic->h;
        // Shrinks the longer side to the picture's shape and lets the pivot share out the spare
        // room. A square picture in a 200×100 rectangle becomes 100 wide, and pivot.x = 0.5 shifts
        // it by 50.
        if (dr.w / dr.h > aspect) {
          const float w = dr.h * aspect;
          dr.x += (dr.w - w) * pivot.x;
          dr.w = w;
        } else {
          const float h = dr.w / aspect;
          dr.y += (dr.h - h) * pivot.y;
          dr.h = h;
        }
      }
      if (!OnScreen(dr, m, view_)) return;  // not rasterised before it comes into view
      // The more stretched axis decides: a picture 100 wide shown 300 wide under a map scale of 2
      // needs 6 pixels per design pixel.
      const float need = m.MaxScale() * std::max(dr.w / pic->w, dr.h / pic->h);
      if (const PictureTexture* t = PictureFor(*pic, need)) {
        tex = t->tex;
        uv = t->uv;
      } else {
        // A known picture that cannot be rasterised draws nothing, unlike an unknown name, which
        // leaves `tex` null and draws a plain rectangle.
        return;
      }
    } else {
      Warn(img.sprite);  // and draw the plain rectangle, as an image without a picture does
    }
  }
  const float amount = Clamp01(img.fillAmount);
  if (img.type == Image::Type::Simple || amount >= 1.f)
    return DrawQuad(list_, tex, dr, uv, m, color, view_);
  if (amount <= 0.f) return;
  const float du = uv.u1 - uv.u0, dv = uv.v1 - uv.v0;
  switch (img.fillMethod) {
    case Image::FillMethod::Horizontal:
      if (img.fillOrigin == 1) {  // from the right
        // Rectangle and texture are cut by the same share, so the picture is cropped, not
        // squeezed. At amount 0.25 a 200-wide rectangle moves right by 150 and keeps 50, showing
        // the last quarter of its u range.
        dr.x += dr.w * (1.f - amount);
        uv.u0 = uv.u1 - du * amount;
      } else {
        uv.u1 = uv.u0 + du * amount;
      }
      dr.w *= amount;
      return DrawQuad(list_, tex, dr, uv, m, color, view_);
    case Image::FillMethod::Vertical:
      if (img.fillOrigin == 1) {  // from the top
        // v runs down from the top while y runs up: filling from the top keeps v0 and pulls v1 in,
        // filling from the bottom does the reverse.
        dr.y += dr.h * (1.f - amount);
        uv.v1 = uv.v0 + dv * amount;
      } else {
        uv.v0 = uv.v1 - dv * amount;
      }
      dr.h *= amount;
      return DrawQuad(list_, tex, dr, uv, m, color, view_);
    case Image::FillMethod::Radial360:
      return DrawRadialFill(list_, tex, dr, uv, m, color, amount, img.fillOrigin, img.fillClockwise);
  }
}

// Records the frame into list_, then replays it only if it differs from the last one sent or
// `force` says the target's pixels are gone. The caller must already have set the render target.
bool SceneRenderer::Draw(Scene& scene, Vec2 view, bool force) {
  view_ = view;
  list_.Reset();
  ++frame_;
  // Compares with the previous frame's height: from 1000, a jump to 1501 or down to 666 drops
  // every picture so that its scale is chosen anew. Nothing is recorded yet, so the textures can
  // go at once.
  if (picturesViewH_ > 0 && (view.y > picturesViewH_ * 1.5f || view.y * 1.5f < picturesViewH_)) {
    for (auto& [name, p] : pictures_)
      if (p.tex) SDL_DestroyTexture(p.tex);
    pictures_.clear();
    DropTiles(true);
  }
  picturesViewH_ = view.y;

  const Camera* cam = scene.FindComponent<Camera>();
  // An inactive camera counts as none: the background is black and world items are skipped, but
  // screen canvases are still drawn.
  if (cam && !cam->gameObject().activeInHierarchy()) cam = nullptr;
  SDL_Color bg = cam ? ToSdl(cam->backgroundColor) : SDL_Color{0, 0, 0, 255};
  list_.Clear(bg);

  world_.clear();
  screen_.clear();
  seq_ = 0;
  for (auto& root : scene.roots()) Collect(root.get(), nullptr, {}, 0.f, 1.f);

  if (cam) {
    // Back to front: lower sorting order first, then greater depth, then kind, then the order of
    // collection. With equal orders, depth 5 is drawn before depth 2 and ends up beneath it.
    std::stable_sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
      if (a.order != b.order) return a.order < b.order;
      if (a.depth != b.depth) return a.depth > b.depth;
      if (a.kind != b.kind) return a.kind < b.kind;
      return a.seq < b.seq;
    });
    const Affine camMap = CameraMap(*cam, view);
    const float ppu = camMap.a;
    for (const WorldItem& w : world_) {
      if (w.kind == 0) {
        DrawSprite(*static_cast<SpriteRenderer*>(w.c), camMap);
      } else if (w.kind == 2) {
        const auto& t = *static_cast<TextMesh*>(w.c);
        const Affine m = camMap * ObjectMap(t.gameObject());
        text_.Draw(list_, t.text, {0, 0, 0, 0}, t.size / text_.LineSpacing(), {Text::Align::Center, true, false, t.color},
                   m, view);
      } else {
        const GameObject& o = w.c->gameObject();
        const RectTransform* rt = o.GetComponent<RectTransform>();
        const Rect r = rt->WorldRect();
        // The map has no scale of its own, which is why the font size below is multiplied by
        // lossyScale.
        const Affine m = camMap * Affine::About(o.position(), o.rotation(), {1.f, 1.f});
        if (auto* img = dynamic_cast<Image*>(w.c)) {
          DrawImage(*img, r, rt->pivot, m, w.shade);
        } else if (auto* t = dynamic_cast<Text*>(w.c)) {
          const float em = t->fontSize * std::fabs(o.lossyScale().y);
          // Text whose em is under 1.5 view pixels is left out: 0.02 units at 50 px per unit is
          // only 1 px.
          if (em * ppu >= 1.5f)
            text_.Draw(list_, t->text, r, em, {t->alignment, t->richText, t->outline, Shaded(t->color, w.shade), t->outlineScale},
                       m, view);
        }
      }
    }
  }

  // Drawn after the world, so screen canvases lie on top. The stable sort keeps tree order within
  // one sorting order.
  std::stable_sort(screen_.begin(), screen_.end(),
                   [](const ScreenItem& a, const ScreenItem& b) { return a.order < b.order; });
  for (const ScreenItem& s : screen_) {
    const RectTransform* rt = s.g->rect();
    const Affine m = CanvasMap(s.reference, view) * s.ui;
    const Rect r = rt->CanvasRect();
    if (auto* img = dynamic_cast<Image*>(s.g)) {
      DrawImage(*img, r, rt->pivot, m, s.shade);
    } else if (auto* t = dynamic_cast<Text*>(s.g)) {
      text_.Draw(list_, t->text, r, t->fontSize, {t->alignment, t->richText, t->outline, Shaded(t->color, s.shade), t->outlineScale},
                 m, view);
    }
  }
  // The same commands over the same textures make the same pixels: the
  // target still holds them.
  const bool send = force || drawn_.empty() || !list_.SameAs(drawn_);
  if (send) {
    list_.Replay(renderer_);
    // What was just sent becomes the record for the next comparison. The swap must follow the
    // replay, as list_ holds the older frame afterwards.
    list_.swap(drawn_);
  }
  // Runs even when nothing was sent, but only after the replay, whose commands may name these
  // textures.
  list_.DestroyRetired();
  text_.EndFrame();
  DropTiles(false);
  // Tells Render whether the target changed and so has to be presented.
  return send;
}

}  // namespace df
