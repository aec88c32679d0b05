// picture.h — vector pictures: the parsed description, the rasteriser and the
// library that loads every picture file of a folder.
//
// Layout:
//   PictureColor / PictureGradient / PictureShape / Picture   parsed description
//   ParsePicture()                                           JSON -> Picture, throws ContentError
//   RasterImage / Rasterise()                                Picture -> pixels
//   PictureLibrary                                           name -> Picture for a folder tree
//
// The file format is documented in assets/art/FORMAT.md. Coordinates are
// design-box pixels, origin top-left, y down, like an SVG viewBox.
//
// Why our own: the art is a few hundred small JSON descriptions of filled
// shapes, gradients and strokes. An SVG library (librsvg, resvg, nanosvg)
// would make us write and parse SVG text, and drag in a text and CSS stack
// (librsvg: cairo, pango, glib) several times the size of the game, for a
// subset we draw in 500 lines with the exact anti-aliasing the tests pin.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math.h"
#include "engine/parallel.h"

namespace df {

class MediaCache;

struct PictureColor {
  uint8_t r = 0, g = 0, b = 0, a = 255;  // straight alpha
  constexpr bool operator==(const PictureColor&) const = default;
};

// Linear gradient: colour `from` at p0 to `to` at p1, clamped beyond both ends.
struct PictureGradient {
  PictureColor from, to;
  Vec2 p0, p1;  // design px, in the shape's own (untransformed) frame
  bool operator==(const PictureGradient&) const = default;
};

enum class ShapeKind { Poly, Circle, Ellipse, Rect, Line };

struct PictureShape {
  ShapeKind kind = ShapeKind::Poly;
  std::vector<Vec2> points;  // poly: outline; line: centre line (design px)
  Vec2 centre;               // circle, ellipse (design px)
  Vec2 radii;                // circle: r, r; ellipse: rx, ry (design px)
  Vec2 corner;               // rect: top-left corner (design px)
  Vec2 size;                 // rect: width, height (design px)
  float cornerRadius = 0;    // rect (design px)
  float width = 0;           // line thickness (design px)
  bool roundCaps = true;     // line ends: round, or butt when false
  std::optional<PictureColor> fill;
  std::optional<PictureGradient> grad;  // replaces fill
  std::optional<PictureColor> stroke;
  float strokeWidth = 0;     // design px, centred on the outline
  bool mirror = false;       // also paint the copy mirrored about x = w / 2
  float rot = 0;             // degrees, clockwise on screen, about the origin
  Vec2 shift;                // added after the rotation (design px)
  bool operator==(const PictureShape&) const = default;
};

struct Picture {
  std::string name;          // file stem
  float w = 0, h = 0;        // design box (px)
  float ppu = 100;           // design px per world unit
  Vec2 pivot{0.5f, 0.5f};    // fraction of the box from its top-left corner, y down
  std::vector<PictureShape> shapes;  // painted back to front
  bool outlineOnly = false;  // read for a run that never draws: shapes checked, not kept

  Vec2 WorldSize() const { return {w / ppu, h / ppu}; }  // world units
  bool operator==(const Picture&) const = default;
};

// Throws ContentError("file: field[index]: what") on any bad or unknown field.
Picture ParsePicture(const nlohmann::json& doc, const std::string& fileForErrors);

// ParsePicture's common case straight from the file's text, without a JSON
// tree: true with the picture in `out` for a plain, valid file; false (out
// untouched) for anything else, and then the JSON path gives the same picture
// or the precise error.
// With keepShapes false every shape is still read and checked, but none is
// kept (out.outlineOnly is set).
bool ReadPictureQuick(std::string_view text, const std::string& fileForErrors, Picture& out, bool keepShapes = true);

// Pixels in memory order R, G, B, A (SDL_PIXELFORMAT_RGBA32), straight
// (not premultiplied) alpha, rows top to bottom.
struct RasterImage {
  int w = 0, h = 0;            // px
  std::vector<uint32_t> rgba;  // w * h pixels; read through At() or as bytes

  struct Pixel { uint8_t r, g, b, a; };
  Pixel At(int x, int y) const;
};

// Anti-aliased rasterisation at `scale` output px per design px; the image is
// ceil(w * scale) x ceil(h * scale). Polygons fill by the non-zero rule.
// Throws std::invalid_argument for a scale that is not positive or would give
// an image over 8192 px on a side, and for a picture read outline only.
RasterImage Rasterise(const Picture& picture, float scale);

// A part of the whole image, in its pixels: tiles of a large picture are
// rasterised one at a time, only where they are seen.
struct RasterWindow {
  int x = 0, y = 0, w = 0, h = 0;  // px
};
// The image's size at `scale`, as Rasterise makes it (same throws).
RasterWindow RasterSize(const Picture& picture, float scale);
// Exactly those pixels of Rasterise(picture, scale), bit for bit; `window`
// is clipped to the image. Throws as Rasterise does, and for a window that
// misses the image.
RasterImage Rasterise(const Picture& picture, float scale, const RasterWindow& window);

class PictureLibrary {
 public:
  // Loads every *.json under `dir`, recursively. Throws ContentError naming the
  // file for a bad file, a duplicate name or a missing folder; on a throw the
  // library keeps what it held before the call.
  void LoadDirectory(const std::string& dir);
  // Starts reading `dir` on a worker thread; the next LoadDirectory of the
  // same folder takes what it read, or throws what it met, as a reading of
  // its own would have.
  // With shapes false (a run that never draws: headless) the pictures are
  // read outline only: every file is checked as fully, every error the same,
  // but only the name, box and pivot are kept.
  // With a cache, a file whose bytes it has seen before is not parsed again
  // (engine/media/picture_read_cache.h); errors and results stay the same.
  void Prefetch(const std::string& dir, bool shapes = true, const MediaCache* cache = nullptr);
  // What LoadDirectory adds, in file order; throws as it does.
  static std::vector<Picture> ReadDirectory(const std::string& dir, bool shapes = true, const MediaCache* cache = nullptr);
  void Add(Picture picture);  // replaces a picture of the same name
  const Picture* Find(std::string_view name) const;
  std::vector<std::string> Names() const;  // sorted
  size_t size() const { return pictures_.size(); }

 private:
  using Map = std::map<std::string, Picture, std::less<>>;
  // Every sprite of every scene object is looked up by name as it is made:
  // the pictures by a hash of their name, pointing into pictures_ (whose
  // nodes never move, a moved map's included).
  using Index = std::unordered_map<std::string_view, const Picture*>;
  struct Loaded {
    Map pictures;
    Index index;
  };
  // Keeps `picture` under its name, replacing one of the same name.
  static void Insert(Map& pictures, Index& index, Picture picture);
  static Loaded Collect(std::vector<Picture> pictures);
  // A folder being read: its files, shared out to whoever comes to help.
  struct FolderRead;

  Map pictures_;
  Index index_;
  Prefetched<std::string, Loaded> prefetch_;  // by folder
  std::shared_ptr<FolderRead> reading_;        // the prefetch's files, while it runs
};

}  // namespace df
