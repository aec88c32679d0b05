// png_writer.h — PNG output for raster images and screenshots.
//
// Files go through libpng, compressed. EncodePng is an exact in-memory form:
// 8-bit RGBA, no filtering, zlib "stored" blocks, byte for byte predictable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/picture.h"

namespace df {

// The whole PNG file in memory; empty for an image with no pixels.
std::vector<uint8_t> EncodePng(const RasterImage& image);

// Compressed 8-bit RGBA; false when the image is empty or the file cannot be
// written completely.
bool WritePng(const RasterImage& image, const std::string& path);

}  // namespace df
