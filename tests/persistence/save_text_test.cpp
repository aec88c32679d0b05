// The value texts of the save string: the float's seven-digit general form
// and what the readers accept and refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "persistence/save_text.h"

namespace df {
namespace {

// Checks the writer FloatText against exact texts, then feeds its output to ParseFloatText, and
// finally holds the float, int and bool readers to tables of accepted and refused input. A reader
// returns whether the whole text was valid and stores a value only on success; the number tables
// check this with a marker value.
TEST(SaveText, FloatsShowSevenSignificantDigitsAndExponentsFromTenMillion) {
  struct Case {
    float value;
    const char* text;
  };
  // The rows sit on both sides of each switch: 9999999 stays plain and 1e7 takes an exponent,
  // 0.0001 stays plain and 0.00001 does not. Negative zero loses its sign.
  const Case cases[] = {
      {0.f, "0"},
      {-0.f, "0"},
      {0.7f, "0.7"},
      {0.1f, "0.1"},
      {1.f, "1"},
      {3600.f, "3600"},
      {-1.5f, "-1.5"},
      {123.456f, "123.456"},
      {1.f / 3.f, "0.3333333"},
      {1234567.f, "1234567"},
      {9999999.f, "9999999"},
      {12345678.f, "1.234568E+07"},
      {1e7f, "1E+07"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {0.000123456789f, "0.0001234568"},
      {std::numeric_limits<float>::max(), "3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
      {99999.99f, "99999.99"},
      {999999.94f, "999999.9"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatText(c.value), c.text) << c.value;
}

TEST(SaveText, EveryWrittenFloatReadsBackAsTheSameSevenDigitValue) {
  // Writing rounds to seven digits; reading that text and writing again must not move.
  // Non-finite values included: a save the game cannot read back would lose every slot after them.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Seven digits cannot tell all floats apart, so the texts are compared, not the values.
  for (float v : {0.7f, 12345678.f, 1e-40f, 3.3333333f, -2.5e12f, 0.00001f, 16777217.f, kInf, -kInf,
                  std::numeric_limits<float>::quiet_NaN()}) {
    float back = 0;
    // ParseFloatText refuses "NaN" and "Infinity", so FloatText has to write something else for
    // the non-finite values.
    ASSERT_TRUE(ParseFloatText(FloatText(v), back)) << FloatText(v);
    EXPECT_EQ(FloatText(back), FloatText(v));
  }
  float back = 0;
  ASSERT_TRUE(ParseFloatText("1.234568E+07", back));
  // Exact equality is fine here, as whole numbers below 2^24 fit a float without rounding.
  EXPECT_EQ(back, 12345680.f);
}

TEST(SaveText, ReadersAcceptThePlatformFormsAndRefuseTheRest) {
  struct FloatCase {
    const char* text;
    bool ok;
    float value;
  };
  // Too small and too large differ: 1e-46 reads as 0, while 3.5E+38, above the largest float, is
  // refused.
  const FloatCase floats[] = {
      {"3600", true, 3600.f},   {" 0.7 ", true, 0.7f},   {"+1", true, 1.f},    {"-0.5", true, -0.5f},
      {".5", true, 0.5f},       {"5.", true, 5.f},       {"1e-46", true, 0.f}, {"1E+07", true, 1e7f},
      {"", false, 0},           {"-", false, 0},         {"NaN", false, 0},    {"Infinity", false, 0},
      {"-inf", false, 0},       {"3.5E+38", false, 0},   {"1,5", false, 0},    {"0x10", false, 0},
      {"1e", false, 0},         {"--1", false, 0},       {"1 2", false, 0},    {"1e999", false, 0},
  };
  for (const FloatCase& c : floats) {
    // No row expects 42, so finding it afterwards proves that a refused text left the output
    // alone.
    float v = 42.f;
    EXPECT_EQ(ParseFloatText(c.text, v), c.ok) << "'" << c.text << "'";
    EXPECT_EQ(v, c.ok ? c.value : 42.f) << "'" << c.text << "'";
  }

  struct IntCase {
    const char* text;
    bool ok;
    int value;
  };
  // Both ends of the int range are accepted and one past the top is refused. The minimum is
  // spelled as a subtraction because 2147483648 does not fit an int. The last row is a digit
  // outside ASCII.
  const IntCase ints[] = {
      {"-1", true, -1},       {" 7 ", true, 7},          {"+3", true, 3},
      {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0}, {"99999999999999999999", false, 0}, {"1.0", false, 0},
      {"", false, 0},         {"+-1", false, 0},         {"0x1", false, 0}, {"١", false, 0},
  };
  for (const IntCase& c : ints) {
    int v = 42;
    EXPECT_EQ(ParseIntText(c.text, v), c.ok) << "'" << c.text << "'";
    EXPECT_EQ(v, c.ok ? c.value : 42) << "'" << c.text << "'";
  }

  struct BoolCase {
    const char* text;
    bool ok;
    bool value;
  };
  // Case and surrounding spaces are ignored, but the whole word must match, so "Truee" and "1"
  // fail.
  const BoolCase bools[] = {{"True", true, true},   {"FALSE", true, false}, {" true ", true, true},
                            {"fAlSe", true, false}, {"1", false, false},    {"yes", false, false},
                            {"", false, false},     {"Truee", false, false}};
  for (const BoolCase& c : bools) {
    bool v = false;
    EXPECT_EQ(ParseBoolText(c.text, v), c.ok) << "'" << c.text << "'";
    // The value column of a refused row is only filler, so it is not compared.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace df
