// sdl_text.h — interface and world texts drawn with SDL_ttf.
//
// Layout: TextStyle (what a Text or TextMesh asks for), TextPainter (the
// font, laid-out texts and run textures, the last two cached and evicted when
// unused).
//
// Runs are rendered once in white (over their black outline, when outlined)
// and tinted when drawn: a colour fade never re-renders a texture, and the
// outline stays dark whatever the colour. Layout happens at the pixel size the text will
// have on screen (rounded, coarser above 48 px so that a scale animation does
// not make a new texture every frame), and is drawn scaled to the exact size.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/platform/sdl/sdl_draw.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui.h"

namespace df {

struct TextStyle {
  Text::Align align = Text::Align::Center;
  bool rich = true;
  bool outline = false;
  Color color;
  float outlineScale = 1.f;  // outline width against the usual (a twentieth of the size)
};

class TextPainter {
 public:
  TextPainter(SDL_Renderer* renderer, std::string fontPath);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  bool ok() const { return ok_; }  // false when the font cannot be opened
  const std::string& error() const { return error_; }

  // `rect` is in the local y-up frame that `toScreen` maps to view pixels;
  // `em` is the font size in the same units. A rect of zero width does not wrap.
  void Draw(DrawList& out, std::string_view text, const Rect& rect, float em, const TextStyle& style,
            const Affine& toScreen, Vec2 view);
  // The same, sent to the renderer at once.
  void Draw(std::string_view text, const Rect& rect, float em, const TextStyle& style, const Affine& toScreen,
            Vec2 view);
  // Line spacing as a multiple of the font size.
  float LineSpacing();
  // Drops what has not been used for a while once the caches grow large.
  void EndFrame();

  size_t cachedRuns() const { return runs_.size(); }

 private:
  struct LayoutEntry {
    TextLayout layout;
    uint64_t used = 0;
  };
  struct RunEntry {
    SDL_Texture* tex = nullptr;  // null when the run cannot be rendered
    int w = 0, h = 0;            // px
    int pad = 0;                 // px of outline around the glyphs' own box
    uint64_t used = 0;
  };
  TTF_Font* Sized(int px, int outline = 0);
  int LineSkip(int px);
  const TextLayout& Layout(std::string_view text, bool rich, int px, int wrap);
  const RunEntry& Run(const std::string& text, int px, int outline);

  SDL_Renderer* renderer_;
  std::string fontPath_;
  bool ok_ = false;
  bool ttfInit_ = false;
  std::string error_;
  uint64_t frame_ = 1;
  // One face for the fills and one for the outlines, each set to the size
  // (and outline) of what it draws next: a face per size would hold the
  // font's tables many times over.
  TTF_Font* plain_ = nullptr;
  TTF_Font* outlined_ = nullptr;
  int plainPx_ = 0;
  int outlinedPx_ = 0, outlinePx_ = 0;
  std::map<int, int> lineSkips_;  // px by font px
  std::unordered_map<std::string, LayoutEntry> layouts_;
  std::unordered_map<std::string, RunEntry> runs_;
  size_t runPixels_ = 0;  // texels held by runs_
  float lineSpacing_ = 0;
};

}  // namespace df
