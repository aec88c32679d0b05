// sdl_text.cpp — fonts, layouts and run textures, then the drawing of a text
// block: alignment in its rectangle, an outline pass, then the fill pass.
#include "engine/platform/sdl/sdl_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace df {
namespace {

constexpr size_t kMaxLayouts = 512;
constexpr size_t kMaxRuns = 768;
constexpr size_t kMaxRunPixels = 8u << 20;  // texels, 32 MB
constexpr uint64_t kKeepFrames = 2;          // never evict what the last frames drew

int QuantisePx(float px) {
  int p = px < 48.f ? static_cast<int>(std::lround(px)) : static_cast<int>(std::lround(px / 4.f)) * 4;
  return std::clamp(p, 2, 400);
}

std::string Key(int px, int wrap, char kind, std::string_view text) {
  std::string k = std::to_string(px);
  k += '|';
  k += std::to_string(wrap);
  k += kind;
  k.append(text);
  return k;
}

// Erases the least recently used entries beyond `cap`, keeping recent ones.
template <class Map, class Free>
void Evict(Map& map, size_t cap, uint64_t frame, Free free) {
  if (map.size() <= cap) return;
  std::vector<std::pair<uint64_t, typename Map::iterator>> byAge;
  for (auto it = map.begin(); it != map.end(); ++it) byAge.emplace_back(it->second.used, it);
  std::sort(byAge.begin(), byAge.end(), [](auto& a, auto& b) { return a.first < b.first; });
  size_t excess = map.size() - cap * 3 / 4;
  for (auto& [used, it] : byAge) {
    if (excess == 0 || used + kKeepFrames >= frame) break;
    free(it->second);
    map.erase(it);
    --excess;
  }
}

// Composites white glyphs (`fill`) over their black outline (`dst`) at
// (at, at), both ARGB8888 with straight alpha. SDL's own blit would darken
// every partly covered pixel of the fill, which at small sizes is most of them.
void WhiteOverBlack(const SDL_Surface* fill, SDL_Surface* dst, int at) {
  if (fill->format->format != SDL_PIXELFORMAT_ARGB8888 || dst->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  for (int y = 0; y < fill->h && y + at < dst->h; ++y) {
    const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(fill->pixels) + y * fill->pitch);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + (y + at) * dst->pitch) + at;
    for (int x = 0; x < fill->w && x + at < dst->w; ++x) {
      const Uint32 sa = src[x] >> 24;
      if (sa == 0) continue;
      const Uint32 da = out[x] >> 24;
      const Uint32 oa = sa + da * (255 - sa) / 255;  // alpha of "fill over outline"
      const Uint32 v = oa ? (255 * sa + oa / 2) / oa : 0;  // white share of it; the outline adds black only
      out[x] = (oa << 24) | (v << 16) | (v << 8) | v;
    }
  }
}

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)) {
  if (TTF_Init() != 0) {
    error_ = std::string("text: ") + TTF_GetError();
    return;
  }
  ttfInit_ = true;
  if (TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), 32)) {
    lineSpacing_ = static_cast<float>(TTF_FontLineSkip(f)) / 32.f;
    plain_ = f;
    plainPx_ = 32;
    ok_ = true;
  } else {
    error_ = "text: cannot open the font " + fontPath_ + ": " + TTF_GetError();
  }
}

TextPainter::~TextPainter() {
  for (auto& [k, r] : runs_)
    if (r.tex) SDL_DestroyTexture(r.tex);
  if (plain_) TTF_CloseFont(plain_);
  if (outlined_) TTF_CloseFont(outlined_);
  if (ttfInit_) TTF_Quit();
}

float TextPainter::LineSpacing() { return lineSpacing_ > 0 ? lineSpacing_ : 1.2f; }

// Outlined glyphs come from a face of their own: switching one face's
// outline on and off would flush its glyph cache every time. A size change
// flushes it too, but only a text not laid out or rendered before asks for one.
TTF_Font* TextPainter::Sized(int px, int outline) {
  if (outline <= 0) {
    if (plainPx_ != px) {
      if (TTF_SetFontSize(plain_, px) != 0) return nullptr;
      plainPx_ = px;
    }
    return plain_;
  }
  if (!outlined_) {
    outlined_ = TTF_OpenFont(fontPath_.c_str(), px);
    if (!outlined_) return nullptr;
    outlinedPx_ = px;
  }
  if (outlinedPx_ != px) {
    if (TTF_SetFontSize(outlined_, px) != 0) return nullptr;
    outlinedPx_ = px;
  }
  if (outlinePx_ != outline) {
    TTF_SetFontOutline(outlined_, outline);
    outlinePx_ = outline;
  }
  return outlined_;
}

int TextPainter::LineSkip(int px) {
  auto it = lineSkips_.find(px);
  if (it != lineSkips_.end()) return it->second;
  TTF_Font* f = Sized(px);
  if (!f) return 0;
  return lineSkips_[px] = TTF_FontLineSkip(f);
}

