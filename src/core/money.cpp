// Money's text side: the custom-pattern number formatter, unit letters in
// both directions, parsing of stored amounts, and the integer conversions.
// Parsing works on string_views and never allocates; only the functions that
// return text build a std::string (short amounts fit its inline buffer).
#include "core/money.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <system_error>
#include <utility>

namespace df {

namespace {

constexpr int kSignificantDigits = 15; // digits a shown number is rounded from

struct NumberPattern {
    int intMin = 0;   // mandatory integer digits
    int fracMin = 0;  // mandatory fraction digits
    int fracMax = 0;  // fraction digits shown at most
};

constexpr NumberPattern kWholePattern{1, 0, 0};  // "0"

[[gnu::noinline]] NumberPattern ScanPattern(std::string_view format) {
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

[[gnu::always_inline]] inline NumberPattern ReadPattern(std::string_view format) {
    // Nearly every amount shown above unit 0 reads "0.##": no need to scan it.
    if (format.size() == 4 && std::memcmp(format.data(), "0.##", 4) == 0) return {1, 0, 2};
    return ScanPattern(format);
}

constexpr std::uint64_t kTens[] = {
    1ull,           10ull,           100ull,           1000ull,           10000ull,
    100000ull,      1000000ull,      10000000ull,      100000000ull,      1000000000ull,
    10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull, 100000000000000ull,
    1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
};

// The fifteen significant digits of m in [0.001, 1000) as an integer n
// (10^14 <= n < 10^15), correctly rounded (ties to even); returns the decimal
// exponent of the first digit. Exact integer arithmetic gives what
// std::to_chars gives, at a fraction of its cost: m = mantissa * 2^-shift, so
// m * 10^s is a product of at most 110 bits whose top bits are the digits.
__extension__ typedef unsigned __int128 U128;  // GCC and Clang both have it

// Decimal exponents of the octaves [2^(52 - shift), 2^(53 - shift)) for the
// shifts of [0.001, 1000): the exponent at the octave's start, and where in
// it the next decade starts (infinity when it does not).
struct DecadeOfOctave {
    int exponent = 0;
    double nextDecade = 0;
};
constexpr int kFirstOctaveShift = 43;  // [512, 1024)
constexpr auto kDecadeOfOctave = [] {
    // The decades' starts as doubles. Each lies just above its decade with no
    // double between, so an m at or past a start has m * 10^(14 - exponent)
    // >= 10^14.
    constexpr double kStarts[] = {0.001, 0.01, 0.1, 1, 10, 100, 1000};
    std::array<DecadeOfOctave, 62 - kFirstOctaveShift + 1> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        double low = 1;
        for (int k = 0; k < 52 - kFirstOctaveShift - static_cast<int>(i); ++k) low *= 2;
        for (int k = 0; k < static_cast<int>(i) + kFirstOctaveShift - 52; ++k) low /= 2;
        int exponent = -4;
        for (double start : kStarts) exponent += low >= start;
        double next = std::numeric_limits<double>::infinity();
        for (double start : kStarts)
            if (start > low && start < 2 * low) next = start;
        table[i] = {exponent, next};
    }
    return table;
}();

[[gnu::always_inline]] inline int FifteenDigitInteger(double m, std::uint64_t& out) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(m);
    const std::uint64_t mantissa = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    const int shift = 1075 - static_cast<int>(bits >> 52);  // 43..62 for [0.001, 1000)
    // A power of two's octave holds at most one decade's start: the octave
    // gives the exponent below it, one compare the rest (a branch would
    // mispredict on random amounts).
    const DecadeOfOctave& octave = kDecadeOfOctave[static_cast<std::size_t>(shift - kFirstOctaveShift)];
    const int exponent = octave.exponent + (m >= octave.nextDecade);
    const U128 product = static_cast<U128>(mantissa) * kTens[14 - exponent];
    // The shift lies strictly between 0 and 64, so the halves shift apart
    // without the two-word shift's tests for 0 and 64.
    const std::uint64_t lo = static_cast<std::uint64_t>(product);
    const std::uint64_t hi = static_cast<std::uint64_t>(product >> 64);
    std::uint64_t n = (hi << (64 - shift)) | (lo >> shift);
    const std::uint64_t rest = lo & ((1ull << shift) - 1);
    const std::uint64_t half = 1ull << (shift - 1);  // rest + half stays below 2^63
    // Up past the half, and at the half when n is odd: the carry out of the rest.
    n += (rest + (half - 1) + (n & 1)) >> shift;
    int e = exponent;
    if (n == kTens[15]) {  // 9.99…95 rounds up to the next decade
        n /= 10;
        ++e;
    }
    out = n;
    return e;
}

// Division by 10^k for the digit integers (all below 2^51) as a multiply by
// a rounded-up reciprocal: a divide instruction by a power that varies with
// the amount costs some forty cycles, a quarter of showing one. With
// s = ceil(log2 10^k) and M = ceil(2^(51+s) / 10^k), M * 10^k exceeds
// 2^(51+s) by less than 10^k <= 2^s, which keeps floor(n * M / 2^(51+s))
// equal to floor(n / 10^k) for every n below 2^51; M stays below 2^64.
struct TenPowerReciprocal {
    std::uint64_t multiplier = 0;
    int shift = 0;
};
constexpr auto kTenPowerReciprocals = [] {
    std::array<TenPowerReciprocal, 16> table{};
    for (std::size_t k = 0; k < table.size(); ++k) {
        const std::uint64_t d = kTens[k];
        const int s = std::bit_width(d - 1);
        const U128 scaled = static_cast<U128>(1) << (51 + s);
        table[k] = {static_cast<std::uint64_t>((scaled + d - 1) / d), s};
    }
    return table;
}();

// n / 10^k for n below 2^51 and k < 16 (above, 10^k exceeds every such n).
std::uint64_t DivideByTenPower(std::uint64_t n, int k) {
    const TenPowerReciprocal& r = kTenPowerReciprocals[static_cast<std::size_t>(k)];
    const U128 product = static_cast<U128>(n << 13) * r.multiplier;  // n * M / 2^51 in the top word
    return static_cast<std::uint64_t>(product >> 64) >> r.shift;
}

// Writes v's decimal digits, exactly `count` of them (leading zeros included), ending at `end`.
void WriteDigits(char* end, std::uint64_t v, int count) {
    for (int i = 0; i < count; ++i) {
        *--end = static_cast<char>('0' + v % 10);
        v /= 10;
    }
}

// Digits of v, none for 0 (a whole part of 0 shows only the pattern's zeros).
int DigitCount(std::uint64_t v) {
    int n = 0;
    while (n < static_cast<int>(std::size(kTens)) && v >= kTens[n]) ++n;
    return n;
}

// Magnitudes that WriteShortNumber shows: zero and every one with fifteen
// significant digits from 10^-3 on, which is nearly every amount shown: a
// mantissa in [1, 1000) above unit 0, a whole or a fraction at unit 0.
bool IsShortMagnitude(double magnitude) {
    return (magnitude >= 0.001 && magnitude < 1000) || magnitude == 0;
}

// "00" to "99", two characters each.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Trailing zeros of the two digits of 0..99 ("00" counts two).
constexpr auto kPairTrailingZeros = [] {
    std::array<std::uint8_t, 100> t{};
    for (std::size_t v = 0; v < t.size(); ++v) t[v] = static_cast<std::uint8_t>((v % 10 == 0) + (v == 0));
    return t;
}();

// Where WriteShortNumber put a number's text: [begin, end) of the buffer it
// was given; end is null when it left the number to the general path.
struct ShortText {
    char* begin = nullptr;
    char* end = nullptr;
};
constexpr std::size_t kShortBuffer = 64;  // a ShortText buffer, with room for unit letters after

// The usual case of a shown amount, a magnitude that IsShortMagnitude takes,
// with few fraction digits, straight from the fifteen-digit integer: the
// digits past the kept ones only decide the rounding, which goes up from a
// five as the general path does. Leaves the number to the general path when
// the pattern keeps more digits than there are.
[[gnu::always_inline]] inline ShortText WriteShortNumber(char* buf, bool negative, double magnitude,
                                                        const NumberPattern& p) {
    std::uint64_t n = 0;
    const int intDigits = magnitude == 0 ? 0 : FifteenDigitInteger(magnitude, n) + 1;
    const int drop = kSignificantDigits - intDigits - p.fracMax;
    if (drop < 0 || p.intMin > 20) return {};
    // Past 15 dropped digits a fifteen-digit n rounds to 0 (and zero's n is 0).
    const std::uint64_t kept = drop == 0  ? n
                               : drop > 15 ? 0
                                           : DivideByTenPower(n + 5 * kTens[drop - 1], drop);
    const std::uint64_t whole = DivideByTenPower(kept, p.fracMax);  // at most 1000
    std::uint64_t frac = kept - whole * kTens[p.fracMax];
    const bool sign = negative && kept != 0;  // what rounds to zero shows no sign

    if (p.fracMax <= 2 && p.intMin <= 4) {
        // The game's patterns ("0", "0.#", "0.##", "0.00"): fixed places
        // around the point and no loops, since random amounts would
        // mispredict every digit count. Four integer places hold the whole
        // part and the pattern's leading zeros; the fraction takes two places
        // and is cut to its kept digits.
        char* point = buf + 8;
        std::memcpy(point - 4, &kPairs[2 * (whole / 100)], 2);
        std::memcpy(point - 2, &kPairs[2 * (whole % 100)], 2);
        // As many digits as the amount's whole part, one more when the
        // rounding carried into a new one (999.996 shows 1000); a fraction
        // has none, or one when it rounds up to 1.
        const int digits = std::max(intDigits, 0);
        const int wholeLen = digits + (whole >= kTens[digits]);
        char* begin = point - std::max(wholeLen, p.intMin);
        begin[-1] = '-';
        begin -= sign;
        const std::uint64_t twoPlaces = frac * kTens[2 - p.fracMax];
        point[0] = '.';
        std::memcpy(point + 1, &kPairs[2 * twoPlaces], 2);
        const int zeros = kPairTrailingZeros[twoPlaces] - (2 - p.fracMax);
        const int fracLen = std::max(p.fracMax - zeros, p.fracMin);
        return {begin, point + (fracLen > 0 ? fracLen + 1 : 0)};
    }

    int fracLen = p.fracMax;
    while (fracLen > p.fracMin && frac % 10 == 0) {
        frac /= 10;
        --fracLen;
    }
    char* w = buf;  // at most 1 + 20 + 1 + 14 characters
    if (sign) *w++ = '-';
    const int wholeLen = DigitCount(whole);
    for (int i = wholeLen; i < p.intMin; ++i) *w++ = '0';
    WriteDigits(w + wholeLen, whole, wholeLen);
    w += wholeLen;
    if (fracLen > 0) {
        *w++ = '.';
        WriteDigits(w + fracLen, frac, fracLen);
        w += fracLen;
    }
    return {buf, w};
}

// The 15 significant digits of m in [1, 1000), correctly rounded (ties to
// even), written to out[0..15); returns the decimal exponent of the first.
int FifteenDigits(double m, char* out) {
    std::uint64_t n = 0;
    const int e = FifteenDigitInteger(m, n);
    // Two halves, two digits a step: short independent chains instead of
    // fifteen dependent divisions.
    std::uint64_t hi = n / 100000000, lo = n % 100000000;  // 7 and 8 digits
    for (int i = 6; i >= 0; i -= 2) {
        const std::uint64_t l2 = lo % 100, h2 = hi % 100;
        lo /= 100;
        hi /= 100;
        out[i + 7] = kPairs[2 * l2];
        out[i + 8] = kPairs[2 * l2 + 1];
        if (i > 0) {
            out[i - 1] = kPairs[2 * h2];
            out[i] = kPairs[2 * h2 + 1];
        } else {
            out[0] = kPairs[2 * h2 + 1];
        }
    }
    return e;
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
    if (IsShortMagnitude(magnitude)) {
        char buf[kShortBuffer];
        if (const ShortText text = WriteShortNumber(buf, negative, magnitude, p); text.end) {
            out.append(text.begin, text.end);
            return;
        }
    }

    // digits[0] is a spare leading zero that absorbs a rounding carry; the
    // integer part is digits[0 .. point), positions past the end are zeros.
    constexpr int kDigits = kSignificantDigits + 1;
    char digits[kDigits];
    int point = 1;
    digits[0] = '0';
    if (magnitude == 0) {
        for (int i = 1; i < kDigits; ++i) digits[i] = '0';
    } else if (magnitude >= 1 && magnitude < 1000) {
        point = FifteenDigits(magnitude, digits + 1) + 2;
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

    // One resize and plain stores: appending a character at a time was half
    // the cost of showing an amount.
    const std::size_t start = out.size();
    out.resize(start + 2 + static_cast<std::size_t>(std::max(intLen, p.intMin) + fracLen));
    char* w = out.data() + start;
    if (negative && nonZero) *w++ = '-';
    for (int i = intLen; i < p.intMin; ++i) *w++ = '0';
    for (int i = first; i < point; ++i) *w++ = digitAt(i);
    if (fracLen > 0) {
        *w++ = '.';
        for (int i = 0; i < fracLen; ++i) *w++ = digitAt(point + i);
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
}

// Writes the unit's letters at w (seven at most: 26^7 > UINT32_MAX) and returns the end.
char* WriteUnitLetters(char* w, std::uint32_t unit) {
    char letters[8];
    int n = 0;
    while (unit > 0) {
        --unit;
        letters[n++] = static_cast<char>('A' + unit % Money::AlphabetNumber);
        unit /= Money::AlphabetNumber;
    }
    while (n > 0) *w++ = letters[--n];
    return w;
}

// Writes a space and the unit's letters at w and returns the end. One or two
// letters (units up to 702) are placed without the loop, whose length would
// mispredict on amounts of random units.
char* WriteUnitText(char* w, std::uint32_t unit) {
    *w++ = ' ';
    if (unit > 26 * 27) return WriteUnitLetters(w, unit);
    const std::uint32_t u = unit - 1;
    const char last = static_cast<char>('A' + u % Money::AlphabetNumber);
    const std::uint32_t lead = u / Money::AlphabetNumber;  // 0 for a single letter
    const bool two = lead != 0;
    w[0] = two ? static_cast<char>('A' + lead - 1) : last;
    w[1] = last;
    return w + 1 + two;
}

void AppendUnitLetters(std::string& out, std::uint32_t unit) {
    char letters[8];
    out.append(letters, static_cast<std::size_t>(WriteUnitLetters(letters, unit) - letters));
}

// 26^k as single-precision numbers; float overflows beyond k = 27.
struct LetterPowers {
    double p[28];
    constexpr LetterPowers() : p() {
        double exact = 1;
        for (double& v : p) {
            v = static_cast<float>(exact);
            exact *= Money::AlphabetNumber;
        }
    }
};
constexpr LetterPowers kLetterPowers;

// The whole part of value * p. A whole amount such as 1077984 is kept as the
// mantissa 1.077984, whose product with 1000^unit may land a hair below the
// integer; truncating that would lose one, so a product within a few ulps of
// an integer counts as that integer.
double WholePart(double product) {
    const double nearest = std::round(product);
    const double magnitude = std::fabs(product);
    const double ulp = std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
    if (std::fabs(product - nearest) <= 4 * ulp) return nearest;
    return std::trunc(product);
}

} // namespace

std::string FormatNumber(double number, std::string_view format) {
    std::string out;
    AppendNumber(out, number, ReadPattern(format));
    return out;
}

bool Money::TryParseDouble(std::string_view text, double& out) noexcept {
    out = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin == end) return false;
    if (*begin == '+') {
        ++begin;
        if (begin == end || *begin == '-') return false;
    }
    double parsed = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, parsed, std::chars_format::general);
    // Out of range (overflow and underflow alike), trailing text and the
    // words inf/nan all count as malformed.
    if (ec != std::errc() || ptr != end || !money_detail::IsFinite(parsed)) return false;
    out = parsed;
    return true;
}

