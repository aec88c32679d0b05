// Money: the big-number amount used for gold, prices, damage and health.
//
// An amount is a double mantissa times a power of one thousand, shown as the
// mantissa followed by unit letters (1.5 A = 1500, 12.3 AB). The arithmetic,
// ordering and normalisation are inline and constexpr here because they run in
// per-frame code and must never allocate; only text production (money.cpp)
// touches the heap. Layout: scale tables, the struct, its operators, then the
// free number formatter shared with other counters.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace df {

namespace money_detail {

// The game scales mantissas between units with single-precision powers of
// 0.001 and of 1000 (a one-unit step is 0.0010000000474974513, not 0.001);
// saves and balance depend on those exact figures. The values are those
// powers, rounded to float and widened; a test recomputes them from the formula.
inline constexpr double kDownFactor[] = {
    0x1p+0,         0x1.0624dep-10, 0x1.0c6f7cp-20, 0x1.12e0c2p-30,
    0x1.19799cp-40, 0x1.203afep-50, 0x1.2725e2p-60, 0x1.2e3b48p-70,
    0x1.357c32p-80, 0x1.3ce9acp-90, 0x1.4484cap-100, 0x1.4c4ea2p-110,
    0x1.544856p-120, 0x1.5c73p-130, 0x1.65p-140,   0x1p-149,
};
inline constexpr double kUpFactor[] = {
    0x1p+0,         0x1.f4p+9,      0x1.e848p+19,   0x1.dcd65p+29,
    0x1.d1a94ap+39, 0x1.c6bf52p+49, 0x1.bc16d6p+59, 0x1.b1ae4ep+69,
    0x1.a78438p+79, 0x1.9d971ep+89, 0x1.93e594p+99, 0x1.8a6e32p+109,
    0x1.812f9cp+119,
};
inline constexpr std::uint32_t kDownCount = sizeof(kDownFactor) / sizeof(double);
inline constexpr std::uint32_t kUpCount = sizeof(kUpFactor) / sizeof(double);

// 0.001^steps in single precision; it underflows to zero past 15 steps.
constexpr double DownFactor(std::uint32_t steps) {
    return steps < kDownCount ? kDownFactor[steps] : 0.0;
}

// 1000^unit in single precision; it overflows to infinity from unit 13 on.
constexpr double UpFactor(std::uint32_t unit) {
    return unit < kUpCount ? kUpFactor[unit] : std::numeric_limits<double>::infinity();
}

// A sign-bit clear rather than a test: signs come mixed, and a branch on them
// mispredicts. Only comparisons read it, where -0 and +0 agree.
constexpr double Abs(double v) { return __builtin_fabs(v); }  // the builtin is constexpr
constexpr bool IsFinite(double v) { return v - v == 0; } // false for NaN and ±inf

} // namespace money_detail

struct MoneyToInt32 {
    bool valid;          // false when the amount lies outside the int32 range
    std::int32_t value;  // whole part, truncated toward zero; 0 when not valid
};

struct MoneyToInt64 {
    bool valid;          // false when the amount lies outside the int64 range
    std::int64_t value;  // whole part, truncated toward zero; 0 when not valid
};

struct Money {
    static constexpr std::uint32_t AlphabetNumber = 26; // letters per unit digit
    static constexpr std::uint32_t UnitRate = 1000;     // factor between neighbouring units

    // Read freely; set through the constructors or Raw, which keep the
    // order hint (below) in step.
    double value = 0.0;      // mantissa, sign included
    std::uint32_t unit = 0;  // power of UnitRate

    constexpr Money() = default;
    constexpr Money(double amount) : value(amount) { Settle(); } // NOLINT: implicit by design
    constexpr Money(double mantissa, std::uint32_t unitNumber) : value(mantissa), unit(unitNumber) {
        Settle();
    }
    Money(double mantissa, std::string_view unitString)
        : value(mantissa), unit(GetUnitFromString(unitString)) {
        Settle();
    }
    // Text converts implicitly, as stored amounts do. A string literal goes
    // through the array form so that the literal 0 stays a number.
    template <std::size_t N>
    Money(const char (&text)[N]) : Money(Parse(std::string_view(text))) {} // NOLINT
    Money(const std::string& text) : Money(Parse(text)) {}                 // NOLINT
    Money(std::string_view text) : Money(Parse(text)) {}                   // NOLINT

    // The fields exactly as given, as amounts typed into content files are.
    static constexpr Money Raw(double mantissa, std::uint32_t unitNumber) {
        Money m;
        m.value = mantissa;
        m.unit = unitNumber;
        m.hint_ = HintBits(OrderKey(m));
        return m;
    }

