// text_layout_test.cpp — rich-text runs and line breaking, with a fake font
// in which every character is 10 px wide.
#include <gtest/gtest.h>

#include "engine/ui/text_layout.h"

namespace df {
namespace {

TextMeasure TenPx() {
  TextMeasure m;
  m.advance = [](char32_t) { return 10.f; };
  m.width = [](std::string_view s) {
    float w = 0;
    for (size_t i = 0; i < s.size();) NextCodePoint(s, i), w += 10.f;
    return w;
  };
  return m;
}

// Lines as text, pieces of one line joined.
std::vector<std::string> Lines(const std::string& text, float wrap) {
  const TextLayout l = LayoutText(ParseRichText(text, true), wrap, TenPx());
  std::vector<std::string> lines(l.lineWidths.size());
  for (const LaidPiece& p : l.pieces) lines[static_cast<size_t>(p.line)] += p.text;
  return lines;
}

TEST(TextLayout, BreaksWhereEachScriptAllows) {
  using V = std::vector<std::string>;
  struct Case {
    const char* text;
    float wrap;
    V lines;
  };
  const Case cases[] = {
      {"hello world", 60, V{"hello", "world"}},
      {"hello world", 0, V{"hello world"}},              // no wrap
      {"a\nb\n", 0, V{"a", "b", ""}},                     // hard breaks, trailing one counts
      {"关卡关卡关卡", 35, V{"关卡关", "卡关卡"}},         // Han breaks anywhere
      {"관문 단계", 30, V{"관문", "단계"}},               // Hangul breaks at spaces only
      {"你好。", 25, V{"你", "好。"}},                     // no full stop at a line's start
      {"abcdefgh", 35, V{"abc", "def", "gh"}},            // a word wider than the line is cut
      {"ab   cd", 40, V{"ab", "cd"}},                     // spaces hang at the end
      {"得到等级<color=#a52a2aff>12</color>级", 55, V{"得到等级", "12级"}},  // no break inside "12级"
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.wrap), c.lines) << c.text;
}

TEST(TextLayout, PiecesKeepTheirRunsColourAndPlace) {
  const TextLayout l =
      LayoutText(ParseRichText("关卡<color=#a52a2aff>12</color> 단계", true), 0, TenPx());
  ASSERT_EQ(l.pieces.size(), 3u);
  EXPECT_EQ(l.pieces[1].text, "12");
  EXPECT_TRUE(l.pieces[1].hasColor);
  EXPECT_EQ(l.pieces[1].color, Color::FromHex(0xa52a2aff));
  EXPECT_FALSE(l.pieces[2].hasColor);
  EXPECT_FLOAT_EQ(l.pieces[2].x, 40.f);
  EXPECT_FLOAT_EQ(l.lineWidths[0], 70.f);
}

TEST(RichText, TagsParseOrStayText) {
  struct Case {
    const char* text;
    bool rich;
    std::vector<std::string> runs;  // text of each run, "*" prefixed when coloured
  };
  const Case cases[] = {
      {"<color=#ff0000>a</color>b", true, {"*a", "b"}},
      {"<color=#ff000080>a<color=#00ff00ff>b</color>c</color>", true, {"*a", "*b", "*c"}},
      {"<color=red>a</color>", true, {"<color=red>a"}},  // named colours are not ours
      {"<color=#ff0000>open", true, {"*open"}},           // never closed: coloured to the end
      {"a</color>b", true, {"a", "b"}},                   // stray close dropped
      {"a < b", true, {"a < b"}},
      {"<color=#ff0000>a</color>", false, {"<color=#ff0000>a</color>"}},
      {"line\r\nnext", true, {"line\nnext"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const TextRun& r : ParseRichText(c.text, c.rich)) got.push_back((r.hasColor ? "*" : "") + r.text);
    EXPECT_EQ(got, c.runs) << c.text;
  }
  const auto nested = ParseRichText("<color=#ff000080>a<color=#00ff00ff>b</color>c</color>", true);
  EXPECT_EQ(nested[0].color, Color::FromHex(0xff000080));
  EXPECT_EQ(nested[1].color, Color::FromHex(0x00ff00ff));
  EXPECT_EQ(nested[2].color, Color::FromHex(0xff000080));
}

TEST(TextLayout, BadUtf8NeitherCrashesNorLoops) {
  const std::string bad = "ok\xff\xc3(\xe2\x82";
  const TextLayout l = LayoutText(ParseRichText(bad, true), 20, TenPx());
  ASSERT_FALSE(l.lineWidths.empty());
  std::string joined;
  for (auto& p : l.pieces) joined += p.text;
  EXPECT_EQ(joined, bad);
}

}  // namespace
}  // namespace df
