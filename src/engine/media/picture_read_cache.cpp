// picture_read_cache.cpp — the folder entry's payload: writing it, and reading
// it back with every length checked.
//
// Payload: "DFPR" u32 version, u32 count, then per file
//   u32 length, path; 16 bytes hash; u32 length, picture
// and a picture is its fields in declaration order (floats as their bytes,
// so every value comes back bit for bit).
#include "engine/media/picture_read_cache.h"

#include <sodium.h>

#include <cstring>
#include <optional>
#include <type_traits>

namespace df {
namespace {

// Stores a folder's pictures as one flat byte payload and gives them back one at a time. The
// constructor walks the payload once and indexes where each picture's bytes lie, without decoding
// them. Find decodes a picture only when path and hash both match, and Keep writes a whole new
// payload when the index no longer matches the given files.
constexpr char kMagic[4] = {'D', 'F', 'P', 'R'};
// Raise this whenever WritePicture and ReadPicture change: a payload with another number leaves
// the index empty, so Find misses instead of decoding the wrong layout.
constexpr uint32_t kFormat = 1;

class Out {
 public:
  template <class T>
  void Value(const T& v) {
    // Values go out as raw memory, so a type owning heap data would store a pointer rather than
    // its contents.
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    bytes.insert(bytes.end(), p, p + sizeof v);
  }
  void Text(std::string_view s) {
    Value(static_cast<uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  void Color(const std::optional<PictureColor>& c) {
    Value(static_cast<uint8_t>(c.has_value()));
    if (c) Value(*c);
  }
  std::vector<uint8_t> bytes;
};

// Reads what Out wrote; any read past the end makes it bad for good.
class In {
 public:
  In(const uint8_t* p, size_t n) : p_(p), end_(p + n) {}
  template <class T>
  T Value() {
    static_assert(std::is_trivially_copyable_v<T>);
    T v{};
    // A short read returns zeros and does not advance, so a smaller read after it can still return
    // real bytes. Callers must check bad() before relying on values.
    if (Left() < sizeof v) return bad_ = true, v;
    std::memcpy(&v, p_, sizeof v);
    p_ += sizeof v;
    return v;
  }
  bool Flag() {
    const uint8_t b = Value<uint8_t>();
    if (b > 1) bad_ = true;
    return b == 1;
  }
  // The view points into the payload, so copy it if it must outlive those bytes.
  std::string_view Text() {
    const uint32_t n = Value<uint32_t>();
    if (bad_ || Left() < n) return bad_ = true, std::string_view{};
    std::string_view s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return s;
  }
  std::optional<PictureColor> Color() {
    if (!Flag()) return std::nullopt;
    return Value<PictureColor>();
  }
  // A count of items of at least `each` bytes that can still be there.
  size_t Count(size_t each) {
    const uint32_t n = Value<uint32_t>();
    // Dividing avoids the overflow that n * each could have, and bounds every resize by the bytes
    // present: with 20 left and items of 8, a count of 3 is refused because 20 / 8 is 2.
    if (bad_ || n > Left() / each) return bad_ = true, 0;
    return n;
  }
  void Skip(size_t n) {
    if (Left() < n) bad_ = true;
    else p_ += n;
  }
  size_t Left() const { return static_cast<size_t>(end_ - p_); }
  const uint8_t* at() const { return p_; }
  bool bad() const { return bad_; }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
  bool bad_ = false;
};

void WritePicture(Out& o, const Picture& pic) {
  o.Text(pic.name);
  o.Value(pic.w);
  o.Value(pic.h);
  o.Value(pic.ppu);
  o.Value(pic.pivot);
  o.Value(static_cast<uint8_t>(pic.outlineOnly));
  o.Value(static_cast<uint32_t>(pic.shapes.size()));
  for (const PictureShape& s : pic.shapes) {
    // Every field is written whatever the kind, so ReadPicture needs no layout per kind.
    o.Value(static_cast<uint8_t>(s.kind));
    o.Value(static_cast<uint32_t>(s.points.size()));
    for (const Vec2& p : s.points) o.Value(p);
    o.Value(s.centre);
    o.Value(s.radii);
    o.Value(s.corner);
    o.Value(s.size);
    o.Value(s.cornerRadius);
    o.Value(s.width);
    o.Value(static_cast<uint8_t>(s.roundCaps));
    o.Color(s.fill);
    o.Value(static_cast<uint8_t>(s.grad.has_value()));
    if (s.grad) {
      o.Value(s.grad->from);
      o.Value(s.grad->to);
      o.Value(s.grad->p0);
      o.Value(s.grad->p1);
    }
    o.Color(s.stroke);
    o.Value(s.strokeWidth);
    o.Value(static_cast<uint8_t>(s.mirror));
    o.Value(s.rot);
    o.Value(s.shift);
  }
}

// On false, pic may be half filled, which is why Find decodes into a local.
bool ReadPicture(In& in, Picture& pic) {
  pic.name = std::string(in.Text());
  pic.w = in.Value<float>();
  pic.h = in.Value<float>();
  pic.ppu = in.Value<float>();
  pic.pivot = in.Value<Vec2>();
  pic.outlineOnly = in.Flag();
  pic.shapes.resize(in.Count(1));
  for (PictureShape& s : pic.shapes) {
    const uint8_t kind = in.Value<uint8_t>();
    // Checked before the cast; a kind added after Line would be refused until this bound moves.
    if (kind > static_cast<uint8_t>(ShapeKind::Line)) return false;
    s.kind = static_cast<ShapeKind>(kind);
    s.points.resize(in.Count(sizeof(Vec2)));
    for (Vec2& p : s.points) p = in.Value<Vec2>();
    s.centre = in.Value<Vec2>();
    s.radii = in.Value<Vec2>();
    s.corner = in.Value<Vec2>();
    s.size = in.Value<Vec2>();
    s.cornerRadius = in.Value<float>();
    s.width = in.Value<float>();
    s.roundCaps = in.Flag();
    s.fill = in.Color();
    if (in.Flag()) {
      PictureGradient g;
      g.from = in.Value<PictureColor>();
      g.to = in.Value<PictureColor>();
      g.p0 = in.Value<Vec2>();
      g.p1 = in.Value<Vec2>();
      s.grad = g;
    }
    s.stroke = in.Color();
    s.strokeWidth = in.Value<float>();
    s.mirror = in.Flag();
    s.rot = in.Value<float>();
    s.shift = in.Value<Vec2>();
    // Stops at the first damaged shape rather than running through the rest of a large count.
    if (in.bad()) return false;
  }
  return !in.bad() && in.Left() == 0;
}

}  // namespace

PictureReadCache::Hash PictureReadCache::HashOf(std::string_view bytes) {
  Hash h{};
  crypto_generichash(h.data(), h.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr, 0);
  return h;
}

PictureReadCache::PictureReadCache(const MediaCache& cache, const std::string& dir, bool shapes) : cache_(cache) {
  if (!cache_.enabled()) return;
  key_ = MediaCache::KeyMaker("pictures").Text(dir).Value(static_cast<uint8_t>(shapes)).Finish();
  std::optional<std::vector<uint8_t>> read = cache_.Read("pictures", key_);
  if (!read) return;
  payload_ = std::move(*read);
  In in(payload_.data(), payload_.size());
  const auto magic = in.Value<std::array<char, 4>>();
  const bool ours = std::memcmp(magic.data(), kMagic, sizeof kMagic) == 0 && in.Value<uint32_t>() == kFormat;
  // The smallest record is an empty path and an empty picture: 4 + 16 + 4 = 24 bytes, so 100
  // remaining bytes allow at most 4 records.
  const size_t count = ours ? in.Count(4 + sizeof(Hash) + 4) : 0;
  for (size_t i = 0; i < count && !in.bad(); ++i) {
    std::string rel(in.Text());
    Record r;
    r.hash = in.Value<Hash>();
    // With items of one byte, Count serves as a length check against what is left.
    r.size = in.Count(1);
    r.at = static_cast<size_t>(in.at() - payload_.data());
    in.Skip(r.size);
    if (in.bad()) break;
    index_.insert_or_assign(std::move(rel), r);
  }
  // Anything short of the whole payload read as written is no entry at all.
  if (!ours || in.bad() || in.Left() != 0) {
    // One bad record discards the good ones too.
    index_.clear();
    payload_.clear();
  }
}

bool PictureReadCache::Find(const std::string& path, const Hash& hash, Picture& out) const {
  const auto it = index_.find(path);
  if (it == index_.end() || it->second.hash != hash) return false;
  In in(payload_.data() + it->second.at, it->second.size);
  Picture pic;
  if (!ReadPicture(in, pic)) return false;
  out = std::move(pic);
  return true;
}

// The three vectors run in parallel, one element per file. Only paths and hashes are compared, not
// the pictures, and true also means nothing needed writing.
bool PictureReadCache::Keep(const std::vector<std::string>& paths, const std::vector<Hash>& hashes,
                            const std::vector<Picture>& pictures, std::string* why) const {
  if (!cache_.enabled()) return false;
  // The size test catches removed files: three indexed against two given forces a rewrite even if
  // both still match.
  bool same = index_.size() == paths.size();
  for (size_t i = 0; same && i < paths.size(); ++i) {
    const auto it = index_.find(paths[i]);
    same = it != index_.end() && it->second.hash == hashes[i];
  }
  if (same) return true;
  Out o;
  // Taken by reference as an array, so the four characters go out with no length before them.
  o.Value(kMagic);
  o.Value(kFormat);
  o.Value(static_cast<uint32_t>(paths.size()));
  // A separate buffer, because each picture's length must be known before its bytes; clearing it
  // each turn reuses the storage.
  Out pic;
  for (size_t i = 0; i < paths.size(); ++i) {
    o.Text(paths[i]);
    o.Value(hashes[i]);
    pic.bytes.clear();
    WritePicture(pic, pictures[i]);
    o.Value(static_cast<uint32_t>(pic.bytes.size()));
    o.bytes.insert(o.bytes.end(), pic.bytes.begin(), pic.bytes.end());
  }
  return cache_.Write("pictures", key_, o.bytes.data(), o.bytes.size(), why);
}

}  // namespace df
