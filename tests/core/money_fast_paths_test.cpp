// money_fast_paths_test.cpp — the quick paths of multiplying and of showing an
// amount give, bit for bit, what the plain algorithms give: the normalisation
// loops for products, and the digits of std::to_chars for text. Millions of
// random operands across units, and the rounding ties picked on purpose.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "core/money.h"

namespace df {
namespace {

// The text algorithm as it was before its quick path: digits from to_chars.
namespace reference {
constexpr int kSignificantDigits = 15; // digits a shown number is rounded from

struct NumberPattern {
    int intMin = 0;   // mandatory integer digits
    int fracMin = 0;  // mandatory fraction digits
    int fracMax = 0;  // fraction digits shown at most
};

NumberPattern ReadPattern(std::string_view format) {
    NumberPattern p;
    bool afterPoint = false;
    bool seenZero = false;
    bool anyPlaceholder = false;
    for (char c : format) {
        if (c == '.') {
            afterPoint = true; // a second point is ignored
            continue;
        }
        if (c != '0' && c != '#') continue;
        anyPlaceholder = true;
        if (!afterPoint) {
            // Digits are mandatory from the first '0' to the point.
            if (c == '0') seenZero = true;
            if (seenZero) ++p.intMin;
        } else {
            ++p.fracMax;
            if (c == '0') p.fracMin = p.fracMax;
        }
    }
    if (!anyPlaceholder) p.intMin = 1;
    return p;
}

void AppendNumber(std::string& out, double number, const NumberPattern& p) {
    if (std::isnan(number)) {
        out += "NaN";
        return;
    }
    if (std::isinf(number)) {
        out += number < 0 ? "-Infinity" : "Infinity";
        return;
    }
    const bool negative = number < 0;
    const double magnitude = std::fabs(number);

    // digits[0] is a spare leading zero that absorbs a rounding carry; the
    // integer part is digits[0 .. point), positions past the end are zeros.
    constexpr int kDigits = kSignificantDigits + 1;
    char digits[kDigits];
    int point = 1;
    digits[0] = '0';
    if (magnitude == 0) {
        for (int i = 1; i < kDigits; ++i) digits[i] = '0';
    } else {
        char buf[32];
        const auto res = std::to_chars(buf, buf + sizeof buf, magnitude,
                                       std::chars_format::scientific, kSignificantDigits - 1);
        // buf: d.dddddddddddddde±XX
        digits[1] = buf[0];
        for (int i = 1; i < kSignificantDigits; ++i) digits[i + 1] = buf[i + 1];
        const char* e = buf + kSignificantDigits + 1; // the 'e'
        const bool expNegative = e[1] == '-';
        int exponent = 0;
        std::from_chars(e + 2, res.ptr, exponent);
        if (expNegative) exponent = -exponent;
        point = exponent + 2;
    }

    const int keep = point + p.fracMax; // digits kept, counted from digits[0]
    if (keep < 0) {
        for (char& d : digits) d = '0';
    } else if (keep < kDigits) {
        if (digits[keep] >= '5') {
            int i = keep - 1;
            while (digits[i] == '9') digits[i--] = '0';
            ++digits[i]; // i >= 0: the spare zero stops the carry
        }
        for (int i = keep; i < kDigits; ++i) digits[i] = '0';
    }
    auto digitAt = [&](int i) { return i >= 0 && i < kDigits ? digits[i] : '0'; };

    int first = 0; // first non-zero integer digit
    while (first < point && digitAt(first) == '0') ++first;
    const int intLen = point > first ? point - first : 0;
    int fracLen = p.fracMax;
    while (fracLen > p.fracMin && digitAt(point + fracLen - 1) == '0') --fracLen;

    bool nonZero = intLen > 0;
    for (int i = 0; i < fracLen && !nonZero; ++i) nonZero = digitAt(point + i) != '0';

    if (negative && nonZero) out += '-';
    for (int i = intLen; i < p.intMin; ++i) out += '0';
    for (int i = first; i < point; ++i) out += digitAt(i);
    if (fracLen > 0) {
        out += '.';
        for (int i = 0; i < fracLen; ++i) out += digitAt(point + i);
    }
}

std::string Format(double number, std::string_view format) {
    std::string out;
    AppendNumber(out, number, ReadPattern(format));
    return out;
}
}  // namespace reference

uint64_t Bits(double d) { return std::bit_cast<uint64_t>(d); }

TEST(MoneyFastPaths, ProductsNormaliseAsTheLoopsDo) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mant(1.0, 1000.0), frac(0.0, 1.0);
  std::uniform_int_distribution<uint32_t> unit(0, 40);
  auto Pick = [&](int kind) -> Money {
    switch (kind) {
      case 0: return Money::Raw(mant(rng), unit(rng) + 1);             // normal, above unit 0
      case 1: return Money::Raw(-mant(rng), unit(rng));                // negative
      case 2: return Money::Raw(frac(rng), 0);                         // a fraction at unit 0
      case 3: return Money::Raw(mant(rng) * 1e5, unit(rng));           // not normalised
      default: return Money::Raw(0.0, unit(rng));                      // zero at some unit
    }
  };
  for (int i = 0; i < 2'000'000; ++i) {
    const Money a = Pick(i % 5), b = Pick((i / 5) % 5);
    const uint32_t u = b.unit > UINT32_MAX - a.unit ? UINT32_MAX : a.unit + b.unit;
    const Money expected(a.value * b.value, u);
    const Money got = a * b;
    ASSERT_EQ(Bits(got.value), Bits(expected.value)) << a.value << "@" << a.unit << " * " << b.value << "@" << b.unit;
    ASSERT_EQ(got.unit, expected.unit);
  }
  const Money huge = Money::Raw(500.0, UINT32_MAX - 1) * Money::Raw(500.0, 5);  // saturated unit
  EXPECT_EQ(huge.unit, UINT32_MAX);
  EXPECT_EQ(huge.value, 250000.0);
}

// The order key as comparisons took it before amounts carried a ready hint:
// a normalised copy, value + sign * unit * 1000.
double ReferenceKey(Money m) {
  m.SetMoney();
  const double span = static_cast<double>(static_cast<uint64_t>(m.unit) * 1000);
  return m.value + std::copysign(span, m.value);
}

TEST(MoneyFastPaths, ComparisonsOrderAsTheKeysDo) {
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> mant(1.0, 1000.0), frac(0.0, 1.0);
  std::uniform_int_distribution<uint32_t> unit(0, 40);
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  Money last(1.0);
  // Every way an amount comes to be, and neighbours of the last one: a few
  // ulps away (their keys round together at high units) or a float's step
  // away (their hints tie).
  auto Pick = [&](int kind) -> Money {
    switch (kind) {
      case 0: return Money(mant(rng), unit(rng));
      case 1: return Money(-mant(rng), unit(rng));
      case 2: return Money(frac(rng) * (rng() % 2 ? 1 : -1));                 // a fraction at unit 0
      case 3: return Money::Raw(mant(rng) * 1e5, unit(rng));                   // not normalised
      case 4: return Money::Raw(frac(rng) * 1e-4, unit(rng) + 1);              // not normalised, small
      case 5: return Money::Raw(rng() % 2 ? 0.0 : -0.0, unit(rng));            // zeros
      case 6: return Money(mant(rng), unit(rng)) * Money(mant(rng), unit(rng)); // a product
      case 7: return Money(mant(rng), unit(rng)) + Money(-mant(rng), unit(rng));
      case 8: return Money::Raw(std::nextafter(last.value, rng() % 2 ? 0.0 : 1e9), last.unit);
      case 9: return Money(last.value * (1 + (static_cast<double>(rng() % 64) - 32) * 1e-9), last.unit);
      case 10: return Money::Raw(last.value, last.unit) * Money(1.0);           // same amount, no hint
      case 11: return Money(mant(rng), UINT32_MAX - static_cast<uint32_t>(rng() % 3));
      case 12: return Money::Raw(mant(rng) * 1e4, UINT32_MAX);                 // stays above 1000
      default: {
        const double specials[] = {kNaN, kInf, -kInf, 0.0, -0.0};
        return Money(specials[rng() % 5], unit(rng));
      }
    }
  };
  for (int i = 0; i < 2'000'000; ++i) {
    const Money a = Pick(static_cast<int>(rng() % 14));
    last = a;
    const Money b = Pick(static_cast<int>(rng() % 14));
    const double ka = ReferenceKey(a), kb = ReferenceKey(b);
    ASSERT_EQ(a > b, ka > kb) << std::hexfloat << a.value << "@" << a.unit << " vs " << b.value << "@" << b.unit;
    ASSERT_EQ(a < b, ka < kb) << std::hexfloat << a.value << "@" << a.unit << " vs " << b.value << "@" << b.unit;
    ASSERT_EQ(a >= b, ka >= kb) << std::hexfloat << a.value << "@" << a.unit << " vs " << b.value << "@" << b.unit;
    ASSERT_EQ(a <= b, ka <= kb) << std::hexfloat << a.value << "@" << a.unit << " vs " << b.value << "@" << b.unit;
  }
}

TEST(MoneyFastPaths, TextDigitsMatchToChars) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> mant(1.0, 1000.0);
  const char* formats[] = {"0",    "0.0",    "0.#",     "0.##",          "0.###",          "0.00",
                           "#",    "#.##",   "000.0#",  "0000.00",       "00000.##",       "0.############",
                           "#.##############", "0.###############"};
  auto Check = [&](double v) {
    for (const char* f : formats) {
      ASSERT_EQ(FormatNumber(v, f), reference::Format(v, f)) << std::hexfloat << v << " " << f;
      ASSERT_EQ(FormatNumber(-v, f), reference::Format(-v, f)) << std::hexfloat << v << " " << f;
    }
  };
  for (int i = 0; i < 300'000; ++i) Check(mant(rng));
  // Exact ties at the fifteenth digit (binary fractions of 13 to 15 bits),
  // decades where rounding carries into a new digit, and the range's ends.
  for (int bits = 12; bits <= 16; ++bits)
    for (int k = 1; k < 4000; ++k) Check(1.0 + k * std::ldexp(1.0, -bits)), Check(100.0 + k * std::ldexp(1.0, -bits));
  for (double d : {10.0, 100.0, 1000.0})
    for (int k = 1; k < 2000; ++k) Check(std::nextafter(d, 0.0) - k * std::ldexp(d, -52));
  // Fractions, whose exponents come from their octave, the decades' starts
  // (each just above its decade), and zero.
  std::uniform_real_distribution<double> below(0.0, 1.0);
  for (int i = 0; i < 100'000; ++i) Check(below(rng)), Check(below(rng) * 0.01);
  for (double d : {0.001, 0.01, 0.1, 0.5, 0.05, 0.005, 0.0005})
    for (int k = -200; k <= 200; ++k) Check(d + k * std::ldexp(d, -52));
  Check(0.0);
  Check(1e-300);
  Check(1.0);
  Check(std::nextafter(1000.0, 0.0));
  Check(999.995);
  Check(1.005);
  // Amounts: random units and the text the game shows.
  for (int i = 0; i < 100'000; ++i) {
    const uint32_t units[] = {static_cast<uint32_t>(i % 30), static_cast<uint32_t>(rng() % 800), UINT32_MAX};
    const Money m(mant(rng) * (i % 3 ? 1 : -1), units[i % 3]);
    const std::string expected = reference::Format(m.value, m.unit ? "0.##" : "0") +
                                 (m.unit ? " " + Money::GetUnitString(m.unit) : "");
    ASSERT_EQ(m.ToString("0.##"), expected);
    // Unsettled amounts show (and become) their normal form.
    if (m.unit == 0 || m.unit == UINT32_MAX) continue;
    Money raw = Money::Raw(m.value * 1000, m.unit - 1), settled = raw;
    settled.SetMoney();
    ASSERT_EQ(raw.ToString("0.##"), reference::Format(settled.value, "0.##") + " " + Money::GetUnitString(settled.unit));
    ASSERT_EQ(Bits(raw.value), Bits(settled.value));
  }
}

}  // namespace
}  // namespace df