Money Money::Parse(std::string_view text) noexcept {
    const std::size_t space = text.find(' ');
    double mantissa = 0;
    if (!TryParseDouble(text.substr(0, space), mantissa)) return Money();
    if (space == std::string_view::npos) return Money(mantissa);
    std::string_view letters = text.substr(space + 1);
    letters = letters.substr(0, letters.find(' ')); // further pieces are ignored
    return Money(mantissa, GetUnitFromString(letters));
}

std::uint32_t Money::GetUnitFromString(std::string_view unitString) noexcept {
    // Every character counts as its code minus 64, so only capitals make sense;
    // anything else is clamped rather than wrapped into a vast unit.
    double sum = 0;
    const std::size_t n = unitString.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int digit = static_cast<unsigned char>(unitString[i]) - 64;
        if (digit == 0) continue;
        const std::size_t k = n - 1 - i;
        const double power = k < std::size(kLetterPowers.p)
                                 ? kLetterPowers.p[k]
                                 : std::numeric_limits<double>::infinity();
        sum += digit * power;
    }
    if (!(sum > 0)) return 0; // also NaN from opposite infinities
    if (sum >= static_cast<double>(UINT32_MAX)) return UINT32_MAX;
    return static_cast<std::uint32_t>(sum);
}

std::string Money::GetUnitString(std::uint32_t unitNumber) {
    std::string out;
    AppendUnitLetters(out, unitNumber);
    return out;
}

