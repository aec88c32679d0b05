// media_cache.cpp — the entry files: header, checks, mapping, writing; the
// build id read from the program's own ELF notes.
#include "engine/media/media_cache.h"

#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/store/whole_file.h"

namespace df {
namespace {

constexpr char kMagic[8] = {'D', 'F', 'M', 'E', 'D', 'I', 'A', '1'};

struct Header {
  char magic[8];
  uint32_t version;
  uint32_t reserved;
  uint8_t key[32];
  uint64_t size;      // payload bytes
  uint64_t checksum;  // of the payload (Checksum below)
};
static_assert(sizeof(Header) == 64);
constexpr uint32_t kVersion = 1;
constexpr size_t kHashChunk = size_t(1) << 18;  // bytes read at a time to check an entry (a multiple of 32)

void InitSodium() {
  // Idempotent and thread-safe; it only picks the fastest implementations.
  static const int once = sodium_init();
  (void)once;
}

// The payload's checksum: it finds damage (a cut or scribbled file), not
// forgery (anyone who can write the folder can write a matching sum), so a
// fast one serves: four 64-bit multiply-rotate lanes over 32-byte blocks,
// then the tail and the length.
class Checksum {
 public:
  // `n` a multiple of 32 except for the last call.
  void Add(const uint8_t* p, size_t n) {
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
      uint64_t w[4];
      std::memcpy(w, p + i, sizeof w);
      for (int k = 0; k < 4; ++k) lane_[k] = Mix(lane_[k], w[k]);
    }
    for (; i < n; ++i) tail_ = Mix(tail_, p[i]);
    length_ += n;
  }
  uint64_t Finish() const {
    uint64_t h = Mix(Mix(Mix(Mix(Mix(length_, lane_[0]), lane_[1]), lane_[2]), lane_[3]), tail_);
    h ^= h >> 29;
    return h * kMul;
  }

 private:
  static constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
  static uint64_t Mix(uint64_t h, uint64_t w) {
    h ^= w * 0xC2B2AE3D27D4EB4Full;
    h = (h << 31) | (h >> 33);
    return h * kMul;
  }
  uint64_t lane_[4] = {1, 2, 3, 4};
  uint64_t tail_ = 5;
  uint64_t length_ = 0;
};

uint64_t ChecksumOf(const uint8_t* p, size_t n) {
  Checksum c;
  c.Add(p, n);
  return c.Finish();
}

// Checks a payload by reading the file, not the mapping: a long clip's pages
// then stay out of the process until it plays them.
bool ChecksumRead(int fd, size_t offset, size_t size, uint64_t want) {
  std::vector<uint8_t> buf(kHashChunk);
  Checksum c;
  size_t done = 0;
  while (done < size) {
    const size_t n = std::min(buf.size(), size - done);
    const ssize_t got = ::pread(fd, buf.data(), n, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got != static_cast<ssize_t>(n)) return false;
    c.Add(buf.data(), n);
    done += n;
  }
  return c.Finish() == want;
}

std::string Hex(const uint8_t* b, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  s.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    s += digits[b[i] >> 4];
    s += digits[b[i] & 15];
  }
  return s;
}

std::string ReadBuildId() {
  std::string id;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) -> int {
        // The first object is the program itself.
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_NOTE) continue;
          const auto* p = reinterpret_cast<const uint8_t*>(info->dlpi_addr + ph.p_vaddr);
          const uint8_t* end = p + ph.p_memsz;
          while (p + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) n;
            std::memcpy(&n, p, sizeof n);
            const uint8_t* name = p + sizeof n;
            const uint8_t* desc = name + ((n.n_namesz + 3) & ~3u);
            const uint8_t* next = desc + ((n.n_descsz + 3) & ~3u);
            if (next > end) break;
            if (n.n_type == NT_GNU_BUILD_ID && n.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 && n.n_descsz > 0) {
              *static_cast<std::string*>(out) = Hex(desc, n.n_descsz);
              return 1;
            }
            p = next;
          }
        }
        return 1;
      },
      &id);
  return id;
}

}  // namespace

// ---- keys -----------------------------------------------------------------

struct MediaCache::KeyMaker::State {
  crypto_generichash_state st;
};

MediaCache::KeyMaker::KeyMaker(std::string_view kind) : s_(std::make_unique<State>()) {
  InitSodium();
  crypto_generichash_init(&s_->st, nullptr, 0, 32);
  Text("demon-forge media cache");
  Text(kind);
  Text(BuildId());
}
MediaCache::KeyMaker::~KeyMaker() = default;

MediaCache::KeyMaker& MediaCache::KeyMaker::Bytes(const void* data, size_t size) {
  crypto_generichash_update(&s_->st, static_cast<const unsigned char*>(data), size);
  return *this;
}

MediaCache::KeyMaker& MediaCache::KeyMaker::Text(std::string_view s) {
  Value(static_cast<uint64_t>(s.size()));
  return Bytes(s.data(), s.size());
}

MediaCache::Key MediaCache::KeyMaker::Finish() {
  Key k{};
  crypto_generichash_final(&s_->st, k.data(), k.size());
  return k;
}

// ---- mappings -------------------------------------------------------------

MediaCache::Mapping::Mapping(const void* data, size_t mapped, size_t offset, size_t size)
    : base_(data), mapped_(mapped), offset_(offset), size_(size) {}
MediaCache::Mapping::~Mapping() { ::munmap(const_cast<void*>(base_), mapped_); }

// ---- the folder -----------------------------------------------------------

MediaCache::MediaCache(std::string dir) : dir_(std::move(dir)) { InitSodium(); }

std::string MediaCache::DefaultDir() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/demon-forge";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.cache/demon-forge";
  return {};
}

std::string_view MediaCache::BuildId() {
  static const std::string id = ReadBuildId();
  return id;
}

