// save_text.cpp — writing and reading the save string's value texts.
#include "persistence/save_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace df {
namespace {

std::string_view Trim(std::string_view t) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  return t;
}

// The sign is taken apart because from_chars knows no leading '+'.
std::string_view TakeSign(std::string_view t, bool& negative) {
  negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  return t;
}

}  // namespace

void AppendIntText(std::string& out, int value) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

void AppendFloatText(std::string& out, float value) {
  // The readers refuse "NaN" and "Infinity", and a refused slot stops the load
  // of every slot after it; such a value is written as the 0 any load makes of it.
  if (value == 0 || !std::isfinite(value)) {  // negative zero too, as the platform showed it
    out += '0';
    return;
  }
  // Seven significant digits, rounded once from the exact value.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));
  const char* p = buf;
  if (*p == '-') {
    out += '-';
    ++p;
  }
  char digits[7];
  int n = 0;
  digits[n++] = p[0];
  for (int i = 0; i < 6; ++i) digits[n++] = p[2 + i];
  const int exponent = std::atoi(p + 9);  // after "d.dddddde"
  while (n > 1 && digits[n - 1] == '0') --n;

  if (exponent >= 7 || exponent < -4) {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out.append(digits + 1, digits + n);
    }
    out += exponent < 0 ? "E-" : "E+";
    const int a = std::abs(exponent);
    if (a < 10) out += '0';
    AppendIntText(out, a);
  } else if (exponent >= 0) {
    const int whole = exponent + 1;
    if (n <= whole) {
      out.append(digits, digits + n);
      out.append(static_cast<size_t>(whole - n), '0');
    } else {
      out.append(digits, digits + whole);
      out += '.';
      out.append(digits + whole, digits + n);
    }
  } else {
    out += "0.";
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out.append(digits, digits + n);
  }
}

std::string FloatText(float value) {
  std::string s;
  AppendFloatText(s, value);
  return s;
}

bool ParseIntText(std::string_view text, int& out) {
  bool negative = false;
  std::string_view t = TakeSign(Trim(text), negative);
  if (t.empty() || t.front() < '0' || t.front() > '9') return false;
  long long v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  if (negative) v = -v;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

bool ParseFloatText(std::string_view text, float& out) {
  bool negative = false;
  std::string_view t = TakeSign(Trim(text), negative);
  // Digits or a point must lead: "inf", "nan" and a second sign are not numbers here.
  if (t.empty() || !((t.front() >= '0' && t.front() <= '9') || t.front() == '.')) return false;
  double v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  const float f = static_cast<float>(negative ? -v : v);
  if (!std::isfinite(f)) return false;  // beyond the single-precision range
  out = f;
  return true;
}

bool ParseBoolText(std::string_view text, bool& out) {
  std::string_view t = Trim(text);
  auto is = [&](std::string_view word) {
    if (t.size() != word.size()) return false;
    for (size_t i = 0; i < t.size(); ++i) {
      char c = t[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[i]) return false;
    }
    return true;
  };
  if (is("true")) {
    out = true;
    return true;
  }
  if (is("false")) {
    out = false;
    return true;
  }
  return false;
}

}  // namespace df