std::string Money::GetUnit() const { return GetUnitString(unit); }

std::string Money::GetValue() const { return FormatNumber(value, "0.00"); }

std::string Money::GetValue(std::string_view format) const {
    return FormatNumber(value, unit == 0 ? std::string_view("0") : format);
}

namespace {

// The text as a string. A string's inline buffer takes 15 characters: copying
// all 15 and cutting back is a few moves, where a copy of the text's own
// length is a call to memcpy, an eighth of showing an amount. The two cases
// are functions of their own that each return one string: the compiler would
// otherwise merge the copies into one of varying length, or move the result.
constexpr std::size_t kInlineText = 15;
[[gnu::noinline]] std::string LongString(ShortText text) { return std::string(text.begin, text.end); }
std::string InlineString(ShortText text) {
    std::string out(text.begin, kInlineText);
    out.resize(static_cast<std::size_t>(text.end - text.begin));
    return out;
}
std::string ShortString(ShortText text) {
    return text.end - text.begin > static_cast<std::ptrdiff_t>(kInlineText) ? LongString(text)
                                                                               : InlineString(text);
}

// The text of an amount that SetMoney has been through.
std::string ShowNormal(double value, std::uint32_t unit, std::string_view format, bool showUnit) {
    // Below 1000 the amount is a whole number whatever the format asks.
    const NumberPattern pattern = unit == 0 ? kWholePattern : ReadPattern(format);
    const double magnitude = std::fabs(value);
    if (IsShortMagnitude(magnitude)) {
        // The shown amounts: built in place and copied into the text once.
        char buf[kShortBuffer] = {};  // ShortString copies past the text
        if (ShortText text = WriteShortNumber(buf, value < 0, magnitude, pattern); text.end) {
            if (showUnit && unit != 0) text.end = WriteUnitText(text.end, unit);
            return ShortString(text);
        }
    }
    std::string out;
    AppendNumber(out, value, pattern);
    if (showUnit && unit != 0) {
        out += ' ';
        AppendUnitLetters(out, unit);
    }
    return out;
}

} // namespace