std::string MediaCache::BuildDir() const { return dir_ + "/" + std::string(BuildId().substr(0, 16)); }

std::string MediaCache::PathOf(std::string_view kind, const Key& key) const {
  return BuildDir() + "/" + std::string(kind) + "-" + Hex(key.data(), 16) + ".bin";
}

namespace {

// `path` as a folder of this user, made (0700) when missing; never a link.
bool OwnFolder(const std::string& path, std::string* why) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
      if (why) *why = "cannot make " + path + ": " + std::strerror(errno);
      return false;
    }
    if (::lstat(path.c_str(), &st) != 0) {
      if (why) *why = "cannot make " + path + ": " + std::strerror(errno);
      return false;
    }
  }
  // A link or someone else's folder in its place is not ours to write into.
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    if (why) *why = path + " is not a folder of this user";
    return false;
  }
  return true;
}

// Every build keeps its entries in a folder of its own, and a new build
// makes the old ones useless: all but the few most recently written go.
// Builds side by side (several checkouts) keep theirs while they are in use.
constexpr size_t kBuildsKept = 4;  // this one included

void PruneOtherBuilds(const std::string& dir, const std::string& mine) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> builds;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    const std::string name = p.filename().string();
    if (p.string() == mine || name.size() != 16 || name.find_first_not_of("0123456789abcdef") != std::string::npos)
      continue;
    if (it->is_symlink(ec) || !it->is_directory(ec)) continue;
    builds.emplace_back(it->last_write_time(ec), p);
  }
  if (builds.size() < kBuildsKept) return;
  std::sort(builds.begin(), builds.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = kBuildsKept - 1; i < builds.size(); ++i) fs::remove_all(builds[i].second, ec);
}

}  // namespace

bool MediaCache::Ready(std::string* why) const {
  if (!enabled()) {
    if (why) *why = "no cache folder";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(dir_).parent_path(), ec);
  if (!OwnFolder(dir_, why)) return false;
  const std::string mine = BuildDir();
  const bool fresh = ::access(mine.c_str(), F_OK) != 0;
  if (!OwnFolder(mine, why)) return false;
  if (fresh) PruneOtherBuilds(dir_, mine);
  return true;
}

bool MediaCache::Sound() const {
  struct stat a {}, b {};
  return enabled() && ::lstat(dir_.c_str(), &a) == 0 && S_ISDIR(a.st_mode) && a.st_uid == ::geteuid() &&
         ::lstat(BuildDir().c_str(), &b) == 0 && S_ISDIR(b.st_mode) && b.st_uid == ::geteuid();
}

// ---- reading --------------------------------------------------------------

namespace {

// The entry's file when it is a regular file of ours; -1 otherwise.
int OpenEntry(const std::string& path, const MediaCache::Key& key, Header& h, size_t& fileSize) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            st.st_size >= static_cast<off_t>(sizeof(Header)) &&
            ::pread(fd, &h, sizeof h, 0) == static_cast<ssize_t>(sizeof h);
  ok = ok && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.version == kVersion &&
       std::memcmp(h.key, key.data(), key.size()) == 0 &&
       h.size == static_cast<uint64_t>(st.st_size) - sizeof(Header);
  if (!ok) {
    ::close(fd);
    return -1;
  }
  fileSize = static_cast<size_t>(st.st_size);
  return fd;
}

}  // namespace

std::optional<std::vector<uint8_t>> MediaCache::Read(std::string_view kind, const Key& key) const {
  if (!Sound()) return std::nullopt;
  Header h{};
  size_t fileSize = 0;
  const int fd = OpenEntry(PathOf(kind, key), key, h, fileSize);
  if (fd < 0) return std::nullopt;
  std::vector<uint8_t> data(static_cast<size_t>(h.size));
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::pread(fd, data.data() + done, data.size() - done, static_cast<off_t>(sizeof h + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (done != data.size()) return std::nullopt;
  if (ChecksumOf(data.data(), data.size()) != h.checksum) return std::nullopt;
  return data;
}

std::unique_ptr<MediaCache::Mapping> MediaCache::Map(std::string_view kind, const Key& key, Residence residence) const {
  if (!Sound()) return nullptr;
  Header h{};
  size_t fileSize = 0;
  const int fd = OpenEntry(PathOf(kind, key), key, h, fileSize);
  if (fd < 0) return nullptr;
  const bool now = residence == Residence::Now;
  if (!now && !ChecksumRead(fd, sizeof h, static_cast<size_t>(h.size), h.checksum)) {
    ::close(fd);
    return nullptr;
  }
  void* base = ::mmap(nullptr, fileSize, PROT_READ, MAP_PRIVATE | (now ? MAP_POPULATE : 0), fd, 0);
  ::close(fd);
  if (base == MAP_FAILED) return nullptr;
  auto m = std::make_unique<Mapping>(base, fileSize, sizeof h, static_cast<size_t>(h.size));
  if (now && ChecksumOf(m->data(), m->size()) != h.checksum) return nullptr;
  return m;
}

// ---- writing --------------------------------------------------------------

bool MediaCache::Write(std::string_view kind, const Key& key, const void* data, size_t size, std::string* why) const {
  if (!Ready(why)) return false;
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kVersion;
  std::memcpy(h.key, key.data(), key.size());
  h.size = size;
  h.checksum = ChecksumOf(static_cast<const uint8_t*>(data), size);
  std::string bytes(sizeof h + size, '\0');
  std::memcpy(bytes.data(), &h, sizeof h);
  if (size) std::memcpy(bytes.data() + sizeof h, data, size);
  // A cache is remade when lost: no need to wait for the disk.
  return WriteFileWhole(PathOf(kind, key), bytes, Durability::Cached, why);
}

}  // namespace df
