// json_reader_test.cpp — the quick JSON reader gives exactly the general
// reader's tree (kinds of number included) or declines, never a third answer.
#include "engine/scene/json_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <random>

namespace df::testing {
namespace {

using Json = nlohmann::json;

// Equality that also tells an unsigned 1 from a signed 1 and from 1.0.
bool Same(const Json& a, const Json& b) {
  // The library's == compares numbers across kinds, so 1 == 1.0 holds there; the kinds must be
  // compared first.
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Json::value_t::object: {
      if (a.size() != b.size()) return false;
      // Objects keep their members sorted by key, so walking both in step pairs equal keys
      // whatever order the texts had.
      for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
        if (ia.key() != ib.key() || !Same(ia.value(), ib.value())) return false;
      return true;
    }
    case Json::value_t::array: {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i)
        if (!Same(a[i], b[i])) return false;
      return true;
    }
    case Json::value_t::number_float: {
      const double x = a.get<double>(), y = b.get<double>();
      // Compared by bytes because == takes 0.0 and -0.0 for equal.
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default: return a == b;
  }
}

// What the general reader makes of the text, or null when it refuses it.
std::optional<Json> General(std::string_view text) {
  try {
    return Json::parse(text);
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

std::vector<std::string> GameFiles() {
  std::vector<std::string> out;
  for (auto& e : std::filesystem::recursive_directory_iterator(std::string(DF_SOURCE_DIR) + "/assets"))
    if (e.is_regular_file() && e.path().extension() == ".json") {
      std::string text;
      EXPECT_TRUE(ReadWholeFile(e.path().string(), text)) << e.path();
      out.push_back(std::move(text));
    }
  return out;
}

TEST(JsonReader, EveryGameFileReadsAsTheGeneralReaderReadsIt) {
  const auto files = GameFiles();
  // An empty or misplaced assets folder would let the loop below pass without comparing anything.
  ASSERT_GT(files.size(), 20u);
  for (const std::string& text : files) {
    Json quick;
    // Declining is allowed for odd texts, but here it fails the test: the game's own files must
    // take the quick path.
    ASSERT_TRUE(ReadJsonQuick(text, quick)) << text.substr(0, 80);
    EXPECT_TRUE(Same(quick, Json::parse(text))) << text.substr(0, 80);
  }
}

TEST(JsonReader, OddTextsAreReadAlikeOrDeclined) {
  struct Case {
    const char* text;
    bool quickTakes;
  };
  const Case cases[] = {
      {R"({"a": 1, "b": -1, "c": 1.0, "d": 1e2, "e": -0, "f": 0.5E-3})", true},
      {R"([18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809])", true},
      {R"({"k": 1, "k": 2})", true},  // the last one wins
      {R"({"t": "탭\t줄\n따옴표\" 사선\/ 역\\ \b\f\r", "zh": "省电模式"})", true},
      {" \r\n\t[true, false, null, {}, []] \n", true},
      {R"(["\u00e9"])", false},
      {"\xEF\xBB\xBF[1]", false},
      {"[1e400]", false},
      {"[1e-400]", false},
      {"", false},
      {"[1,]", false},
      {"[01]", false},
      {"[1.]", false},
      {"[.5]", false},
      {"[+1]", false},
      {"[-]", false},
      {"{\"a\" 1}", false},
      {"[\"a\nb\"]", false},
      {"[\"\xC0\xAF\"]", false},
      {"[\"\xED\xA0\x80\"]", false},
      {"[\"\xF4\x90\x80\x80\"]", false},
      {"[\"\xE2\x82\"]", false},
      {"[1] 2", false},
      {"[tru]", false},
      {"[nulls]", false},
      {"// c\n[1]", false},
      {"{\"a\":1", false},
  };
  for (const Case& c : cases) {
    Json quick;
    const bool took = ReadJsonQuick(c.text, quick);
    EXPECT_EQ(took, c.quickTakes) << c.text;
    const auto general = General(c.text);
    if (took) {
      ASSERT_TRUE(general.has_value()) << c.text;
      EXPECT_TRUE(Same(quick, *general)) << c.text;
    }
    // ParseJson answers as the general reader in every case.
    try {
      // Returning and throwing are both checked: a returned tree needs a general result to match,
      // and an exception needs the general reader to have refused too.
      const Json j = ParseJson(c.text);
      ASSERT_TRUE(general.has_value()) << c.text;
      EXPECT_TRUE(Same(j, *general)) << c.text;
    } catch (const Json::exception&) {
      EXPECT_FALSE(general.has_value()) << c.text;
    }
  }
  // The length is given because a plain C string would end at the NUL, leaving three characters
  // instead of seven.
  const std::string withNul("[\"a\0b\"]", 7);
  Json j;
  EXPECT_FALSE(ReadJsonQuick(withNul, j));
  // 300 nested arrays are valid JSON that the quick reader declines, so ParseJson has to get the
  // same tree another way.
  std::string deep(300, '[');
  deep += std::string(300, ']');
  EXPECT_FALSE(ReadJsonQuick(deep, j));
  EXPECT_TRUE(Same(ParseJson(deep), Json::parse(deep)));
}

TEST(JsonReader, DamagedFilesNeverReadDifferently) {
  const auto files = GameFiles();
  // A fixed seed repeats the same random sequence on each run; which file a number picks still
  // depends on the order the directory walk returned.
  std::mt19937 rng(11);
  // The last four bytes are pieces of broken UTF-8. The draws use sizeof minus one to leave out
  // the terminating NUL.
  const char kBytes[] = "{}[],:\"\\ -+.eE0123456789tfnu\n\x80\xC3\xEA\xFF";
  int taken = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string text = files[rng() % files.size()];
    if (text.size() > 4000) text.resize(4000 + rng() % 64);  // keep the rounds quick; a cut is a fault too
    for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0; --edits) {
      const size_t at = rng() % text.size();
      switch (rng() % 3) {
        case 0: text[at] = kBytes[rng() % (sizeof kBytes - 1)]; break;
        case 1: text.erase(at, 1 + rng() % 3); break;
        default: text.insert(at, 1, kBytes[rng() % (sizeof kBytes - 1)]); break;
      }
      // An erase can take the last byte, and the next edit's modulo by text.size() would then
      // divide by zero.
      if (text.empty()) text = "x";
    }
    Json quick;
    // Declining is a permitted answer, so just the texts the quick reader takes are held against
    // the general one.
    if (!ReadJsonQuick(text, quick)) continue;
    ++taken;
    const auto general = General(text);
    ASSERT_TRUE(general.has_value()) << "took what the general reader refuses:\n" << text;
    ASSERT_TRUE(Same(quick, *general)) << "read differently:\n" << text;
  }
  EXPECT_GT(taken, 100);  // the edits leave enough valid texts to compare
}

}  // namespace
}  // namespace df::testing
