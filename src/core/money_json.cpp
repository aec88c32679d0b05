// money_json.cpp — JSON forms of Money.
#include "core/money_json.h"

#include <charconv>

namespace df {

// Converts amounts to and from JSON. Writing gives the stored mantissa and unit as they are and
// takes the text from a copy, which ToString normalises in place, so an amount held as (1500, 0)
// keeps those numbers beside a text for 1.5 A. FromJson reads, handing strings to
// ParseMoneyArgument.
Json ValueTraits<Money>::ToJson(const Money& m) {
  Money copy = m;
  return Json{{"value", m.value}, {"unit", m.unit}, {"text", copy.ToString()}};
}

bool ParseMoneyArgument(std::string_view text, Money& out) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    out = Money::Parse(text.substr(1, text.size() - 2));
    return true;
  }
  // Both sides of the @ must parse to their last character: "1.5@x" returns false and leaves out
  // untouched instead of going on to the parser. "1500@0" ends as 1.5 at unit 1.
  const size_t at = text.find('@');
  if (at != std::string_view::npos) {
    double v = 0;
    uint32_t u = 0;
    const auto a = text.substr(0, at), b = text.substr(at + 1);
    auto r1 = std::from_chars(a.data(), a.data() + a.size(), v);
    auto r2 = std::from_chars(b.data(), b.data() + b.size(), u);
    if (r1.ec != std::errc() || r1.ptr != a.data() + a.size() || r2.ec != std::errc() || r2.ptr != b.data() + b.size())
      return false;
    out = Money(v, u);
    return true;
  }
  double v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec == std::errc() && r.ptr == text.data() + text.size()) {
    out = Money(v);
    return true;
  }
  out = Money::Parse(text);
  return true;
}

bool ValueTraits<Money>::FromJson(const Json& j, Money& m, std::string& err) {
  if (j.is_number()) {
    m = Money(j.get<double>());
    return true;
  }
  if (j.is_string()) return ParseMoneyArgument(j.get<std::string>(), m);
  if (j.is_object() && j.contains("value") && j["value"].is_number()) {
    uint32_t unit = 0;
    if (j.contains("unit")) {
      // A negative, fractional or oversized unit would otherwise turn into some other amount.
      const Json& u = j["unit"];
      // A value above the int64 range turns negative in this conversion, so the lower bound
      // refuses it.
      if (!u.is_number_integer() || u.get<int64_t>() < 0 || u.get<int64_t>() > UINT32_MAX)
        return err = "unit must be a whole number from 0 to 4294967295", false;
      unit = u.get<uint32_t>();
    }
    m = Money(j["value"].get<double>(), unit);
    return true;
  }
  err = "expected an amount (number, \"V@U\" or text)";
  return false;
}

}  // namespace df
