// Tests of the Money amount: normal form, unit letters, text form and parsing,
// arithmetic with the single-precision unit factors, ordering and equality,
// integer conversions, and the promise that number work never allocates.
// Most groups are tables of worked cases; the allocation check replaces the
// global operator new with a counting one for this binary.
#include "core/money.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <ostream>
#include <string>
#include <utility>

namespace {
// Tests read this as a difference between two loads, because the test framework allocates too and
// the absolute count means nothing. Atomic, since any thread may call operator new.
std::atomic<long> gAllocations{0}; // operator new calls in this test binary
}

// Counts the call, then takes the memory from malloc. A size of 0 is raised to 1 because malloc(0)
// may return null, which would be mistaken for failure here. The standard array form forwards to
// this one, so new[] is counted as well.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the replaced operator new comes from malloc, so both the plain and the sized delete
// must hand it to free. Replacing only one side would mix two allocators.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace df {
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Money. It
// prints the fields as stored, without ToString, so a failure message shows a raw amount as raw
// and does not normalise it.
void PrintTo(const Money& m, std::ostream* os) {
    *os << "(" << m.value << ", " << m.unit << ")";
}
} // namespace df

namespace {

using df::Money;

// This is 0.001f widened to double. Expected results built with it carry the same error as the
// code under test; a plain 0.001 would miss in the exact comparisons.
constexpr double kStep = 0.0010000000474974513; // one unit step in single precision
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The mantissa may differ by a few units in the last place, since normalising rescales it with
// rounding. The unit must match exactly.
void ExpectFields(const Money& m, double value, std::uint32_t unit) {
    EXPECT_DOUBLE_EQ(m.value, value);
    EXPECT_EQ(m.unit, unit);
}

TEST(MoneyNormalForm, WorkedExamples) {
    struct Case {
        double value;
        std::uint32_t unit;
        double wantValue;
        std::uint32_t wantUnit;
    };
    // A mantissa of 1000 or more moves up a unit and one below 1 moves down: 0.5 at unit 2 becomes
    // 500 at unit 1. Unit 0 is the floor, so 0.4 stays 0.4 there. Zero drops its unit, and the
    // sign plays no part in the choice.
    const Case cases[] = {
        {1500, 0, 1.5, 1},      {1234567, 0, 1.234567, 2}, {0.5, 2, 500, 1},
        {0.0004, 1, 0.4, 0},    {-2500, 0, -2.5, 1},       {0, 7, 0, 0},
        {1000, 0, 1, 1},        {1e6, 0, 1, 2},            {0.4, 0, 0.4, 0},
        {999.6, 0, 999.6, 0},   {-0.5, 3, -500, 2},        {2, 27, 2, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " @ " << c.unit);
        ExpectFields(Money(c.value, c.unit), c.wantValue, c.wantUnit);
    }
    // The sign bit is tested directly because -0.0 compares equal to 0.0, so a value comparison
    // could not tell them apart.
    EXPECT_FALSE(std::signbit(Money(-0.0).value)) << "negative zero becomes plain zero";
    static_assert(Money(1500).unit == 1, "normalising is usable at compile time");
}

TEST(MoneyNormalForm, ExtremeMantissasTerminate) {
    // Non-finite mantissas are left alone instead of dividing forever.
    const Money inf(kInf, 3);
    EXPECT_EQ(inf.value, kInf);
    EXPECT_EQ(inf.unit, 3u);
    EXPECT_EQ(Money(-kInf).value, -kInf);
    const Money nan(kNaN, 5);
    EXPECT_TRUE(std::isnan(nan.value));
    EXPECT_EQ(nan.unit, 5u);

    // 1e308 is 100 x 1000^102, hence unit 102. The tolerance leaves room for rounding on the long
    // way up.
    const Money huge(1e308);
    EXPECT_EQ(huge.unit, 102u);
    EXPECT_NEAR(huge.value, 100, 1e-9);
    // The value is about 4.94e-324, so it takes 108 steps of 1000 to reach about 4.94. Starting at
    // unit 200 leaves enough units to step down; from a low unit it would stop at 0 while still
    // tiny.
    const Money tiny(5e-324, 200); // the smallest subnormal climbs back to normal form
    EXPECT_GE(std::fabs(tiny.value), 1);
    EXPECT_LT(std::fabs(tiny.value), 1000);
    // The unit saturates instead of wrapping to a small amount.
    const Money top(5000, UINT32_MAX);
    EXPECT_EQ(top.unit, UINT32_MAX);
}

TEST(MoneyUnitLetters, BothWays) {
    struct Case {
        std::uint32_t unit;
        const char* letters;
    };
    // Letters are base 26 digits running from 1 to 26 with no zero digit: AB is 1 x 26 + 2 = 28,
    // ZZ is 26 x 26 + 26 = 702, and the next unit needs a third letter. Unit 0 has no letters. The
    // last row is the largest unit and still needs just seven.
    const Case cases[] = {{0, ""},    {1, "A"},    {26, "Z"},    {27, "AA"},  {28, "AB"},
                          {52, "AZ"}, {53, "BA"},  {702, "ZZ"},  {703, "AAA"},
                          {UINT32_MAX, "MWLQKWU"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Money::GetUnitString(c.unit), c.letters) << c.unit;
        EXPECT_EQ(Money::GetUnitFromString(c.letters), c.unit) << c.letters;
    }
    EXPECT_EQ(Money(2, 28).GetUnit(), "AB");
}

TEST(MoneyUnitLetters, OddTextIsClampedNotWrapped) {
    // 'a' has code 97, so it counts as 33; '@' has code 64 and counts as 0; '1' has code 49 and
    // counts as -15, which is clamped to 0.
    EXPECT_EQ(Money::GetUnitFromString("a"), 33u); // any character counts as code - 64
    EXPECT_EQ(Money::GetUnitFromString("@"), 0u);
    EXPECT_EQ(Money::GetUnitFromString("1"), 0u) << "a negative sum must not wrap to a vast unit";
    // Eight Z's already stand for about 2.2e11, past the 32-bit range. The forty on the next line
    // would overflow a 64-bit sum too, so clamping only a finished 64-bit total would not be
    // enough.
    EXPECT_EQ(Money::GetUnitFromString("ZZZZZZZZ"), UINT32_MAX);
    EXPECT_EQ(Money::GetUnitFromString(std::string(40, 'Z')), UINT32_MAX);
    EXPECT_EQ(Money::GetUnitFromString("Z" + std::string(39, '!')), 0u);
}

TEST(MoneyText, FormatsOfTheGame) {
    struct Case {
        Money amount;
        const char* plain;   // ToString()
        const char* twoOpt;  // "0.##"
        const char* threeOpt; // "0.###"
    };
    // Unit 0 is shown as a whole number whatever the format, so 12.7 gives 13. Rounding happens
    // after the unit is chosen and does not carry into the next one: 999.96 at unit 1 reads
    // "1000.0 A", not "1.0 B". An amount that rounds to zero loses its minus sign.
    const Case cases[] = {
        {Money(999), "999", "999", "999"},
        {Money(12.7), "13", "13", "13"},
        {Money(1500), "1.5 A", "1.5 A", "1.5 A"},
        {Money(1234567), "1.2 B", "1.23 B", "1.235 B"},
        {Money(2, 27), "2.0 AA", "2 AA", "2 AA"},
        {Money(0), "0", "0", "0"},
        {Money(0.4), "0", "0", "0"},
        {Money(999.6), "1000", "1000", "1000"},
        {Money(999.96, 1), "1000.0 A", "999.96 A", "999.96 A"},
        {Money(1000), "1.0 A", "1 A", "1 A"},
        {Money(1000000), "1.0 B", "1 B", "1 B"},
        {Money(-0.4), "0", "0", "0"},
        {Money(-1, 1), "-1.0 A", "-1 A", "-1 A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.amount));
        EXPECT_EQ(c.amount.ToString(), c.plain);
        EXPECT_EQ(c.amount.ToString("0.##"), c.twoOpt);
        EXPECT_EQ(c.amount.ToString("0.###"), c.threeOpt);
    }
    // Passing false leaves out the unit letters.
    EXPECT_EQ(Money(1.25, 1).ToString("0.00", false), "1.25");
    EXPECT_EQ(Money(1.5, 1).GetValue(), "1.50");
    // The default format keeps its two decimals even at unit 0, unlike the explicit format on the
    // next line.
    EXPECT_EQ(Money(12.7).GetValue(), "12.70");
    EXPECT_EQ(Money(12.7).GetValue("0.#"), "13"); // unit 0 shows whole numbers
    EXPECT_EQ(Money(12.75, 2).GetValue("0.#"), "12.8");
}

TEST(MoneyText, ShowingNormalisesRawAmountsInPlace) {
    // Raw stores the fields untouched, which the ordinary constructor would not do. The const copy
    // has to be taken before the first ToString on raw, because that call rewrites raw.
    Money raw = Money::Raw(1500, 0);
    const Money rawConst = raw;
    EXPECT_EQ(rawConst.ToString(), "1.5 A");
    EXPECT_EQ(rawConst.unit, 0u) << "a const amount is shown from a copy";
    // The non-const call writes the normal form back, so merely showing an amount can change its
    // fields and with them the result of ==.
    EXPECT_EQ(raw.ToString(), "1.5 A");
    ExpectFields(raw, 1.5, 1);
}

TEST(MoneyText, NumberPatterns) {
    struct Case {
        double number;
        const char* format;
        const char* want;
    };
    // The double nearest 1.005 lies slightly below it, so rounding its exact value would give
    // 1.00; cut to 15 digits first, it is a true midpoint and gives 1.01. A '0' forces a digit and
    // a '#' drops it when it is not needed, so 0.4 with "#" is empty text. An empty format means a
    // whole number, and NaN and infinity ignore the pattern.
    const Case cases[] = {
        {1.005, "0.00", "1.01"},   // rounded from 15 significant digits, midpoint away from zero
        {2.5, "0", "3"},           {-2.5, "0", "-3"},
        {0.5, "0", "1"},           {9.99, "0.0", "10.0"},
        {2, "0.##", "2"},          {1.2, "0.0#", "1.2"},
        {1.236, "0.0#", "1.24"},   {3.14159, "00.0", "03.1"},
        {0.4, "#", ""},            {0.5, "#.##", ".5"},
        {0.0005, "0.###", "0.001"}, {-0.0004, "0.###", "0"},
        {1e20, "0", "100000000000000000000"},
        {123.456, "", "123"},      {kNaN, "0", "NaN"},
        {-kInf, "0.0", "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(df::FormatNumber(c.number, c.format), c.want) << c.number << " " << c.format;
    }
}

TEST(MoneyParse, Texts) {
    struct Case {
        const char* text;
        double value;
        std::uint32_t unit;
    };
    // The text is cut at single spaces: the first piece is the number, the second the unit, and
    // the rest is ignored. Two spaces make the second piece empty, hence unit 0, and a leading
    // space makes the number empty, hence 0. The number must be valid to its last character, so
    // "12abc" gives 0 and its unit is lost. Results are normalised: "1e5" becomes 100 at unit 1.
    const Case cases[] = {
        {"250", 250, 0},        {"2500", 2.5, 1},      {"1.5 A", 1.5, 1},
        {"12.3 AB", 12.3, 28},  {"7", 7, 0},           {"abc", 0, 0},
        {"", 0, 0},             {"1.5 A more", 1.5, 1}, {"1.5  A", 1.5, 0},
        {" 1.5 A", 0, 0},       {"1.5 ", 1.5, 0},      {"-3", -3, 0},
        {"+3", 3, 0},           {".5", 0.5, 0},        {"5.", 5, 0},
        {"1e5", 100, 1},        {"1000.0 A", 1, 2},    {"inf", 0, 0},
        {"nan", 0, 0},          {"1e400", 0, 0},       {"1,5", 0, 0},
        {"+-1", 0, 0},          {"0x10", 0, 0},        {"12abc A", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectFields(Money::Parse(c.text), c.value, c.unit);
    }
}

TEST(MoneyParse, ImplicitConversionsAndRoundTrip) {
    const Money fromLiteral = "1.5 A";
    const Money fromString = std::string("12.3 AB");
    const Money fromView = std::string_view("7");
    const Money fromZero = 0; // the literal 0 is a number, not a text
    ExpectFields(fromLiteral, 1.5, 1);
    ExpectFields(fromString, 12.3, 28);
    ExpectFields(fromView, 7, 0);
    ExpectFields(fromZero, 0, 0);
    ExpectFields(Money(1.5f), 1.5, 0);
    ExpectFields(Money(4, "B"), 4, 2);

    // What is shown parses back to the shown amount.
    const Money amounts[] = {Money(1234567), Money(999.94, 1), Money(-2.5, 40), Money(42),
                             Money(0.5)};
    for (const Money& m : amounts) {
        for (const char* format : {"0.0", "0.##", "0.###", "0.00"}) {
            const std::string shown = m.ToString(format);
            // Texts are compared, not amounts, because showing drops digits. The samples avoid
            // rounding up to 1000: 999.96 at unit 1 would show "1000.0 A", parse to 1 at unit 2
            // and then show "1.0 B".
            EXPECT_EQ(Money(shown).ToString(format), shown);
        }
    }
}

TEST(MoneyArithmetic, SinglePrecisionFactorsMatchTheFormula) {
    for (std::uint32_t k = 0; k < 40; ++k) {
        // The power is taken in double from the widened 0.001f and rounded to float once at the
        // end. Multiplying floats step by step could drift from this in the last bits.
        const double down = static_cast<float>(std::pow(static_cast<double>(0.001f), k));
        EXPECT_EQ(df::money_detail::DownFactor(k), down) << k;
        // From k = 13 on, 1000^k exceeds the float range, so the expected factor is infinity.
        const double up = static_cast<float>(std::pow(1000.0, k));
        EXPECT_EQ(df::money_detail::UpFactor(k), up) << k;
    }
}

TEST(MoneyArithmetic, WorkedExamples) {
    struct Case {
        const char* name;
        Money result;
        double value;
        std::uint32_t unit;
    };
    // Sums bring the smaller unit up with the step factor. Products add units and quotients
    // subtract them; 2 A / 4 B would land at unit -1, so the missing unit goes into the mantissa
    // as 0.5 x kStep at unit 0. Raw operands are used as they stand: 1500 x kStep + 0.5 differs in
    // its last digits from the sum of their normal forms. Dividing by zero gives zero.
    const Case cases[] = {
        {"1.5 A + 500", Money(1.5, 1) + Money(500), 1.5 + 500 * kStep, 1},
        {"5 - 10", Money(5) - Money(10), -5, 0},
        {"1 A - 2 A", Money(1, 1) - Money(2, 1), -1, 1},
        // 0.5 A is normalised to 500 at unit 0, so the step factor shows.
        {"1 A - 0.5 A", Money(1, 1) - Money(0.5, 1), (1 - 500 * kStep) * 1000, 0},
        {"1.5 A x 1.7", Money(1.5, 1) * 1.7, 1.5 * 1.7, 1},
        {"500 x 3", Money(500) * 3, 1.5, 1},
        {"2 A / 4 B", Money(2, 1) / Money(4, 2), 0.5 * kStep, 0},
        {"6 B / 2 A", Money(6, 2) / Money(2, 1), 3, 1},
        {"1 T + 999 D, 16 units apart", Money(1, 20) + Money(999, 4), 1, 20},
        {"raw content operands", Money::Raw(1500, 0) + Money::Raw(0.5, 1), 1500 * kStep + 0.5, 1},
        {"x / 0", Money(7, 3) / Money(0), 0, 0},
        {"0 / 0", Money(0) / Money(0), 0, 0},
        {"unit overflow saturates",
         Money::Raw(1, UINT32_MAX) * Money::Raw(1, 5), 1, UINT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.value, c.value); // exact: the factors are part of the result
        EXPECT_EQ(c.result.unit, c.unit);
    }
    Money sum = Money(1.5, 1) + 500;
    EXPECT_EQ(sum.ToString(), "2.0 A");
    Money gold = 100;
    gold += 950;
    EXPECT_EQ(gold, Money(100) + 950);
    // 100 + 950 is normalised to 1.05 at unit 1. Taking off 50 x kStep leaves about 0.9999999976,
    // which falls below 1 and is stored as about 999.9999976 at unit 0.
    gold -= Money(50);
    EXPECT_EQ(gold, Money(100) + 950 - 50);
    EXPECT_LT(gold, Money(1, 1)) << "the step factor leaves 1050 - 50 a hair below 1 A";
    static_assert((Money(2, 1) * Money(3, 1)).unit == 2);
}

// Order follows the real size across units and signs, so a larger unit means a smaller amount when
// negative. The huge units are picked around the 32-bit limit: 4294968 x 1000 is 4294968000, just
// past 4294967296, while 4294967 x 1000 still fits.
TEST(MoneyOrdering, KeysAndEquality) {
    EXPECT_TRUE(Money(1, 1) > Money(999, 0));
    EXPECT_TRUE(Money(-1, 1) < Money(-999, 0));
    EXPECT_TRUE(Money(-1, 5) < Money(0.5));
    EXPECT_TRUE(Money(-999) < 0);
    EXPECT_TRUE(Money(2, 7) > Money(999, 6));
    // Huge units must not wrap the key's unit product.
    EXPECT_TRUE(Money(1, 4294968) > Money(999, 4294967));

    // The same amount written raw orders as equal but is not ==, which looks
    // at the fields as they are.
    const Money raw = Money::Raw(1500, 0);
    const Money norm = Money(1500);
    EXPECT_FALSE(raw < norm);
    EXPECT_FALSE(raw > norm);
    EXPECT_TRUE(raw >= norm);
    EXPECT_TRUE(raw <= norm);
    EXPECT_FALSE(raw == norm);
    EXPECT_FALSE(raw.Equals(norm));

    const std::pair<Money, Money> pairs[] = {
        {Money(1, 1), Money(1000)},  {Money(1, 1), Money(2, 1)},   {raw, norm},
        {Money(kNaN), Money(kNaN)},  {Money(0), Money(-0.0)},      {Money(5), 5},
    };
    // Checks only that the operators agree with one another. It leaves open whether two NaN
    // amounts are equal, and demands >= and <= only when == holds; the raw pair shows that the
    // reverse does not follow.
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(testing::PrintToString(a) + " vs " + testing::PrintToString(b));
        EXPECT_NE(a == b, a != b);
        EXPECT_EQ(a == b, a.Equals(b));
        if (a == b) {
            EXPECT_TRUE(a >= b && a <= b);
        }
    }
}

TEST(MoneyConversion, IntegersAndDouble) {
    struct Case {
        Money amount;
        bool valid32;
        std::int32_t value32;
        bool valid64;
        std::int64_t value64;
    };
    // Fractions are cut toward zero, and an amount that does not fit gives valid = false with
    // value 0. Both ends of the 32-bit range are tried: -2147483648 fits, 2147483648 does not.
    // 1077984 must not come out as 1077983. Zero at unit 20 must stay a valid 0 although the
    // factor there is infinite.
    const Case cases[] = {
        {Money(3e9), false, 0, true, 3000000000},
        {Money(-3e9), false, 0, true, -3000000000},
        {Money(1234.9), true, 1234, true, 1234},
        {Money(-1234.9), true, -1234, true, -1234},
        {Money(1077984), true, 1077984, true, 1077984}, // its mantissa lands a hair below
        {Money(2147483647), true, 2147483647, true, 2147483647},
        {Money(-2147483648.0), true, INT32_MIN, true, INT32_MIN},
        {Money(2147483648.0), false, 0, true, 2147483648},
        {Money(1e18), false, 0, true, 999999984306749440}, // single-precision 1000^6
        {Money(1e19), false, 0, false, 0},
        {Money(-1e19), false, 0, false, 0},
        {Money(kNaN), false, 0, false, 0},
        {Money(kInf), false, 0, false, 0},
        {Money::Raw(0, 20), true, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.amount));
        const df::MoneyToInt32 r32 = c.amount.ToInt32();
        EXPECT_EQ(r32.valid, c.valid32);
        EXPECT_EQ(r32.value, c.value32);
        const df::MoneyToInt64 r64 = c.amount.ToInt64();
        EXPECT_EQ(r64.valid, c.valid64);
        EXPECT_EQ(r64.value, c.value64);
    }
    // 1000^4 rounded to single precision is 999999995904, so the conversion is deliberately not
    // 1e12. At unit 13 the factor is infinite; a zero mantissa needs its own answer, because 0 x
    // infinity is NaN.
    EXPECT_EQ(static_cast<double>(Money(1, 4)), 999999995904.0);
    EXPECT_EQ(static_cast<double>(Money(1, 13)), kInf);
    EXPECT_EQ(static_cast<double>(Money::Raw(0, 13)), 0.0);
    EXPECT_EQ(static_cast<double>(Money(12.5)), 12.5);
}

TEST(MoneyHash, FollowsNormalisedAmount) {
    Money raw = Money::Raw(1500, 0);
    const Money norm(1500);
    // The two differ under == before this call, yet must hash alike because 1500 at unit 0 and 1.5
    // at unit 1 are the same amount.
    EXPECT_EQ(raw.GetHashCode(), norm.GetHashCode());
    ExpectFields(raw, 1.5, 1); // hashing normalised it in place
    EXPECT_EQ(Money(0).GetHashCode(), Money(-0.0).GetHashCode());
}

TEST(MoneyAllocation, NumberWorkNeverAllocates) {
    const Money a(1.5, 1);
    const Money b(12.3, 28);
    const std::string_view texts[] = {"1.5 A", "12.3 AB", "abc", "999999999999 ZZZZ", ""};
    // Read after the inputs are set up, so that only the loop lies between the two counts.
    const long before = gAllocations.load();
    Money acc = a;
    bool order = false;
    for (int i = 0; i < 100; ++i) {
        acc = acc * a + b - a / b;
        order ^= acc > b || acc <= a || acc == b;
        // The texts cover a normal amount, one that fails to parse, a very large unit and empty
        // input, so the failure paths are held to the same rule.
        for (std::string_view t : texts) acc = acc + Money::Parse(t);
        (void)acc.ToInt64();
    }
    EXPECT_EQ(gAllocations.load() - before, 0);
    // 64 characters exceed the inline buffer of the common string implementations. Without this
    // check, a counter that never moved would pass the test above.
    const std::string longText(64, 'x'); // the counter itself must see heap use
    EXPECT_GT(gAllocations.load() - before, 0);
    volatile double sink = acc.value + order; // keeps the loop's work observable
    (void)sink;
}

} // namespace
