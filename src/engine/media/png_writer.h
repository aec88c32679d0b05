// png_writer.h — a minimal PNG encoder for raster images and screenshots.
//
// Writes 8-bit RGBA, no filtering, zlib "stored" blocks (no compression): the
// files are larger than they need be but the encoder is tiny and exact.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/picture.h"

namespace df {

// The whole PNG file in memory; empty for an image with no pixels.
std::vector<uint8_t> EncodePng(const RasterImage& image);

// False when the image is empty or the file cannot be written completely.
bool WritePng(const RasterImage& image, const std::string& path);

}  // namespace df