    // Brings the amount into normal form: zero is (0, 0); otherwise
    // 1 <= |value| < 1000, except that a fraction stays at unit 0. NaN and
    // infinite mantissas are left as they are so that the loops end.
    constexpr void SetMoney() {
        using money_detail::Abs;
        // Nearly every amount is normal already: two compares instead of the
        // zero, finite and loop tests.
        if (Abs(value) >= 1 && Abs(value) < UnitRate) return;
        if (value == 0) { // also turns -0 into 0
            value = 0.0;
            unit = 0;
            return;
        }
        if (!money_detail::IsFinite(value)) return;
        while (Abs(value) < 1) {
            if (unit == 0) return;
            --unit;
            value *= UnitRate;
        }
        while (Abs(value) >= UnitRate && unit != UINT32_MAX) {
            value /= UnitRate;
            ++unit;
        }
    }

    // Never fails: malformed text gives the zero amount. Does not allocate.
    static Money Parse(std::string_view text) noexcept;
    // Invariant number text: optional sign, digits with one optional point,
    // optional exponent; the whole text must match and the result be finite.
    static bool TryParseDouble(std::string_view text, double& out) noexcept;

    std::string GetValue() const;                         // mantissa with "0.00"
    std::string GetValue(std::string_view format) const;  // with format, "0" at unit 0
    std::string GetUnit() const;                          // letters of this unit
    static std::string GetUnitString(std::uint32_t unitNumber);
    // Sum of (code - 64) * 26^position; clamped to [0, UINT32_MAX].
    static std::uint32_t GetUnitFromString(std::string_view unitString) noexcept;

    // Text form; the non-const forms normalise this amount in place first,
    // the const forms show a normalised copy.
    std::string ToString();
    std::string ToString(std::string_view format);
    std::string ToString(std::string_view format, bool showUnit);
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
    std::string ToString(std::string_view format, bool showUnit) const;

    // value * 1000^unit with the single-precision power: meant for small
    // amounts; infinite from unit 13 on. A zero mantissa gives 0 at any unit.
    constexpr explicit operator double() const {
        return value == 0 ? 0.0 : value * money_detail::UpFactor(unit);
    }
    MoneyToInt32 ToInt32() const;
    MoneyToInt64 ToInt64() const;

    constexpr bool Equals(const Money& other) const {
        return value == other.value && unit == other.unit;
    }
    // std::hash of the double value + unit * 1000 after normalising in place.
    std::size_t GetHashCode();
    std::size_t GetHashCode() const;

    // Ordering key of a normalised copy: value + sign * unit * 1000. The unit
    // product is taken in 64 bits so that huge units cannot wrap around.
    static constexpr double OrderKey(Money m) {
        m.SetMoney();
        return m.NormalKey();
    }

    friend constexpr Money operator+(Money a, Money b) {
        const std::uint32_t u = a.unit > b.unit ? a.unit : b.unit;
        return Money(a.value * money_detail::DownFactor(u - a.unit) +
                         b.value * money_detail::DownFactor(u - b.unit),
                     u);
    }
    friend constexpr Money operator-(Money a, Money b) {
        const std::uint32_t u = a.unit > b.unit ? a.unit : b.unit;
        return Money(a.value * money_detail::DownFactor(u - a.unit) -
                         b.value * money_detail::DownFactor(u - b.unit),
                     u);
    }
    friend constexpr Money operator*(Money a, Money b) {
        // Saturate rather than wrap: a wrapped unit would turn a vast amount small.
        const std::uint32_t u = b.unit > UINT32_MAX - a.unit ? UINT32_MAX : a.unit + b.unit;
        const double p = a.value * b.value;
        // Two normal amounts multiply to 1 <= |p| < 10^6: one step of the
        // normalisation at most, without the loops. A branch around the
        // division beats dividing every time: two mantissas drawn across
        // [1, 1000) nearly always land above 1000 together, which is why
        // that test comes first. Anything else takes the normalisation
        // loops, with the same result. Products carry no hint: making one
        // costs a product more than it saves, and comparing a product takes
        // the keys.
        const double mag = money_detail::Abs(p);
        Money m;
        m.hint_ = kNoHint;
        if (u != UINT32_MAX) {
            if (mag >= UnitRate) {
                if (mag < 1e6) {
                    m.value = p / UnitRate;
                    m.unit = u + 1;
                    return m;
                }
            } else if (mag >= 1) {
                m.value = p;
                m.unit = u;
                return m;
            }
        }
        m.value = p;
        m.unit = u;
        m.SetMoney();
        return m;
    }
    // Dividing by a zero amount gives the zero amount: the results feed fill
    // ratios, where an infinite or NaN share would only spread.
    friend constexpr Money operator/(Money a, Money b) {
        if (b.value == 0) return Money();
        double mantissa = a.value / b.value;
        if (a.unit >= b.unit) return Money(mantissa, a.unit - b.unit);
        mantissa *= money_detail::DownFactor(b.unit - a.unit);
        return Money(mantissa, 0u);
    }

