// json_reader.cpp — the quick JSON reader and its fall-back to the general one.
#include "engine/scene/json_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace df {

namespace {

using Json = nlohmann::json;

constexpr int kMaxDepth = 256;  // deeper text goes to the general reader, which keeps its own stack

// One forward pass with no backtracking: each reader that returns true leaves p_ just past what it
// took, and a false return abandons the whole text with p_ and the output partway. It holds
// pointers into the caller's text, which must outlive it.
class Quick {
 public:
  explicit Quick(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool Document(Json& out) {
    SkipSpace();
    if (!Value(out, 0)) return false;
    SkipSpace();
    // Anything but white space after the value declines the text, so "1 2" fails here with p_ on
    // the 2.
    return p_ == end_;
  }

 private:
  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // Expects leading space already skipped. The depth passed in counts the containers around this
  // value, so the outermost one gets 1, the 256th nested one still passes the limit and the 257th
  // is declined.
  bool Value(Json& out, int depth) {
    if (p_ >= end_) return false;
    switch (*p_) {
      case '{': return Object(out, depth + 1);
      case '[': return Array(out, depth + 1);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't': return Word("true", 4) && (out = true, true);
      case 'f': return Word("false", 5) && (out = false, true);
      case 'n': return Word("null", 4) && (out = nullptr, true);
      // Number also turns away any character that can start no value, such as a stray ']'.
      default: return Number(out);
    }
  }

  // The length test comes first so that the comparison never reads past the end. What follows the
  // word is not looked at: "nullx" matches here, and the x then fails in Separator or Document.
  bool Word(const char* w, size_t n) {
    if (static_cast<size_t>(end_ - p_) < n || std::string_view(p_, n) != std::string_view(w, n)) return false;
    p_ += n;
    return true;
  }

  bool Object(Json& out, int depth) {
    if (depth > kMaxDepth) return false;
    ++p_;  // '{'
    out = Json::object();
    auto& members = out.get_ref<Json::object_t&>();
    SkipSpace();
    // An empty object is accepted only here, before the first member. After a comma the loop
    // insists on a quote, so {"a":1,} is declined.
    if (p_ < end_ && *p_ == '}') return ++p_, true;
    std::string key;
    for (;;) {
      if (p_ >= end_ || *p_ != '"') return false;
      key.clear();
      if (!String(key)) return false;
      SkipSpace();
      if (p_ >= end_ || *p_ != ':') return false;
      ++p_;
      SkipSpace();
      Json value;
      if (!Value(value, depth)) return false;
      members.insert_or_assign(key, std::move(value));  // a repeated key keeps its last value
      bool more = false;
      if (!Separator('}', more)) return false;
      if (!more) return true;
    }
  }

  bool Array(Json& out, int depth) {
    if (depth > kMaxDepth) return false;
    ++p_;  // '['
    out = Json::array();
    auto& items = out.get_ref<Json::array_t&>();
    SkipSpace();
    if (p_ < end_ && *p_ == ']') return ++p_, true;
    for (;;) {
      // The item is built in place. Deeper calls grow only their own lists, so the reference from
      // back() stays valid until this item is finished.
      items.emplace_back();
      if (!Value(items.back(), depth)) return false;
      bool more = false;
      if (!Separator(']', more)) return false;
      if (!more) return true;
    }
  }

  // What follows a member or an item: a ',' (`more` set, the next one's
  // leading space skipped) or the `close` that ends the list.
  bool Separator(char close, bool& more) {
    SkipSpace();
    if (p_ >= end_) return false;
    more = *p_ == ',';
    if (!more && *p_ != close) return false;
    ++p_;
    if (more) SkipSpace();
    return true;
  }

  static bool Cont(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

  // One well-formed UTF-8 sequence at p_ (a lead byte of 0x80 or more), as the general reader accepts them.
  bool Utf8() {
    const auto* u = reinterpret_cast<const unsigned char*>(p_);
    const size_t left = static_cast<size_t>(end_ - p_);
    const unsigned char c = u[0];
    auto in = [](unsigned char b, unsigned char lo, unsigned char hi) { return b >= lo && b <= hi; };
    size_t n = 0;
    if (in(c, 0xC2, 0xDF)) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) n = 3;
    else if (c >= 0xF0 && c <= 0xF4) n = 4;
    else return false;
    // Checked before any continuation byte is read, since the text may end in the middle of a
    // sequence.
    if (left < n) return false;
    if (n == 2) {
      if (!Cont(u[1])) return false;
    } else if (n == 3) {
      // The second byte's range is narrower after two lead bytes: E0 needs at least A0, which
      // rules out overlong forms, and ED at most 9F, which rules out surrogates. E2 82 AC passes
      // with the plain 80 to BF range.
      const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
      if (!in(u[1], lo, hi) || !Cont(u[2])) return false;
    } else {
      // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
      // U+10FFFF.
      const unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
      if (!in(u[1], lo, hi) || !Cont(u[2]) || !Cont(u[3])) return false;
    }
    p_ += n;
    return true;
  }

  // Appends to `out` without clearing it, so the caller hands in an empty string. Plain ASCII is
  // copied in whole runs; the loop stops only at a quote, a backslash, a control character or a
  // byte of 0x80 or more.
  bool String(std::string& out) {
    ++p_;  // '"'
    for (;;) {
      const char* run = p_;
      while (p_ < end_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++p_;
      }
      out.append(run, static_cast<size_t>(p_ - run));
      if (p_ >= end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') return ++p_, true;
      if (c < 0x20) return false;
      if (c >= 0x80) {
        const char* at = p_;
        if (!Utf8()) return false;
        out.append(at, static_cast<size_t>(p_ - at));
        continue;
      }
      // A backslash: the simple escapes here, \u to the general reader.
      if (end_ - p_ < 2) return false;
      char e = 0;
      switch (p_[1]) {
        case '"': e = '"'; break;
        case '\\': e = '\\'; break;
        case '/': e = '/'; break;
        case 'b': e = '\b'; break;
        case 'f': e = '\f'; break;
        case 'n': e = '\n'; break;
        case 'r': e = '\r'; break;
        case 't': e = '\t'; break;
        default: return false;
      }
      out.push_back(e);
      p_ += 2;
    }
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  // Walks the JSON grammar first, because from_chars alone would accept forms JSON forbids, such
  // as "1." or "01". For "01" only the 0 is taken, and the 1 left over fails in the caller.
  bool Number(Json& out) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ >= end_) return false;
    if (*p_ == '0') {
      ++p_;
    } else if (*p_ >= '1' && *p_ <= '9') {
      while (p_ < end_ && Digit(*p_)) ++p_;
    } else {
      return false;
    }
    bool whole = true;
    if (p_ < end_ && *p_ == '.') {
      ++p_;
      if (p_ >= end_ || !Digit(*p_)) return false;
      while (p_ < end_ && Digit(*p_)) ++p_;
      // A fraction or exponent makes the number a float even when its value is whole: 1.0 and 1e3
      // are not stored as integers.
      whole = false;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ >= end_ || !Digit(*p_)) return false;
      while (p_ < end_ && Digit(*p_)) ++p_;
      whole = false;
    }
    if (whole) {
      // Whole numbers are unsigned unless negative, and a float once too big for 64 bits.
      if (negative) {
        int64_t v = 0;
        const auto r = std::from_chars(start, p_, v);
        if (r.ec == std::errc() && r.ptr == p_) return out = v, true;
      } else {
        // 18446744073709551615 still fits; one more overflows, from_chars reports an error, and
        // the same digits are read again as a double below.
        uint64_t v = 0;
        const auto r = std::from_chars(start, p_, v);
        if (r.ec == std::errc() && r.ptr == p_) return out = v, true;
      }
    }
    double d = 0;
    const auto r = std::from_chars(start, p_, d);
    // Out of range either way (overflow or underflow): the general reader decides.
    if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(d)) return false;
    out = d;
    return true;
  }

  const char* p_;
  const char* end_;
};

}  // namespace

bool ReadJsonQuick(std::string_view text, nlohmann::json& out) {
  // A byte order mark is the general reader's to skip.
  if (!text.empty() && static_cast<unsigned char>(text[0]) == 0xEF) return false;
  return Quick(text).Document(out);
}

nlohmann::json ParseJson(std::string_view text) {
  nlohmann::json j;
  if (ReadJsonQuick(text, j)) return j;
  // Starts again from the first byte; whatever the quick reader left in j is dropped.
  return nlohmann::json::parse(text);
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  out.clear();
  // The size is only a hint to save regrowth. The loop below reads until end of file, so a file
  // that reports size 0 or grows meanwhile is still read in full.
  if (ok && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal interrupted the read before any bytes arrived, so it is tried again rather than
    // counted as a failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  // After a failed read `out` may hold the bytes that came before the error, so callers must check
  // the result.
  return ok;
}

}  // namespace df