const TextLayout& TextPainter::Layout(std::string_view text, bool rich, int px, int wrap) {
  std::string key = Key(px, wrap, rich ? 'r' : 'p', text);
  auto it = layouts_.find(key);
  if (it == layouts_.end()) {
    TTF_Font* font = Sized(px);
    if (!font) {
      static const TextLayout kNone;
      return kNone;
    }
    TextMeasure m;
    m.advance = [font](char32_t c) {
      int minx, maxx, miny, maxy, adv = 0;
      if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv) != 0) return 0.f;
      return static_cast<float>(adv);
    };
    m.width = [font](std::string_view s) {
      int w = 0, h = 0;
      const std::string z(s);
      if (TTF_SizeUTF8(font, z.c_str(), &w, &h) != 0) return 0.f;
      return static_cast<float>(w);
    };
    it = layouts_.emplace(std::move(key), LayoutEntry{LayoutText(ParseRichText(text, rich), static_cast<float>(wrap), m), 0})
             .first;
  }
  it->second.used = frame_;
  return it->second.layout;
}

const TextPainter::RunEntry& TextPainter::Run(const std::string& text, int px, int outline) {
  std::string key = Key(px, outline, 'u', text);
  auto it = runs_.find(key);
  if (it == runs_.end()) {
    RunEntry e;
    TTF_Font* font = Sized(px);
    SDL_Surface* s = font ? TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    if (s && outline > 0) {
      // The white glyphs over their black outline, in one texture.
      TTF_Font* thick = Sized(px, outline);
      SDL_Surface* o = thick ? TTF_RenderUTF8_Blended(thick, text.c_str(), SDL_Color{0, 0, 0, 204}) : nullptr;
      if (o) {
        WhiteOverBlack(s, o, outline);
        SDL_FreeSurface(s);
        s = o;
        e.pad = outline;
      }
    }
    if (s) {
      e.tex = SDL_CreateTextureFromSurface(renderer_, s);
      if (e.tex) {
        SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
        e.w = s->w;
        e.h = s->h;
        runPixels_ += static_cast<size_t>(e.w) * static_cast<size_t>(e.h);
      }
      SDL_FreeSurface(s);
    }
    it = runs_.emplace(std::move(key), e).first;
  }
  it->second.used = frame_;
  return it->second;
}

void TextPainter::Draw(std::string_view text, const Rect& rect, float em, const TextStyle& style,
                       const Affine& toScreen, Vec2 view) {
  DrawList out;
  Draw(out, text, rect, em, style, toScreen, view);
  out.Replay(renderer_);
}

void TextPainter::Draw(DrawList& out, std::string_view text, const Rect& rect, float em, const TextStyle& style,
                       const Affine& toScreen, Vec2 view) {
  if (!ok_ || text.empty() || style.color.a <= 0) return;
  const float pxExact = em * toScreen.ScaleFactor();
  if (!(pxExact >= 1.5f)) return;  // also rejects NaN
  const int px = QuantisePx(pxExact);
  const float unit = em / static_cast<float>(px);  // local units per layout px
  const int wrap = rect.w > 0 ? std::max(1, static_cast<int>(std::lround(rect.w / unit))) : 0;
  const TextLayout& layout = Layout(text, style.rich, px, wrap);
  if (layout.lineWidths.empty()) return;

  const float skip = static_cast<float>(LineSkip(px));
  const float boxW = rect.w / unit, boxH = rect.h / unit;
  const float blockH = skip * static_cast<float>(layout.lineWidths.size());
  using A = Text::Align;
  const A al = style.align;
  const int col = (al == A::TopLeft || al == A::Left || al == A::BottomLeft) ? 0
                  : (al == A::TopRight || al == A::Right || al == A::BottomRight) ? 2 : 1;
  const int row = (al == A::TopLeft || al == A::Top || al == A::TopRight) ? 0
                  : (al == A::BottomLeft || al == A::Bottom || al == A::BottomRight) ? 2 : 1;
  const float oy = row == 0 ? 0.f : row == 1 ? (boxH - blockH) * 0.5f : boxH - blockH;

  const int outline =
      style.outline
          ? std::max(1, static_cast<int>(std::lround(static_cast<float>(px) / 20.f * std::max(style.outlineScale, 0.f))))
          : 0;
  for (const LaidPiece& p : layout.pieces) {
    const RunEntry& r = Run(p.text, px, outline);
    if (!r.tex) continue;
    const float lw = layout.lineWidths[static_cast<size_t>(p.line)];
    const float lx = (col == 0 ? 0.f : col == 1 ? (boxW - lw) * 0.5f : boxW - lw) + p.x - static_cast<float>(r.pad);
    const float ly = oy + skip * static_cast<float>(p.line) - static_cast<float>(r.pad);
    Color c = p.hasColor ? p.color : style.color;
    if (p.hasColor) c.a *= style.color.a;  // fades reach coloured runs too
    const Rect q{rect.x + lx * unit, rect.y + rect.h - (ly + static_cast<float>(r.h)) * unit,
                 static_cast<float>(r.w) * unit, static_cast<float>(r.h) * unit};
    DrawQuad(out, r.tex, q, {}, toScreen, ToSdl(c), view);
  }
}

void TextPainter::EndFrame() {
  ++frame_;
  Evict(layouts_, kMaxLayouts, frame_, [](LayoutEntry&) {});
  if (runs_.size() > kMaxRuns || runPixels_ > kMaxRunPixels) {
    // Evict by count; texel pressure lowers the cap until it is under budget.
    size_t cap = runs_.size() > kMaxRuns ? kMaxRuns : runs_.size() * 3 / 4 + 1;
    Evict(runs_, cap, frame_, [this](RunEntry& e) {
      if (e.tex) SDL_DestroyTexture(e.tex);
      runPixels_ -= static_cast<size_t>(e.w) * static_cast<size_t>(e.h);
    });
  }
}

}  // namespace df
