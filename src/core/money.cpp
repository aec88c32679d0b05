// Money's text side: the custom-pattern number formatter, unit letters in
// both directions, parsing of stored amounts, and the integer conversions.
// Parsing works on string_views and never allocates; only the functions that
// return text build a std::string (short amounts fit its inline buffer).
#include "core/money.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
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

constexpr std::uint64_t kTens[] = {
    1ull,           10ull,           100ull,           1000ull,           10000ull,
    100000ull,      1000000ull,      10000000ull,      100000000ull,      1000000000ull,
    10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull, 100000000000000ull,
    1000000000000000ull,
};

// The fifteen significant digits of m in [1, 1000) as an integer n
// (10^14 <= n < 10^15), correctly rounded (ties to even); returns the decimal
// exponent of the first digit. Exact integer arithmetic gives what
// std::to_chars gives, at a fraction of its cost: m = mantissa * 2^-shift, so
// m * 10^s is a 100-bit product whose top bits are the digits.
__extension__ typedef unsigned __int128 U128;  // GCC and Clang both have it

int FifteenDigitInteger(double m, std::uint64_t& out) {
    const int exponent = m >= 100 ? 2 : m >= 10 ? 1 : 0;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(m);
    const std::uint64_t mantissa = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    const int shift = 1075 - static_cast<int>(bits >> 52);  // 43..52 for [1, 1000)
    const U128 product = static_cast<U128>(mantissa) * kTens[14 - exponent];
    std::uint64_t n = static_cast<std::uint64_t>(product >> shift);
    const U128 rest = product & ((static_cast<U128>(1) << shift) - 1);
    const U128 half = static_cast<U128>(1) << (shift - 1);
    if (rest > half || (rest == half && (n & 1))) ++n;
    int e = exponent;
    if (n == kTens[15]) {  // 9.99…95 rounds up to the next decade
        n /= 10;
        ++e;
    }
    out = n;
    return e;
}

// Writes v's decimal digits, exactly `count` of them (leading zeros included), ending at `end`.
void WriteDigits(char* end, std::uint64_t v, int count) {
    for (int i = 0; i < count; ++i) {
        *--end = static_cast<char>('0' + v % 10);
        v /= 10;
    }
}

int DigitCount(std::uint64_t v) {
    int n = 1;
    while (n < 20 && v >= kTens[n]) ++n;
    return n;
}

// The usual case of a shown amount, a mantissa in [1, 1000) with few fraction
// digits, straight from the fifteen-digit integer: the digits past the kept
// ones only decide the rounding, which goes up from a five as the general path
// does. Writes at w (room for 40 characters) and returns the end, or nullptr
// when the pattern keeps more digits than there are (the general path then).
char* WriteShortNumber(char* w, bool negative, double magnitude, const NumberPattern& p) {
    std::uint64_t n = 0;
    const int intDigits = FifteenDigitInteger(magnitude, n) + 1;
    const int drop = kSignificantDigits - intDigits - p.fracMax;
    if (drop < 0 || p.intMin > 20) return nullptr;
    const std::uint64_t kept = drop == 0 ? n : (n + 5 * kTens[drop - 1]) / kTens[drop];
    const std::uint64_t whole = kept / kTens[p.fracMax];
    std::uint64_t frac = kept - whole * kTens[p.fracMax];
    int fracLen = p.fracMax;
    while (fracLen > p.fracMin && frac % 10 == 0) {
        frac /= 10;
        --fracLen;
    }
    if (negative) *w++ = '-';  // the whole part is at least 1: never a negative zero
    const int wholeLen = DigitCount(whole);
    for (int i = wholeLen; i < p.intMin; ++i) *w++ = '0';
    WriteDigits(w + wholeLen, whole, wholeLen);
    w += wholeLen;
    if (fracLen > 0) {
        *w++ = '.';
        WriteDigits(w + fracLen, frac, fracLen);
        w += fracLen;
    }
    return w;
}

// The 15 significant digits of m in [1, 1000), correctly rounded (ties to
// even), written to out[0..15); returns the decimal exponent of the first.
int FifteenDigits(double m, char* out) {
    std::uint64_t n = 0;
    const int e = FifteenDigitInteger(m, n);
    // Two halves, two digits a step: short independent chains instead of
    // fifteen dependent divisions.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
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
    if (magnitude >= 1 && magnitude < 1000) {
        char buf[64];
        if (const char* end = WriteShortNumber(buf, negative, magnitude, p)) {
            out.append(buf, static_cast<std::size_t>(end - buf));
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

std::string Money::ToString(std::string_view format, bool showUnit) const {
    Money m = *this;
    m.SetMoney();
    // Below 1000 the amount is a whole number whatever the format asks.
    const NumberPattern pattern = ReadPattern(m.unit == 0 ? std::string_view("0") : format);
    const double magnitude = std::fabs(m.value);
    if (magnitude >= 1 && magnitude < 1000) {
        // The shown amounts: built in place and copied into the text once.
        char buf[64];
        if (char* w = WriteShortNumber(buf, m.value < 0, magnitude, pattern)) {
            if (showUnit && m.unit != 0) {
                *w++ = ' ';
                w = WriteUnitLetters(w, m.unit);
            }
            return std::string(buf, w);
        }
    }
    std::string out;
    AppendNumber(out, m.value, pattern);
    if (showUnit && m.unit != 0) {
        out += ' ';
        AppendUnitLetters(out, m.unit);
    }
    return out;
}
std::string Money::ToString(std::string_view format) const { return ToString(format, true); }
std::string Money::ToString() const { return ToString("0.0", true); }

std::string Money::ToString(std::string_view format, bool showUnit) {
    SetMoney();
    return std::as_const(*this).ToString(format, showUnit);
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