    // The hints decide nearly every comparison; equal or missing ones leave
    // it to the keys. Both orders are taken without a branch (amounts come in
    // random order); only whether the hints decide is branched on.
    friend constexpr bool operator>(Money a, Money b) {
        const HintOrder h(a, b);
        return h.decides() ? h.above : OrderKey(a) > OrderKey(b);
    }
    friend constexpr bool operator<(Money a, Money b) {
        const HintOrder h(a, b);
        return h.decides() ? h.below : OrderKey(a) < OrderKey(b);
    }
    // Equal keys count as equal amounts here, so that >= and <= agree with
    // < and > even for amounts written in a different form.
    friend constexpr bool operator>=(Money a, Money b) {
        const HintOrder h(a, b);
        return h.decides() ? h.above : OrderKey(a) >= OrderKey(b);
    }
    friend constexpr bool operator<=(Money a, Money b) {
        const HintOrder h(a, b);
        return h.decides() ? h.below : OrderKey(a) <= OrderKey(b);
    }
    // Equality looks at the fields as they are, without normalising.
    friend constexpr bool operator==(Money a, Money b) { return a.Equals(b); }
    friend constexpr bool operator!=(Money a, Money b) { return !a.Equals(b); }

    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }
    Money& operator*=(Money other) { return *this = *this * other; }
    Money& operator/=(Money other) { return *this = *this / other; }

  private:
    // The order key, rounded to float, ready in what would be the struct's
    // padding. Rounding keeps order, so hints that differ decide a comparison
    // without the normal-form test and the key's arithmetic; equal hints
    // (close amounts, or -0 and +0) go to the keys. The float's bits are
    // stored as they are, so that a comparison reads them straight from
    // memory; a product stores a quiet NaN's, "no hint", which every
    // comparison passes to the keys. The constructors and Raw set the hint:
    // writing value or unit directly would leave it stale.
    static constexpr std::uint32_t kNoHint = 0x7fc00000u;  // a quiet NaN's bits
    std::uint32_t hint_ = 0;  // stored hint; the default is the zero amount's (+0)

    static constexpr std::uint32_t HintBits(double key) {
        return std::bit_cast<std::uint32_t>(static_cast<float>(key));
    }
    constexpr float Hint() const { return std::bit_cast<float>(hint_); }
    // How a's hint stands to b's; neither above nor below when the hints
    // cannot tell.
    struct HintOrder {
        bool above;
        bool below;
        constexpr HintOrder(Money a, Money b) : above(a.Hint() > b.Hint()), below(a.Hint() < b.Hint()) {}
        constexpr bool decides() const { return above | below; }
    };
    // The key of an amount that SetMoney has been through (it leaves no work
    // for a second pass). The unit span takes the mantissa's sign without a
    // branch (signs come mixed at random). Only a -0 mantissa, which sits at
    // unit 0 with a zero span, can tell copysign from a test for < 0: its key
    // is -0 instead of +0, which every comparison counts as equal.
    constexpr double NormalKey() const {
        const double span = static_cast<double>(static_cast<std::uint64_t>(unit) * UnitRate);
        return value + __builtin_copysign(span, value);  // the builtin is constexpr
    }
    constexpr void Settle() {
        SetMoney();
        hint_ = HintBits(NormalKey());
    }
};

// The hint lives in the padding: an amount stays two words.
static_assert(sizeof(Money) == 16);

// Formats a number with a custom pattern of '0' (mandatory digit), '#'
// (optional digit) and '.' (decimal point), invariant conventions: a point,
// no grouping, a leading '-' for negatives that do not round to zero.
// Midpoints round away from zero on the number's 15 significant digits.
// Other characters in the pattern are ignored; an empty pattern acts as "0".
std::string FormatNumber(double number, std::string_view format);

// How an amount reads and writes in automation and scene data (defined in
// money_json.cpp). Declared here so that no file can register a Money field
// without it.
template <class T>
struct ValueTraits;
template <>
struct ValueTraits<Money> {
  static nlohmann::json ToJson(const Money& m);
  static bool FromJson(const nlohmann::json& j, Money& m, std::string& err);
};

} // namespace df
