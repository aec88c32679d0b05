// picture_glance.h — how different two pictures look at a glance.
//
// A player tells items apart by their outline and their main colours long
// before the details (a fuller line, a small gem) register. So the pictures
// are painted at the size they are shown, over the background they lie on,
// and compared as coarse blocks: each block's mean colour stands for what the
// eye takes in at a glance of that spot.
#pragma once

#include <cstdint>

#include "engine/media/picture.h"

namespace df {

// `picture` rasterised at `scale` and painted over an opaque `background`.
RasterImage PaintOver(const Picture& picture, float scale, PictureColor background);

// Mean colour distance (0 to 255, Euclidean over R, G and B, scaled so that
// black against white is 255) between blocks of `block` x `block` pixels of two
// equally sized opaque images, over the blocks where either image differs
// from `background` by more than a trace: empty board counts for nothing.
// Images of different sizes are 255 apart.
double GlanceDistance(const RasterImage& a, const RasterImage& b, int block, PictureColor background);

}  // namespace df
