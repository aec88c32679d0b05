// text_layout.h — rich-text runs and line breaking, independent of any font
// library so that the rules can be checked with a fake measure.
//
// Layout:
//   TextRun / ParseRichText()   "<color=#rrggbb[aa]>…</color>" → coloured runs
//   TextMeasure                 how wide a character and a piece of text are
//   LaidPiece / TextLayout      one run's share of one line, at its x offset
//   LayoutText()                breaks runs into lines within a width
//
// Break rules: after spaces (which hang at the end of a line), and between
// Han / kana / full-width characters (not before closing or after opening
// punctuation). Hangul words break at spaces like Latin ones. A word wider
// than the line is cut where it overflows. '\n' always breaks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace df {

struct TextRun {
  std::string text;      // UTF-8, tags removed
  bool hasColor = false; // false: the graphic's own colour
  Color color;           // from the innermost open colour tag
};

// With rich=false the text is one run, tags and all. Tags that do not parse
// (unknown names, bad colours) stay in the text; a stray </color> is dropped.
std::vector<TextRun> ParseRichText(std::string_view text, bool rich);

struct TextMeasure {
  std::function<float(char32_t)> advance;        // px, for breaking
  std::function<float(std::string_view)> width;  // px of a whole piece, for placing
};

struct LaidPiece {
  std::string text;
  bool hasColor = false;
  Color color;
  int line = 0;
  float x = 0;  // px from the line's left end
  float w = 0;  // px
};

struct TextLayout {
  std::vector<LaidPiece> pieces;
  std::vector<float> lineWidths;  // px; size() is the line count
};

// wrapWidth <= 0: no wrapping, only '\n' breaks.
TextLayout LayoutText(const std::vector<TextRun>& runs, float wrapWidth, const TextMeasure& measure);

// Decodes one code point at `i` and advances `i`; bad bytes give U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i);

}  // namespace df
