// picture_cache.cpp — raster keys and the cached rasteriser.
//
// Payload: width and height (two uint32), then the RGBA pixels as Rasterise
// gives them.
#include "engine/media/picture_cache.h"

#include <cstring>

namespace df {
namespace {

constexpr const char* kKind = "raster";

// A field added to a picture must be added to RasterKey too, or two pictures
// that differ only in it would share a cached raster. (Picture::outlineOnly
// needs no part of the key: such a picture is never rasterised.)
static_assert(sizeof(Picture) == 88 && sizeof(PictureShape) == 136 && sizeof(PictureGradient) == 24,
              "a picture description changed: feed the new field to RasterKey");

void Feed(MediaCache::KeyMaker& k, Vec2 v) { k.Value(v.x).Value(v.y); }
void Feed(MediaCache::KeyMaker& k, const PictureColor& c) { k.Value(c.r).Value(c.g).Value(c.b).Value(c.a); }

}  // namespace

MediaCache::Key RasterKey(const Picture& pic, float scale) { return RasterKey(pic, scale, RasterWindow{}); }

// The default window (all zero) stands for the whole image.
MediaCache::Key RasterKey(const Picture& pic, float scale, const RasterWindow& window) {
  MediaCache::KeyMaker k(kKind);
  k.Value(window.x).Value(window.y).Value(window.w).Value(window.h);
  k.Value(scale).Value(pic.w).Value(pic.h).Value(pic.ppu);
  Feed(k, pic.pivot);
  k.Value(static_cast<uint64_t>(pic.shapes.size()));
  for (const PictureShape& s : pic.shapes) {
    k.Value(static_cast<int>(s.kind)).Value(static_cast<uint64_t>(s.points.size()));
    for (Vec2 p : s.points) Feed(k, p);
    Feed(k, s.centre);
    Feed(k, s.radii);
    Feed(k, s.corner);
    Feed(k, s.size);
    k.Value(s.cornerRadius).Value(s.width).Value(s.roundCaps);
    k.Value(s.fill.has_value());
    if (s.fill) Feed(k, *s.fill);
    k.Value(s.grad.has_value());
    if (s.grad) {
      Feed(k, s.grad->from);
      Feed(k, s.grad->to);
      Feed(k, s.grad->p0);
      Feed(k, s.grad->p1);
    }
    k.Value(s.stroke.has_value());
    if (s.stroke) Feed(k, *s.stroke);
    k.Value(s.strokeWidth).Value(s.mirror).Value(s.rot);
    Feed(k, s.shift);
  }
  return k.Finish();
}

CachedRasterImage CachedRaster(const MediaCache& cache, const Picture& pic, float scale, std::string* why) {
  return CachedRaster(cache, pic, scale, RasterWindow{}, why);
}

CachedRasterImage CachedRaster(const MediaCache& cache, const Picture& pic, float scale, const RasterWindow& window,
                               std::string* why) {
  const bool whole = window.w == 0 && window.h == 0 && window.x == 0 && window.y == 0;
  CachedRasterImage out;
  const MediaCache::Key key = cache.enabled() ? RasterKey(pic, scale, window) : MediaCache::Key{};
  if (cache.enabled()) {
    if (auto m = cache.Map(kKind, key); m && m->size() >= 8) {
      uint32_t wh[2];
      std::memcpy(wh, m->data(), sizeof wh);
      const uint64_t pixels = uint64_t(wh[0]) * wh[1];
      if (wh[0] > 0 && wh[1] > 0 && wh[0] <= 8192 && wh[1] <= 8192 && m->size() == 8 + pixels * 4) {
        out.w = static_cast<int>(wh[0]);
        out.h = static_cast<int>(wh[1]);
        out.rgba = reinterpret_cast<const uint32_t*>(m->data() + 8);
        out.mapping = std::move(m);
        return out;
      }
    }
  }
  out.made = whole ? Rasterise(pic, scale) : Rasterise(pic, scale, window);
  out.w = out.made.w;
  out.h = out.made.h;
  out.rgba = out.made.rgba.data();
  if (!cache.enabled()) return out;
  std::vector<uint8_t> payload(8 + out.made.rgba.size() * 4);
  const uint32_t wh[2] = {static_cast<uint32_t>(out.w), static_cast<uint32_t>(out.h)};
  std::memcpy(payload.data(), wh, sizeof wh);
  if (!out.made.rgba.empty()) std::memcpy(payload.data() + 8, out.made.rgba.data(), out.made.rgba.size() * 4);
  cache.Write(kKind, key, payload.data(), payload.size(), why);
  return out;
}

}  // namespace df
