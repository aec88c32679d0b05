// picture_glance.cpp — painting a picture over a background, and the
// block-wise colour distance between two such paintings.
#include "engine/media/picture_glance.h"

#include <cmath>
#include <vector>

namespace df {

// Blends a raster over a solid colour, and scores how far two such images differ, block by block.
// PaintOver has to come first: the block means read R, G and B but ignore alpha. GlanceDistance
// then reduces both images to grids of mean colours and averages the distances between matching
// blocks.
RasterImage PaintOver(const Picture& picture, float scale, PictureColor background) {
  RasterImage img = Rasterise(picture, scale);
  auto* bytes = reinterpret_cast<uint8_t*>(img.rgba.data());
  for (size_t i = 0; i < img.rgba.size(); ++i) {
    uint8_t* p = bytes + i * 4;
    const float a = p[3] / 255.f;
    p[0] = static_cast<uint8_t>(std::lround(p[0] * a + background.r * (1 - a)));
    p[1] = static_cast<uint8_t>(std::lround(p[1] * a + background.g * (1 - a)));
    p[2] = static_cast<uint8_t>(std::lround(p[2] * a + background.b * (1 - a)));
    p[3] = 255;
  }
  return img;
}

namespace {

struct Mean { double r = 0, g = 0, b = 0; };

// A difference of 30 in one channel alone gives 30 / 1.732, about 17.3.
double Distance(const Mean& a, const Mean& b) {
  const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return std::sqrt(dr * dr + dg * dg + db * db) / std::sqrt(3.0);
}

std::vector<Mean> Blocks(const RasterImage& img, int block, int cols, int rows) {
  std::vector<Mean> out(static_cast<size_t>(cols) * rows);
  for (int by = 0; by < rows; ++by)
    for (int bx = 0; bx < cols; ++bx) {
      Mean m;
      int n = 0;
      // Blocks at the right and bottom edges stop at the image and average only the pixels they
      // have.
      for (int y = by * block; y < std::min(img.h, (by + 1) * block); ++y)
        for (int x = bx * block; x < std::min(img.w, (bx + 1) * block); ++x) {
          const RasterImage::Pixel p = img.At(x, y);
          m.r += p.r, m.g += p.g, m.b += p.b, ++n;
        }
      if (n) m.r /= n, m.g /= n, m.b /= n;
      out[static_cast<size_t>(by) * cols + bx] = m;
    }
  return out;
}

}  // namespace

double GlanceDistance(const RasterImage& a, const RasterImage& b, int block, PictureColor background) {
  if (a.w != b.w || a.h != b.h || block < 1) return 255.0;
  // Rounds up so leftover pixels get a block: 50 px in blocks of 16 make (50 + 15) / 16 = 4, the
  // last 2 px wide.
  const int cols = (a.w + block - 1) / block, rows = (a.h + block - 1) / block;
  const std::vector<Mean> ma = Blocks(a, block, cols, rows), mb = Blocks(b, block, cols, rows);
  const Mean bg{static_cast<double>(background.r), static_cast<double>(background.g),
                static_cast<double>(background.b)};
  constexpr double kTrace = 6.0;  // below this a block is empty board in both pictures
  double sum = 0;
  int counted = 0;
  for (size_t i = 0; i < ma.size(); ++i) {
    // Both must be near the background: a block only one picture paints still counts, which is how
    // outlines tell.
    if (Distance(ma[i], bg) <= kTrace && Distance(mb[i], bg) <= kTrace) continue;
    sum += Distance(ma[i], mb[i]);
    ++counted;
  }
  // With no block counted, two blank pictures are 0 apart.
  return counted ? sum / counted : 0.0;
}

}  // namespace df