std::string Money::ToString(std::string_view format, bool showUnit) const {
    Money m = *this;
    m.SetMoney();
    return ShowNormal(m.value, m.unit, format, showUnit);
}
std::string Money::ToString(std::string_view format) const { return ToString(format, true); }
std::string Money::ToString() const { return ToString("0.0", true); }

std::string Money::ToString(std::string_view format, bool showUnit) {
    SetMoney();
    return ShowNormal(value, unit, format, showUnit);
}
std::string Money::ToString(std::string_view format) { return ToString(format, true); }
std::string Money::ToString() { return ToString("0.0", true); }

MoneyToInt32 Money::ToInt32() const {
    constexpr Money kMax(2147483647.0);
    constexpr Money kMin(-2147483648.0);
    if (*this > kMax || *this < kMin) return {false, 0};
    const double whole = WholePart(static_cast<double>(*this));
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) return {false, 0}; // NaN too
    return {true, static_cast<std::int32_t>(whole)};
}

MoneyToInt64 Money::ToInt64() const {
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    constexpr Money kMax(kLimit);
    constexpr Money kMin(-kLimit);
    if (*this > kMax || *this < kMin) return {false, 0};
    const double whole = WholePart(static_cast<double>(*this));
    if (!(whole >= -kLimit && whole < kLimit)) return {false, 0};
    return {true, static_cast<std::int64_t>(whole)};
}

std::size_t Money::GetHashCode() const {
    Money m = *this;
    m.SetMoney();
    // Our platform's hash is std::hash of the same double key.
    return std::hash<double>{}(m.value + static_cast<double>(m.unit) * UnitRate);
}

std::size_t Money::GetHashCode() {
    SetMoney();
    return std::as_const(*this).GetHashCode();
}

} // namespace df
