// picture_cache.h — rasterised pictures kept in the media cache: a picture
// drawn at a scale it was drawn at before (in this build) is read back
// instead of rasterised again.
#pragma once

#include <memory>
#include <string>

#include "engine/media/media_cache.h"
#include "engine/media/picture.h"

namespace df {

// What identifies a raster: every field of the picture and the scale (and
// the window, for a part of the image).
MediaCache::Key RasterKey(const Picture& picture, float scale);
MediaCache::Key RasterKey(const Picture& picture, float scale, const RasterWindow& window);

// The pixels of a raster: mapped from the cache, or made here.
struct CachedRasterImage {
  int w = 0, h = 0;                // px
  const uint32_t* rgba = nullptr;  // w * h pixels, as RasterImage::rgba
  std::unique_ptr<MediaCache::Mapping> mapping;  // holds them when they came from the cache
  RasterImage made;                              // holds them otherwise
};

// Rasterise(picture, scale), from the cache when it holds it, else made and
// written back. `why` gets the reason when the cache could not keep it (the
// image is then returned all the same). Throws as Rasterise does.
CachedRasterImage CachedRaster(const MediaCache& cache, const Picture& picture, float scale, std::string* why = nullptr);
// The same for a part of the image: Rasterise(picture, scale, window).
CachedRasterImage CachedRaster(const MediaCache& cache, const Picture& picture, float scale, const RasterWindow& window,
                               std::string* why = nullptr);

}  // namespace df
