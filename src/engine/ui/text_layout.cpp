// text_layout.cpp — rich-text parsing, then greedy line filling over a flat
// list of code points that remember which run and bytes they came from.
#include "engine/ui/text_layout.h"

#include "engine/scene/engine_types.h"

namespace df {

// Turns text with colour tags into measured pieces placed on lines. ParseRichText cuts the source
// into runs; LayoutText decodes them with NextCodePoint into one flat Cp list, chooses the line
// cuts there and emits one LaidPiece per run and line. Each Cp keeps its run index and byte range,
// so pieces are copied out of the run's text, not re-encoded. NextCodePoint needs i below s.size()
// and moves it by at least one byte, so decoding loops end; a malformed or truncated sequence
// costs one byte.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((b >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(len);
  return cp;
}

std::vector<TextRun> ParseRichText(std::string_view text, bool rich) {
  std::vector<TextRun> runs;
  // Carriage returns from files written on other systems would draw as boxes.
  if (!rich) {
    std::string plain;
    for (char c : text)
      if (c != '\r') plain += c;
    if (!plain.empty()) runs.push_back({std::move(plain), false, {}});
    return runs;
  }
  std::vector<Color> stack;
  std::string current;
  // Has to run before the stack changes, so that the text gathered so far keeps the colour it was
  // read under. Empty text adds no run, so adjacent tags leave no blank ones.
  auto flush = [&] {
    if (current.empty()) return;
    runs.push_back({current, !stack.empty(), stack.empty() ? Color{} : stack.back()});
    current.clear();
  };
  constexpr std::string_view kOpen = "<color=", kClose = "</color>";
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      if (text.substr(i, kClose.size()) == kClose) {
        flush();
        if (!stack.empty()) stack.pop_back();
        i += kClose.size();
        continue;
      }
      if (text.substr(i, kOpen.size()) == kOpen) {
        const size_t end = text.find('>', i);
        if (end != std::string_view::npos) {
          std::string_view value = text.substr(i + kOpen.size(), end - i - kOpen.size());
          if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
          Color c;
          // On failure control falls through: the '<' is kept as an ordinary character and
          // scanning resumes right after it.
          if (ParseHexColor(value, c)) {
            flush();
            stack.push_back(c);
            i = end + 1;
            continue;
          }
        }
      }
    }
    if (text[i] != '\r') current += text[i];
    ++i;
  }
  flush();
  return runs;
}

namespace {

struct Cp {
  char32_t cp;
  uint32_t run;
  uint32_t begin, end;  // bytes in the run's text
};

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

// Scripts written without spaces, where a line may break between any two characters.
bool IsIdeographic(char32_t c) {
  if (c >= 0x3130 && c <= 0x318F) return false;  // Hangul compatibility jamo
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

bool NoBreakBefore(char32_t c) {
  switch (c) {
    case ',': case '.': case '!': case '?': case ';': case ':': case ')': case ']': case '}': case '%':
    case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0xFF1B: case 0xFF1A:
    case 0xFF09: case 0x300D: case 0x300F: case 0x3011: case 0x300B: case 0x3009: case 0x2026: case 0x201D:
    case 0x2019: case 0x30FC:
      return true;
    default:
      return false;
  }
}

bool NoBreakAfter(char32_t c) {
  switch (c) {
    case '(': case '[': case '{': case 0xFF08: case 0x300C: case 0x300E: case 0x3010: case 0x300A:
    case 0x3008: case 0x201C: case 0x2018:
      return true;
    default:
      return false;
  }
}

// Needs i of at least 1. The refusals come first, so a comma after an ideograph stays with it, and
// in a row of spaces the break falls after the last one.
bool CanBreakBefore(const std::vector<Cp>& cps, size_t i) {
  const char32_t prev = cps[i - 1].cp, cur = cps[i].cp;
  if (IsSpace(cur) || NoBreakBefore(cur) || NoBreakAfter(prev)) return false;
  return IsSpace(prev) || IsIdeographic(prev) || IsIdeographic(cur);
}

}  // namespace

TextLayout LayoutText(const std::vector<TextRun>& runs, float wrapWidth, const TextMeasure& measure) {
  std::vector<Cp> cps;
  for (uint32_t r = 0; r < runs.size(); ++r) {
    const std::string& t = runs[r].text;
    for (size_t i = 0; i < t.size();) {
      const size_t b = i;
      const char32_t c = NextCodePoint(t, i);
      cps.push_back({c, r, static_cast<uint32_t>(b), static_cast<uint32_t>(i)});
    }
  }

  TextLayout out;
  // Lays out cps from b up to e as the next line. Trailing spaces are trimmed and add nothing to
  // the width; an empty range still records a width of 0, so blank lines count.
  auto emit = [&](size_t b, size_t e) {
    while (e > b && IsSpace(cps[e - 1].cp)) --e;
    const int line = static_cast<int>(out.lineWidths.size());
    float x = 0;
    for (size_t i = b; i < e;) {
      size_t j = i;
      while (j < e && cps[j].run == cps[i].run) ++j;
      const TextRun& run = runs[cps[i].run];
      LaidPiece p{run.text.substr(cps[i].begin, cps[j - 1].end - cps[i].begin), run.hasColor, run.color, line, x, 0};
      p.w = measure.width(p.text);
      x += p.w;
      out.pieces.push_back(std::move(p));
      i = j;
    }
    out.lineWidths.push_back(x);
  };

  // Empty input gives no lines at all, while a lone '\n' gives two empty ones.
  if (cps.empty()) return out;
  size_t lineStart = 0, lastBreak = 0;
  float width = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    const char32_t c = cps[i].cp;
    if (c == '\n') {
      emit(lineStart, i);
      lineStart = i + 1;
      // 0 can never exceed lineStart, so it stands for no break found on this line yet.
      lastBreak = 0;
      width = 0;
      continue;
    }
    if (i > lineStart && CanBreakBefore(cps, i)) lastBreak = i;
    const float adv = measure.advance(c);
    // Spaces are exempt, which lets them hang past the edge. Requiring i > lineStart leaves at
    // least one character on a line, even one wider than wrapWidth.
    if (wrapWidth > 0 && !IsSpace(c) && i > lineStart && width + adv > wrapWidth) {
      const size_t cut = lastBreak > lineStart ? lastBreak : i;
      emit(lineStart, cut);
      lineStart = cut;
      lastBreak = 0;
      width = 0;
      // The characters carried over are measured again. With wrapWidth 50 and advances of 10, "ab
      // cdef" overflows at 'e': the cut goes before 'c', "ab" is emitted, and width restarts at 20
      // for "cd".
      for (size_t k = cut; k < i; ++k) width += measure.advance(cps[k].cp);
    }
    width += adv;
  }
  emit(lineStart, cps.size());
  return out;
}

}  // namespace df
