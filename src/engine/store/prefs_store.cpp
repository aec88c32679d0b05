// prefs_store.cpp — the preference store: data directory, install key, the
// seal of one value, opening and classifying the file, typed access,
// transactions.
//
// A row is (id, blob). id = keyed BLAKE2b(nameKey, key), 16 bytes, so the key
// name is not readable in the file. blob = nonce(24, random) | XChaCha20-
// Poly1305 ciphertext and tag of type(1) | nameLength(2, LE) | name | payload,
// with the id as associated data. nameKey and valueKey are derived from the
// install key. The meta table holds a format number and a check value derived
// from the install key, which tells a file of another install apart from a
// file with a few damaged rows. Format 1 (prefs_format1.h) is read and
// rewritten as format 2 on open.
#include "engine/store/prefs_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <type_traits>
#include <vector>

#include <sodium.h>

#include "engine/parallel.h"
#include "engine/store/prefs_format1.h"

namespace df {
namespace {

constexpr size_t kInstallKeySize = 32;  // bytes
constexpr size_t kIdSize = 16;          // bytes of a row id
constexpr size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;  // 24 bytes, random per value
constexpr size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;       // 16 bytes
constexpr size_t kCheckSize = 16;       // bytes of meta 'check'
constexpr size_t kNoncesDrawn = 128;    // nonces drawn in one go (3 KiB)
// Rows of a whole save written by one statement: a statement's start and end
// cost SQLite about what one row's writing does.
constexpr size_t kUpsertBlock = 32;
constexpr int kAutoCheckpoint = 1000;   // log pages before a commit folds it in (SQLite's default)
constexpr size_t kLogBytesAhead = 32 + 24 * (24 + 4096);  // the log's header and 24 frames of 4 KiB pages
constexpr const char* kFormat = "2";    // meta 'format' of this layout
constexpr const char* kFormat1 = "1";   // the first layout, migrated on open

enum TypeCode : uint8_t { kString = 1, kInt = 2, kFloat = 3, kBool = 4 };

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// lstat: a link (even a dangling one) is something there, never its target.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// A name in the data directory that is there but is no plain file: a link
// (whose target we must never write) or a directory or device.
bool IsOddFile(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// SQLite's file: form, so that query parameters can be added to any path.
std::string FileUri(const std::string& path, const char* query) {
  static const char* digits = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri.push_back(char(c));
    } else {
      uri.push_back('%');
      uri.push_back(digits[c >> 4]);
      uri.push_back(digits[c & 15]);
    }
  }
  return uri + "?" + query;
}

// mkdir -p; new directories get 0700, as the user's data should.
bool MakeDirs(const std::string& dir, std::string* error) {
  if (dir.empty()) {
    if (error) *error = "empty data directory";
    return false;
  }
  for (size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos != dir.size() && dir[pos] != '/') continue;
    std::string part = dir.substr(0, pos);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      if (error) *error = Errno(("cannot create " + part).c_str());
      return false;
    }
  }
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (error) *error = dir + " is not a directory";
    return false;
  }
  return true;
}

bool RandomBytes(uint8_t* out, size_t size) {
  size_t got = 0;
  while (got < size) {
    ssize_t n = ::getrandom(out + got, size - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    got += size_t(n);
  }
  if (got == size) return true;
  int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  got = 0;
  while (got < size) {
    ssize_t n = ::read(fd, out + got, size - got);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    got += size_t(n);
  }
  ::close(fd);
  return got == size;
}

// fsync of a file or folder by its name; false (and why) when it failed.
bool SyncPath(const std::string& path, int flags, bool dataOnly, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | flags);
  const bool ok = fd >= 0 && (dataOnly ? ::fdatasync(fd) : ::fsync(fd)) == 0;
  if (!ok) *error = Errno(("cannot sync " + path).c_str());
  if (fd >= 0) ::close(fd);
  return ok;
}

// path.damaged-YYYYMMDD-HHMMSS in local time, with -2, -3… if taken.
std::string AsideName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = path + ".damaged-" + stamp;
  std::string name = base;
  for (int n = 2; Exists(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

// Moves a file and its SQLite side files aside. A left-behind -wal would be
// replayed into the fresh store, so it must travel with its database.
std::string MoveAside(const std::string& path, std::string* error) {
  std::string aside = AsideName(path);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    *error = Errno(("cannot rename " + path).c_str());
    return {};
  }
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    std::string from = path + side;
    if (Exists(from)) ::rename(from.c_str(), (aside + side).c_str());
  }
  return aside;
}

enum class KeyRead { Ok, Missing, Unreadable, Error };

KeyRead ReadKey(const std::string& path, std::array<uint8_t, kInstallKeySize>* key,
                std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return KeyRead::Missing;
    *error = Errno(("cannot read " + path).c_str());
    return KeyRead::Error;
  }
  uint8_t buf[kInstallKeySize + 3];
  size_t got = 0;
  while (got < sizeof buf) {
    ssize_t n = ::read(fd, buf + got, sizeof buf - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  struct stat st;
  if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
  ::close(fd);
  // An editor or a copy through a terminal may have added a line end.
  auto tail = [&](const char* t) {
    return got == kInstallKeySize + std::strlen(t) && std::memcmp(buf + kInstallKeySize, t, std::strlen(t)) == 0;
  };
  if (got != kInstallKeySize && !tail("\n") && !tail("\r\n")) return KeyRead::Unreadable;
  std::memcpy(key->data(), buf, kInstallKeySize);
  return KeyRead::Ok;
}

// Reads prefs.key, or makes it. The new key is written to a private temporary
// file and linked into place, so a killed process never leaves a half-written
// key and two processes starting together agree on one key. A new key
// (*created) is not synced here: nothing sealed with it is on the disk until
// the store's first commit, which syncs it first.
bool LoadOrCreateKey(const std::string& dir, std::array<uint8_t, kInstallKeySize>* key,
                     std::string* note, std::string* error, bool* created) {
  *created = false;
  std::string path = dir + "/prefs.key";
  switch (ReadKey(path, key, error)) {
    case KeyRead::Ok:
      return true;
    case KeyRead::Error:
      return false;
    case KeyRead::Unreadable: {
      std::string aside = MoveAside(path, error);
      if (aside.empty()) return false;
      *note = "the install key was unreadable and was kept aside as " + aside;
      break;
    }
    case KeyRead::Missing:
      break;
  }
  if (!RandomBytes(key->data(), key->size())) {
    *error = "no random source for the install key";
    return false;
  }
  std::string tmp = path + ".tmp-" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    *error = Errno(("cannot create " + tmp).c_str());
    return false;
  }
  bool written = ::write(fd, key->data(), key->size()) == ssize_t(key->size());
  ::close(fd);
  if (!written) {
    *error = Errno(("cannot write " + tmp).c_str());
    ::unlink(tmp.c_str());
    return false;
  }
  int linked = ::link(tmp.c_str(), path.c_str());
  int linkErrno = errno;
  ::unlink(tmp.c_str());
  if (linked != 0) {
    if (linkErrno == EEXIST) return ReadKey(path, key, error) == KeyRead::Ok;
    errno = linkErrno;
    *error = Errno(("cannot create " + path).c_str());
    return false;
  }
  *created = true;
  return true;
}

void PutU16(std::string& s, size_t v) {
  s.push_back(char(v & 0xff));
  s.push_back(char((v >> 8) & 0xff));
}

void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}

uint32_t GetU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

const unsigned char* U(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Finalizes on scope exit; statements left open would keep the file busy.
class Stmt {
 public:
  Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
  ~Stmt() { sqlite3_finalize(s_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  int prepared() const { return rc_; }
  int Step() { return rc_ = sqlite3_step(s_); }
  sqlite3_stmt* get() const { return s_; }

 private:
  sqlite3_stmt* s_ = nullptr;
  int rc_ = SQLITE_OK;
};

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
         primary == SQLITE_ERROR || rc == SQLITE_IOERR_SHORT_READ;
}

// Floats by their bits: -0 is written over 0, and a NaN equals itself.
template <typename V>
bool SameValue(const V& a, const V& b) {
  if (a.index() != b.index()) return false;
  if (const float* x = std::get_if<float>(&a)) {
    const float y = std::get<float>(b);
    return std::memcmp(x, &y, sizeof y) == 0;
  }
  return a == b;
}

// The system's file layer with one change: a log that is already there is
// opened without SQLite's create flag. With the flag SQLite syncs the folder
// at the log's first sync, on the thread that commits, and at the quit that is
// one more sync in a row; the store makes the log itself (MakeLog) and syncs
// the folder with whatever else it owes (SyncOwed), mostly off that thread.
// Null if it could not be registered: SQLite's own layer then syncs as ever.
const char* LogMadeByTheStore() {
  static const char* name = [] {
    static sqlite3_vfs vfs = *sqlite3_vfs_find(nullptr);
    static decltype(vfs.xOpen) systemOpen = vfs.xOpen;
    vfs.zName = "df-prefs";
    vfs.xOpen = [](sqlite3_vfs* self, sqlite3_filename file, sqlite3_file* out, int flags, int* outFlags) {
      if ((flags & SQLITE_OPEN_WAL) && file && ::access(file, F_OK) == 0) flags &= ~SQLITE_OPEN_CREATE;
      return systemOpen(self, file, out, flags, outFlags);
    };
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? vfs.zName : nullptr;
  }();
  return name;
}

std::string Blob(sqlite3_stmt* s, int col) {
  const void* p = sqlite3_column_blob(s, col);
  int n = sqlite3_column_bytes(s, col);
  return p ? std::string(static_cast<const char*>(p), size_t(n)) : std::string();
}

}  // namespace

// Subkeys of the install key, one per use, so that no key serves two purposes.
struct PrefsStore::Keys {
  std::array<uint8_t, crypto_generichash_KEYBYTES> name{};                   // BLAKE2b key of row ids
  std::array<uint8_t, crypto_aead_xchacha20poly1305_ietf_KEYBYTES> value{};  // AEAD key of values
  std::string check;  // what meta 'check' must hold for this install
  StoreFormat1 format1;  // to read and migrate a store of the first layout

  explicit Keys(const std::array<uint8_t, kInstallKeySize>& install) : format1(install) {
    static_assert(kInstallKeySize == crypto_kdf_KEYBYTES);
    crypto_kdf_derive_from_key(name.data(), name.size(), 1, "dfprefs2", install.data());
    crypto_kdf_derive_from_key(value.data(), value.size(), 2, "dfprefs2", install.data());
    std::array<uint8_t, crypto_generichash_KEYBYTES> checkKey{};
    crypto_kdf_derive_from_key(checkKey.data(), checkKey.size(), 3, "dfprefs2", install.data());
    unsigned char c[kCheckSize];
    const std::string_view label = "demon-forge prefs check 2";
    crypto_generichash(c, sizeof c, U(label), label.size(), checkKey.data(), checkKey.size());
    check.assign(reinterpret_cast<const char*>(c), sizeof c);
    sodium_memzero(checkKey.data(), checkKey.size());
  }
  ~Keys() {
    sodium_memzero(name.data(), name.size());
    sodium_memzero(value.data(), value.size());
  }
};

PrefsStore::PrefsStore() = default;
PrefsStore::~PrefsStore() { Close(); }

std::string PrefsStore::DefaultDataDir(const std::string& overrideDir, std::string* error, std::string* attempted) {
  std::string dir = overrideDir;
  if (dir.empty()) {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
      dir = std::string(xdg) + "/demon-forge";
    } else {
      std::string home;
      if (const char* h = std::getenv("HOME"); h && h[0]) {
        home = h;
      } else {
        struct passwd pw, *found = nullptr;
        char buf[4096];
        if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir)
          home = found->pw_dir;
      }
      if (home.empty()) {
        if (error) *error = "no home directory for the data directory";
        return {};
      }
      dir = home + "/.local/share/demon-forge";
    }
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (attempted) *attempted = dir;
  std::string why;
  if (!MakeDirs(dir, &why)) {
    if (error) *error = why;
    return {};
  }
  return dir;
}

PrefsOpenResult PrefsStore::Open(const std::string& dataDir) {
  Close();
  values_.clear();
  damagedIds_.clear();
  damaged_ = false;
  readOnly_ = false;
  lastError_.clear();

  PrefsOpenResult result;
  dir_ = dataDir;
  while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
  path_ = dir_ + "/prefs.db";
  std::string why, keyNote;
  auto cannotUse = [&] {
    if (why.empty()) why = "no random source";
    result.message = "prefs: cannot use " + dir_ + " (" + why + "); playing without saving";
    lastError_ = why;
    return result;
  };
  if (!MakeDirs(dir_, &why)) return cannotUse();
  // Links in the data directory are never followed: writing through one would
  // overwrite whatever it points at. The link itself goes aside as damage.
  std::string linkNote, linkAside;
  for (const std::string& name : {path_, path_ + "-wal", path_ + "-shm", path_ + "-journal"}) {
    if (!IsOddFile(name)) continue;
    linkAside = MoveAside(path_, &why);
    if (linkAside.empty() && Exists(path_)) return cannotUse();
    if (linkAside.empty()) linkAside = MoveAside(name, &why);
    if (linkAside.empty()) return cannotUse();
    linkNote = name + " was not a plain file; kept aside as " + linkAside;
    break;
  }
  if (IsOddFile(dir_ + "/prefs.key")) {
    std::string aside = MoveAside(dir_ + "/prefs.key", &why);
    if (aside.empty()) return cannotUse();
    keyNote = dir_ + "/prefs.key was not a plain file; kept aside as " + aside;
    if (linkAside.empty()) linkAside = aside;
  }
  std::array<uint8_t, kInstallKeySize> install{};
  if (sodium_init() < 0) return cannotUse();
  bool keyCreated = false;
  if (!LoadOrCreateKey(dir_, &install, &keyNote, &why, &keyCreated)) return cannotUse();
  keyOwed_ = keyCreated;
  keys_ = std::make_unique<Keys>(install);
  std::memset(install.data(), 0, install.size());
  if (!linkNote.empty()) keyNote = keyNote.empty() ? linkNote : linkNote + "; " + keyNote;

  auto fail = [&](const std::string& reason) {
    CloseDb();
    values_.clear();
    damagedIds_.clear();
    result.status = PrefsOpenStatus::Failed;
    result.message = "prefs: cannot open " + path_ + " (" + reason + "); playing without saving";
    lastError_ = reason;
    return result;
  };
  auto loaded = [&](const std::string& how) {
    result.status = PrefsOpenStatus::Ok;
    result.damagedValues = int(damagedIds_.size());
    result.readOnly = readOnly_;
    result.message = "prefs: read " + std::to_string(values_.size()) + " values from " + path_;
    if (!damagedIds_.empty())
      result.message += ", " + std::to_string(damagedIds_.size()) + " failed their check and read as missing";
    if (!how.empty()) result.message += "; " + how;
    if (!keyNote.empty()) result.message += "; " + keyNote;
    return result;
  };

  // Nothing of a store there at all: it is made whole without SQLite first
  // opening (and creating) an empty file in its place. A log or journal left
  // alone is still SQLite's to clear before a new store takes its name.
  const bool nothingThere = !Exists(path_) && !Exists(path_ + "-wal") && !Exists(path_ + "-shm") &&
                            !Exists(path_ + "-journal");
  LoadOutcome outcome = nothingThere ? LoadOutcome::Empty : LoadFile(&why);
  if (outcome == LoadOutcome::Loaded && !ProbeWrite(&why)) {
    // A full disk reads but cannot take a save: keep what was read, write nothing.
    readOnly_ = true;
    return loaded("it cannot be written (" + why + "); progress will not be saved");
  }
  if (outcome == LoadOutcome::Failed && Exists(path_)) {
    // A read-only disk cannot even give SQLite the side file it reads through.
    // Read without writing: plainly first (that still sees a save left in the
    // write-ahead log), else as an immutable file (when no log can exist).
    const std::string first = why;
    for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::Immutable}) {
      CloseDb();
      values_.clear();
      damagedIds_.clear();
      outcome = LoadFile(&why, mode);
      if (outcome == LoadOutcome::Loaded) {
        readOnly_ = true;
        return loaded("it cannot be written (" + first + "); progress will not be saved");
      }
      if (outcome == LoadOutcome::Damaged) return fail(why + "; it cannot be kept aside on a disk that cannot be written");
    }
    return fail(first);
  }
  switch (outcome) {
    case LoadOutcome::Loaded:
      return loaded("");
    case LoadOutcome::Empty:
      // The probe also starts the log without a sync, so the first save pays
      // only its own.
      if (!CreateSchema(&why) || !ProbeWrite(&why)) return fail(why);
      // Off this thread from the start: a store that holds nothing needs no
      // sync before its first commit, which then seldom waits for these.
      StartSyncer(false);
      // A link set aside held whatever the player had: that is damage, said as such.
      result.status = linkAside.empty() ? PrefsOpenStatus::CreatedNew : PrefsOpenStatus::DamagedKeptAside;
      result.keptAside = linkAside;
      result.message = "prefs: created a new store at " + path_;
      if (!keyNote.empty()) result.message += "; " + keyNote;
      return result;
    case LoadOutcome::Failed:
      return fail(why);
    case LoadOutcome::Damaged:
      break;
  }
  return StartAfresh("was damaged (" + why + ")", keyNote);
}

PrefsOpenResult PrefsStore::StartAfresh(const std::string& why, const std::string& note) {
  PrefsOpenResult result;
  CloseDb();
  values_.clear();
  damagedIds_.clear();
  auto fail = [&](const std::string& reason) {
    result.status = PrefsOpenStatus::Failed;
    result.message = "prefs: " + path_ + " " + why + " and cannot be kept aside (" + reason + "); playing without saving";
    lastError_ = reason;
    return result;
  };
  std::string moveError;
  std::string aside = MoveAside(path_, &moveError);
  if (aside.empty()) return fail(moveError);
  std::string reopen;
  LoadOutcome again = LoadFile(&reopen);
  if (again != LoadOutcome::Empty || !CreateSchema(&reopen)) {
    CloseDb();
    return fail(reopen.empty() ? "the new store is not empty" : reopen);
  }
  StartSyncer(false);
  result.status = PrefsOpenStatus::DamagedKeptAside;
  result.keptAside = aside;
  result.message = "prefs: " + path_ + " " + why + "; kept aside as " + aside + ", starting empty";
  if (!note.empty()) result.message += "; " + note;
  return result;
}

PrefsOpenResult PrefsStore::KeepAside(const std::string& why) {
  if (depth_ > 0) {
    depth_ = 1;
    Rollback();
  }
  if (!writable()) {
    const bool wasOpen = db_ != nullptr;
    CloseDb();
    values_.clear();
    damagedIds_.clear();
    PrefsOpenResult result;
    result.message = "prefs: " + path_ + " " + why + (wasOpen ? "; left as it is on a disk that cannot be written" : "") +
                     "; playing without saving";
    return result;
  }
  return StartAfresh(why, "");
}

bool PrefsStore::EraseDamagedRows() {
  if (damagedIds_.empty()) return true;
  if (!writable() || (depth_ > 0 && txnFailed_) || !ReadyToCommitAlone()) return false;
  for (const std::string& id : damagedIds_) {
    sqlite3_reset(erase_);
    sqlite3_bind_blob(erase_, 1, id.data(), int(id.size()), SQLITE_STATIC);
    int rc = sqlite3_step(erase_);
    sqlite3_reset(erase_);
    if (rc != SQLITE_DONE) {
      lastError_ = sqlite3_errmsg(db_);
      if (depth_ > 0) txnFailed_ = true;
      return false;
    }
  }
  // Inside a transaction a rollback brings the rows back on disk; memory then
  // forgets them a little early, which only spares a later erase.
  damagedIds_.clear();
  return true;
}

// One tiny committed write: the only sure way to learn that the disk takes a
// save (a full disk reads fine and fails at the first commit). It needs no
// sync of its own, so a start does not wait for the disk.
bool PrefsStore::ProbeWrite(std::string* reason) {
  sqlite3_wal_autocheckpoint(db_, 0);  // a log left by a crash is not copied unsynced
  const bool ok = Exec("PRAGMA synchronous=OFF") && Exec("BEGIN IMMEDIATE") &&
                  Exec("INSERT OR REPLACE INTO meta(k, v) VALUES('opened', x'01')") && Exec("COMMIT");
  if (!ok) {
    *reason = lastError_;
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
  }
  Exec("PRAGMA synchronous=FULL");
  sqlite3_wal_autocheckpoint(db_, kAutoCheckpoint);
  return ok;
}

PrefsStore::LoadOutcome PrefsStore::LoadFile(std::string* reason, OpenMode mode) {
  auto failure = [&](int rc, const std::string& what) {
    *reason = what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    return IsDamage(rc) ? LoadOutcome::Damaged : LoadOutcome::Failed;
  };
  int rc;
  if (mode == OpenMode::ReadWrite) MakeLog();
  if (mode == OpenMode::ReadWrite)
    rc = sqlite3_open_v2(path_.c_str(), &db_,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                         LogMadeByTheStore());
  else
    rc = sqlite3_open_v2(FileUri(path_, mode == OpenMode::Immutable ? "immutable=1" : "mode=ro").c_str(), &db_,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                         nullptr);
  if (rc != SQLITE_OK) return failure(rc, "open");
  sqlite3_extended_result_codes(db_, 1);
  // Another connection may hold the file for a moment (a tool reading it, a
  // checkpoint); wait for it rather than fail the save.
  sqlite3_busy_timeout(db_, 2000);

  int tables = 0;
  {
    Stmt count(db_, "SELECT count(*) FROM sqlite_master");
    if (count.prepared() != SQLITE_OK) return failure(count.prepared(), "reading the schema");
    if (count.Step() != SQLITE_ROW) return failure(sqlite3_errcode(db_), "reading the schema");
    tables = sqlite3_column_int(count.get(), 0);
  }
  if (mode != OpenMode::ReadWrite) {
    if (tables == 0) {
      *reason = "the store is empty";
      return LoadOutcome::Failed;
    }
  } else {
    // Nothing there yet: CreateSchema makes the store whole, untouched here.
    if (tables == 0) return LoadOutcome::Empty;
    // Only a preference store of ours is switched to our journal: another
    // program's database must be refused without being changed.
    Stmt ours(db_, "SELECT count(*) FROM sqlite_master WHERE name IN ('meta', 'prefs')");
    if (ours.prepared() != SQLITE_OK || ours.Step() != SQLITE_ROW) return failure(sqlite3_errcode(db_), "reading the schema");
    if (sqlite3_column_int(ours.get(), 0) != 2) {
      *reason = "not a preference store";
      return LoadOutcome::Damaged;
    }
    // WAL keeps the last committed save whole through a kill at any moment;
    // FULL syncs every commit so a power cut cannot lose it either.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL"))
      return failure(sqlite3_errcode(db_), "setting the journal");
  }

  {
    Stmt check(db_, "PRAGMA quick_check");
    if (check.prepared() != SQLITE_OK) return failure(check.prepared(), "checking");
    int rows = 0;
    std::string first;
    while (check.Step() == SQLITE_ROW) {
      if (rows++ == 0) first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    }
    if (check.prepared() != SQLITE_DONE) return failure(check.prepared(), "checking");
    if (rows != 1 || first != "ok") {
      *reason = "failed its integrity check: " + first;
      return LoadOutcome::Damaged;
    }
  }
  bool format1 = false;  // the first layout: read, then rewritten in this one
  std::vector<std::pair<std::string, std::string>> unreadable;  // format-1 rows that failed their check
  {
    Stmt meta(db_, "SELECT k, v FROM meta");
    if (meta.prepared() != SQLITE_OK) {
      *reason = "not a preference store";
      return LoadOutcome::Damaged;
    }
    std::string format, check;
    while (meta.Step() == SQLITE_ROW) {
      std::string k = Blob(meta.get(), 0);
      if (k == "format") format = Blob(meta.get(), 1);
      if (k == "check") check = Blob(meta.get(), 1);
    }
    if (meta.prepared() != SQLITE_DONE) return failure(meta.prepared(), "reading meta");
    if (format != kFormat && format != kFormat1) {
      *reason = "unknown format";
      return LoadOutcome::Damaged;
    }
    format1 = format == kFormat1;
    const std::string& expected = format1 ? keys_->format1.check() : keys_->check;
    if (check.size() != kCheckSize || sodium_memcmp(U(check), U(expected), kCheckSize) != 0) {
      *reason = "written with another install's key";
      return LoadOutcome::Damaged;
    }
  }
  {
    Stmt rows(db_, "SELECT id, v FROM prefs");
    if (rows.prepared() != SQLITE_OK) {
      *reason = "not a preference store";
      return LoadOutcome::Damaged;
    }
    while (rows.Step() == SQLITE_ROW) {
      std::string id = Blob(rows.get(), 0);
      std::string blob = Blob(rows.get(), 1);
      std::string key;
      Value value;
      if (format1 ? UnsealFormat1(id, blob, &key, &value) : Unseal(id, blob, &key, &value)) {
        values_[key] = Entry{std::move(value), format1 ? NameId(key) : std::move(id)};
      } else {
        // An unreadable copy of the save string stays the save string's, so
        // that the load tells its damage from the values' own.
        if (format1 && id == keys_->format1.NameId("SaveString")) id = NameId("SaveString");
        damagedIds_.insert(id);
        if (format1) unreadable.emplace_back(std::move(id), std::move(blob));
      }
    }
    if (rows.prepared() != SQLITE_DONE) return failure(rows.prepared(), "reading values");
  }
  if (mode != OpenMode::ReadWrite) return LoadOutcome::Loaded;
  if (format1 && !MigrateFormat1(unreadable, reason)) return LoadOutcome::Failed;
  if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(id, v) VALUES(?1, ?2)", -1, &upsert_,
                         nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE id = ?1", -1, &erase_, nullptr) != SQLITE_OK)
    return failure(sqlite3_errcode(db_), "preparing writes");
  return LoadOutcome::Loaded;
}

// A new store is built whole beside its place and renamed into it: a kill at
// any moment leaves no store or a whole empty one, never half of one. It is
// not synced here: a store that holds nothing loses nothing to a power cut,
// and its first commit syncs the file and the folder (which also carries a
// new key's name) before that commit counts. Built in place through SQLite's
// journals it took nine syncs, and synced here three on every first start.
bool PrefsStore::CreateSchema(std::string* reason) {
  CloseDb();
  const std::string fresh = path_ + ".new";
  auto removeFresh = [&] {
    for (const char* side : {"", "-journal", "-wal", "-shm"}) ::unlink((fresh + side).c_str());
  };
  removeFresh();  // what a crash in the middle of this left
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(fresh.c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                            nullptr) == SQLITE_OK;
  auto exec = [&](const char* sql) {
    if (!ok) return;
    char* msg = nullptr;
    ok = sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK;
    if (!ok) *reason = std::string("creating the store: ") + (msg ? msg : sqlite3_errmsg(db));
    sqlite3_free(msg);
  };
  if (!ok) *reason = std::string("creating the store: ") + (db ? sqlite3_errmsg(db) : "out of memory");
  // No journal while the file is nobody's yet: it goes into place only whole.
  exec("PRAGMA journal_mode=OFF");
  exec("PRAGMA synchronous=OFF");
  exec("BEGIN");
  exec("CREATE TABLE meta(k TEXT PRIMARY KEY, v BLOB NOT NULL) WITHOUT ROWID");
  exec("CREATE TABLE prefs(id BLOB PRIMARY KEY, v BLOB NOT NULL) WITHOUT ROWID");
  if (ok) {
    Stmt put(db, "INSERT INTO meta(k, v) VALUES(?1, ?2)");
    auto row = [&](const char* k, const void* v, int n) {
      sqlite3_reset(put.get());
      sqlite3_bind_text(put.get(), 1, k, -1, SQLITE_STATIC);
      sqlite3_bind_blob(put.get(), 2, v, n, SQLITE_STATIC);
      return put.Step() == SQLITE_DONE;
    };
    ok = put.prepared() == SQLITE_OK && row("format", kFormat, int(std::strlen(kFormat))) &&
         row("check", keys_->check.data(), int(kCheckSize));
    if (!ok) *reason = std::string("creating the store: ") + sqlite3_errmsg(db);
  }
  exec("COMMIT");
  exec("PRAGMA journal_mode=WAL");  // marks the file: every later open writes through the log
  if (db) sqlite3_close(db);
  if (ok && ::rename(fresh.c_str(), path_.c_str()) != 0) {
    ok = false;
    *reason = Errno(("creating the store: cannot rename " + fresh).c_str());
  }
  if (!ok) {
    removeFresh();
    return false;
  }
  // Held open until SQLite lets go of the file: closing any other descriptor
  // of it would drop the locks SQLite holds on it (POSIX locks are per
  // process), so the owed sync goes through this one.
  storeFd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  storeOwed_ = true;
  // Opened as any existing store, so that a new one and an old one are read,
  // journalled and written the same way.
  std::string why;
  if (LoadFile(&why) != LoadOutcome::Loaded) {
    *reason = "creating the store: " + why;
    CloseDb();
    return false;
  }
  return true;
}

void PrefsStore::CloseDb() {
  JoinSyncer();
  sqlite3_finalize(upsert_);
  sqlite3_finalize(upsertBlock_);
  sqlite3_finalize(erase_);
  upsert_ = upsertBlock_ = erase_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  // A file closed with its sync still owed never held anything: it is a new
  // store given up or set aside, or Close synced it.
  if (storeFd_ >= 0) ::close(storeFd_);
  storeFd_ = -1;
  storeOwed_ = folderOwed_ = false;
}

void PrefsStore::MakeLog() {
  if (!LogMadeByTheStore()) return;
  // Only where SQLite would make it at its first read: beside a file whose
  // header marks it as written through a log. Anything else (empty, odd,
  // another program's, garbage) gets nothing added beside it.
  struct stat st;
  if (::lstat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  char header[20] = {};
  const int db = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (db < 0) return;
  const bool logged = ::pread(db, header, sizeof header, 0) == ssize_t(sizeof header) &&
                      std::memcmp(header, "SQLite format 3", 16) == 0 && header[18] == 2 && header[19] == 2;
  // Closed before SQLite opens the file: no lock of its own to drop yet.
  ::close(db);
  if (!logged) return;
  const int fd = ::open((path_ + "-wal").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, st.st_mode & 0777);
  if (fd >= 0) {
    // Zeros for the log's first frames to overwrite (SQLite reads a log whose
    // header is not one as empty, and stops at the first frame that does not
    // check): the background sync gives them their blocks, so the quit's sync
    // of the log waits for no journal commit of new ones. A session's saves
    // fit (a first run's whole one and the stamps take 18 frames).
    static const std::string zeros(kLogBytesAhead, '\0');
    size_t done = 0;
    while (done < zeros.size()) {
      const ssize_t n = ::write(fd, zeros.data() + done, zeros.size() - done);
      if (n <= 0) break;  // a full disk: SQLite grows the log itself
      done += size_t(n);
    }
    ::close(fd);
  }
  // A log found there may be one whose name never reached the disk either.
  folderOwed_ = true;
}

bool PrefsStore::SyncOwed(bool log, std::string* error) {
  bool ok = true;
  const std::string keyPath = dir_ + "/prefs.key";
  const int keyFd = keyOwed_ ? ::open(keyPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW) : -1;
  const int storeFd = storeOwed_ ? storeFd_ : -1;
  // Both new files' bytes are sent first, so that one journal commit carries
  // them both: a sync each would wait for two, and on a busy disk a commit
  // is tens of milliseconds.
  for (int fd : {keyFd, storeFd})
    if (fd >= 0) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  if (keyOwed_ && (keyFd < 0 || ::fsync(keyFd) != 0)) {
    ok = false;
    *error = Errno(("cannot sync " + keyPath).c_str());
  }
  if (keyFd >= 0) ::close(keyFd);
  if (ok && storeOwed_) {
    ok = storeFd >= 0 ? ::fsync(storeFd) == 0 : SyncPath(path_, 0, false, error);
    if (!ok && storeFd >= 0) *error = Errno(("cannot sync " + path_).c_str());
  }
  if (ok && (keyOwed_ || storeOwed_ || folderOwed_)) ok = SyncPath(dir_, O_DIRECTORY, false, error);
  if (ok) keyOwed_ = storeOwed_ = folderOwed_ = false;
  // SQLite holds no lock on the log itself (its locks live in -shm and the
  // file), so a descriptor of our own may come and go.
  if (ok && log) ok = SyncPath(path_ + "-wal", 0, true, error);
  return ok;
}

bool PrefsStore::SyncBeforeCommit() {
  if (!JoinSyncer()) return false;
  std::string why;
  if (SyncOwed(false, &why)) return true;
  lastError_ = why;
  return false;
}

bool PrefsStore::ReadyToCommitAlone() { return depth_ > 0 || SyncBeforeCommit(); }

void PrefsStore::StartSyncer(bool log) {
  {
    std::lock_guard<std::mutex> lock(syncMutex_);
    if (syncerRunning_) {
      logWanted_ = logWanted_ || log;  // it syncs the log too before it ends
      return;
    }
  }
  if (syncer_.joinable()) syncer_.join();
  if (!syncerOk_) return;  // JoinSyncer tries again, on this thread
  logWanted_ = log;
  syncerRunning_ = true;
  syncer_ = std::thread([this] {
    std::string why;
    bool ok = SyncOwed(false, &why);
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(syncMutex_);
        if (!ok || !logWanted_) {
          syncerRunning_ = false;
          break;
        }
        logWanted_ = false;
      }
      ok = SyncPath(path_ + "-wal", 0, true, &why);
    }
    syncerOk_ = ok;
    syncerError_ = why;
  });
}

bool PrefsStore::JoinSyncer() {
  if (syncer_.joinable()) syncer_.join();
  syncerRunning_ = false;
  if (syncerOk_) return true;
  // Once more before giving up: the commit that needed it stays in the log.
  std::string why;
  syncerOk_ = SyncOwed(true, &why);
  if (!syncerOk_) lastError_ = syncerError_ + "; again: " + why;
  return syncerOk_;
}

bool PrefsStore::Close() {
  if (depth_ > 0) Rollback();
  bool ok = JoinSyncer();
  if (db_ && !readOnly_ && ok) {
    std::string why;
    ok = SyncOwed(false, &why);
    if (!ok) lastError_ = why;
  }
  if (db_ && closeOwed_) {
    // The checkpoint syncs the log, copies it into the file and syncs that;
    // if it cannot finish, the log alone is synced and the next open reads it.
    int logFrames = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    if (rc != SQLITE_OK || copied < logFrames) {
      std::string why;
      if (!SyncPath(path_ + "-wal", 0, true, &why)) {
        ok = false;
        lastError_ = why;
      }
    }
  }
  closeOwed_ = false;
  CloseDb();
  return ok;
}

bool PrefsStore::Exec(const char* sql) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) lastError_ = msg ? msg : sqlite3_errstr(rc);
  sqlite3_free(msg);
  return rc == SQLITE_OK;
}

std::string PrefsStore::NameId(const std::string& key) const {
  unsigned char d[kIdSize];
  if (keys_)
    crypto_generichash(d, sizeof d, U(key), key.size(), keys_->name.data(), keys_->name.size());
  else
    crypto_generichash(d, sizeof d, U(key), key.size(), nullptr, 0);
  return std::string(reinterpret_cast<const char*>(d), sizeof d);
}

std::string PrefsStore::Seal(const std::string& id, const std::string& key, const Value& v) {
  unsigned char nonce[kNonceSize];
  DrawNonce(nonce);
  return Seal(id, key, v, nonce);
}

std::string PrefsStore::Seal(const std::string& id, const std::string& key, const Value& v,
                             const unsigned char* nonce) const {
  std::string plain;
  plain.reserve(3 + key.size() + 8);
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) plain.push_back(char(kString));
        if constexpr (std::is_same_v<T, int>) plain.push_back(char(kInt));
        if constexpr (std::is_same_v<T, float>) plain.push_back(char(kFloat));
        if constexpr (std::is_same_v<T, bool>) plain.push_back(char(kBool));
        PutU16(plain, key.size());
        plain += key;
        if constexpr (std::is_same_v<T, std::string>) plain += x;
        if constexpr (std::is_same_v<T, int>) PutU32(plain, uint32_t(x));
        if constexpr (std::is_same_v<T, float>) {
          uint32_t bits;
          std::memcpy(&bits, &x, 4);
          PutU32(plain, bits);
        }
        if constexpr (std::is_same_v<T, bool>) plain.push_back(char(x ? 1 : 0));
      },
      v);

  // blob = nonce | ciphertext | tag; the row id is bound in as associated
  // data, so a value moved under another row fails its check.
  std::string blob(kNonceSize + plain.size() + kTagSize, '\0');
  auto* out = reinterpret_cast<unsigned char*>(blob.data());
  std::memcpy(out, nonce, kNonceSize);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(out + kNonceSize, &written, U(plain), plain.size(), U(id), id.size(),
                                             nullptr, out, keys_->value.data());
  sodium_memzero(plain.data(), plain.size());
  return blob;
}

void PrefsStore::DrawNonce(unsigned char* out) {
  if (noncesUsed_ == nonces_.size()) {
    nonces_.resize(kNoncesDrawn * kNonceSize);
    randombytes_buf(nonces_.data(), nonces_.size());
    noncesUsed_ = 0;
  }
  std::memcpy(out, nonces_.data() + noncesUsed_, kNonceSize);
  noncesUsed_ += kNonceSize;
}

bool PrefsStore::Unseal(const std::string& id, std::string_view blob, std::string* key, Value* v) const {
  if (id.size() != kIdSize || blob.size() < kNonceSize + 3 + kTagSize) return false;
  std::string plain(blob.size() - kNonceSize - kTagSize, '\0');
  unsigned long long got = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &got, nullptr,
                                                 U(blob) + kNonceSize, blob.size() - kNonceSize, U(id), id.size(),
                                                 U(blob), keys_->value.data()) != 0)
    return false;
  return Decode(plain, id, [this](const std::string& name) { return NameId(name); }, key, v);
}

bool PrefsStore::UnsealFormat1(const std::string& id, std::string_view blob, std::string* key, Value* v) const {
  const std::optional<std::string> plain = keys_->format1.Open(id, blob);
  return plain && Decode(*plain, id, [this](const std::string& name) { return keys_->format1.NameId(name); }, key, v);
}

// The plaintext's layout, the same in both formats: type(1) | name length(2,
// LE) | name | payload.
bool PrefsStore::Decode(std::string_view plain, const std::string& id,
                        const std::function<std::string(const std::string&)>& idOf, std::string* key, Value* v) {
  if (plain.size() < 3) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(plain.data());
  size_t nameLen = size_t(p[1]) | size_t(p[2]) << 8;
  if (3 + nameLen > plain.size()) return false;
  std::string name(plain.substr(3, nameLen));
  // The check covers the id, so this only fails for a row sealed under another
  // name by this same install: a value copied onto another key.
  if (idOf(name) != id) return false;
  const uint8_t* payload = p + 3 + nameLen;
  size_t payloadLen = plain.size() - 3 - nameLen;
  switch (p[0]) {
    case kString:
      *v = std::string(reinterpret_cast<const char*>(payload), payloadLen);
      break;
    case kInt:
      if (payloadLen != 4) return false;
      *v = int(GetU32(payload));
      break;
    case kFloat: {
      if (payloadLen != 4) return false;
      uint32_t bits = GetU32(payload);
      float f;
      std::memcpy(&f, &bits, 4);
      *v = f;
      break;
    }
    case kBool:
      if (payloadLen != 1 || payload[0] > 1) return false;
      *v = payload[0] == 1;
      break;
    default:
      return false;
  }
  *key = std::move(name);
  return true;
}

// Rewrites a format-1 store in this layout, in one transaction: a kill at any
// moment leaves the old file whole or the new one. Rows that failed their
// check are carried over as they were (they still mark damage to the load).
bool PrefsStore::MigrateFormat1(const std::vector<std::pair<std::string, std::string>>& unreadable,
                                std::string* reason) {
  std::string owed;
  bool ok = SyncOwed(false, &owed);  // the log's name first: the commit below counts at once
  if (!ok) lastError_ = owed;
  ok = ok && Exec("BEGIN IMMEDIATE") && Exec("DELETE FROM prefs");
  {
    Stmt put(db_, "INSERT OR REPLACE INTO prefs(id, v) VALUES(?1, ?2)");
    auto row = [&](const std::string& id, const std::string& blob) {
      sqlite3_reset(put.get());
      sqlite3_bind_blob(put.get(), 1, id.data(), int(id.size()), SQLITE_STATIC);
      sqlite3_bind_blob(put.get(), 2, blob.data(), int(blob.size()), SQLITE_STATIC);
      return put.Step() == SQLITE_DONE;
    };
    ok = ok && put.prepared() == SQLITE_OK;
    for (const auto& [key, entry] : values_) ok = ok && row(entry.id, Seal(entry.id, key, entry.value));
    for (const auto& [id, blob] : unreadable) ok = ok && row(id, blob);
    Stmt meta(db_, "INSERT OR REPLACE INTO meta(k, v) VALUES(?1, ?2)");
    auto metaRow = [&](const char* k, const void* v, int n) {
      sqlite3_reset(meta.get());
      sqlite3_bind_text(meta.get(), 1, k, -1, SQLITE_STATIC);
      sqlite3_bind_blob(meta.get(), 2, v, n, SQLITE_STATIC);
      return meta.Step() == SQLITE_DONE;
    };
    ok = ok && meta.prepared() == SQLITE_OK && metaRow("format", kFormat, int(std::strlen(kFormat))) &&
         metaRow("check", keys_->check.data(), int(kCheckSize));
  }
  ok = ok && Exec("COMMIT");
  if (!ok) {
    *reason = "moving the store to the current layout: " + lastError_;
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
  }
  return ok;
}

const PrefsStore::Value* PrefsStore::Find(const std::string& key) const {
  auto it = values_.find(key);
  if (it != values_.end()) return &it->second.value;
  if (!damagedIds_.empty() && damagedIds_.count(NameId(key))) damaged_ = true;
  return nullptr;
}

std::string PrefsStore::GetString(const std::string& key, std::string_view fallback) const {
  const Value* v = Find(key);
  if (const auto* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
  return std::string(fallback);
}

int PrefsStore::GetInt(const std::string& key, int fallback) const {
  const Value* v = Find(key);
  if (const auto* x = v ? std::get_if<int>(v) : nullptr) return *x;
  return fallback;
}

float PrefsStore::GetFloat(const std::string& key, float fallback) const {
  const Value* v = Find(key);
  if (const auto* x = v ? std::get_if<float>(v) : nullptr) return *x;
  return fallback;
}

bool PrefsStore::GetBool(const std::string& key, bool fallback) const {
  const Value* v = Find(key);
  if (const auto* x = v ? std::get_if<bool>(v) : nullptr) return *x;
  return fallback;
}

bool PrefsStore::HasKey(const std::string& key) const { return Find(key) != nullptr; }

bool PrefsStore::SetString(const std::string& key, std::string_view value) {
  return Set(key, std::string(value));
}
bool PrefsStore::SetInt(const std::string& key, int value) { return Set(key, value); }
bool PrefsStore::SetFloat(const std::string& key, float value) { return Set(key, value); }
bool PrefsStore::SetBool(const std::string& key, bool value) { return Set(key, value); }

void PrefsStore::RememberForUndo(const std::string& key, const std::string& id) {
  if (undo_.count(key)) return;
  Undo u;
  if (auto it = values_.find(key); it != values_.end()) u.before = it->second;
  u.id = id;
  u.wasDamaged = damagedIds_.count(id) > 0;
  undo_.emplace(key, std::move(u));
}

void PrefsStore::RestoreUndo() {
  for (auto& [key, u] : undo_) {
    if (u.before)
      values_[key] = std::move(*u.before);
    else
      values_.erase(key);
    if (u.wasDamaged)
      damagedIds_.insert(u.id);
    else
      damagedIds_.erase(u.id);
  }
  undo_.clear();
}

// Memory follows the file: a write that fails outside a transaction changes
// nothing, and one that fails inside makes the whole transaction fail. Only a
// store that never opened keeps values in memory alone.
bool PrefsStore::Set(const std::string& key, Value value) {
  if (key.size() > 0xffff) {
    lastError_ = "key too long";
    return false;
  }
  auto it = values_.find(key);
  std::string id = it != values_.end() ? it->second.id : NameId(key);
  if (!writable()) {
    values_[key] = Entry{std::move(value), std::move(id)};
    lastError_ = db_ ? "the store cannot be written" : "the store is not open";
    return false;
  }
  if (depth_ > 0 && txnFailed_) {
    lastError_ = "an earlier write of this transaction failed";
    return false;
  }
  // What the file already holds is not sealed and written again: a save then
  // costs what changed since the last one, and stores the same.
  if (it != values_.end() && SameValue(it->second.value, value) && (damagedIds_.empty() || !damagedIds_.count(id)))
    return true;
  if (!ReadyToCommitAlone() || !Upsert(id, Seal(id, key, value))) return false;
  if (depth_ > 0) RememberForUndo(key, id);
  damagedIds_.erase(id);
  values_[key] = Entry{std::move(value), std::move(id)};
  return true;
}

bool PrefsStore::Refused() {
  lastError_ = sqlite3_errmsg(db_);
  if (depth_ > 0) txnFailed_ = true;
  return false;
}

bool PrefsStore::Upsert(const std::string& id, const std::string& blob) {
  sqlite3_reset(upsert_);
  sqlite3_bind_blob(upsert_, 1, id.data(), int(id.size()), SQLITE_STATIC);
  sqlite3_bind_blob(upsert_, 2, blob.data(), int(blob.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  return rc == SQLITE_DONE || Refused();
}

bool PrefsStore::UpsertRows(const std::string* const* rows, size_t count) {
  if (count != kUpsertBlock) {
    for (size_t i = 0; i < count; ++i)
      if (!Upsert(*rows[2 * i], *rows[2 * i + 1])) return false;
    return true;
  }
  if (!upsertBlock_) {
    std::string sql = "INSERT OR REPLACE INTO prefs(id, v) VALUES(?, ?)";
    for (size_t i = 1; i < kUpsertBlock; ++i) sql += ", (?, ?)";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &upsertBlock_, nullptr) != SQLITE_OK) return Refused();
  }
  for (size_t i = 0; i < 2 * count; ++i)
    sqlite3_bind_blob(upsertBlock_, int(i + 1), rows[i]->data(), int(rows[i]->size()), SQLITE_STATIC);
  const int rc = sqlite3_step(upsertBlock_);
  sqlite3_reset(upsertBlock_);
  return rc == SQLITE_DONE || Refused();
}

bool PrefsStore::SetAll(std::vector<Item>& items) {
  if (!writable() || (depth_ > 0 && txnFailed_)) {
    bool ok = true;
    for (Item& item : items) ok = Set(item.key, std::move(item.value)) && ok;
    return ok;
  }
  Transaction txn(*this);
  if (txnFailed_) {
    lastError_ = "the transaction could not start: " + lastError_;
    return false;
  }
  // What the file already holds is skipped, as Set skips it.
  struct Job {
    Item* item;
    std::string id;
    std::string blob;
    unsigned char nonce[kNonceSize];
  };
  // Sealing (and a new key's row id) is most of a value's cost and needs
  // nothing but the keys: the pool's workers seal blocks ahead while this
  // thread writes the rows in order, sealing a block itself whenever none is
  // ready. A worker may begin after this thread is done: what it touches
  // first lives as long as it does, and one that finds no block left touches
  // nothing else.
  struct Shared {
    std::vector<Job> jobs;
    std::unique_ptr<std::atomic<bool>[]> sealed;  // by block
    std::atomic<size_t> next{0};                  // the next block to seal
  };
  const auto shared = std::make_shared<Shared>();
  std::vector<Job>& jobs = shared->jobs;
  jobs.reserve(items.size());
  bool ok = true;
  for (Item& item : items) {
    if (item.key.size() > 0xffff) {
      lastError_ = "key too long";
      ok = false;
      continue;
    }
    auto it = values_.find(item.key);
    if (it == values_.end()) {
      jobs.push_back({&item, {}, {}, {}});
      continue;
    }
    if (SameValue(it->second.value, item.value) && (damagedIds_.empty() || !damagedIds_.count(it->second.id))) continue;
    jobs.push_back({&item, it->second.id, {}, {}});
  }
  for (Job& j : jobs) DrawNonce(j.nonce);
  // Workers, already running, beside this thread: a whole first save of some
  // five hundred new values seals in a third of the time with two than with
  // one; a thread made for the save cost more than it sealed.
  constexpr size_t kBlock = kUpsertBlock;  // values sealed, and then written, at a time
  constexpr unsigned kHelpers = 2;  // workers beside this thread
  const size_t blocks = (jobs.size() + kBlock - 1) / kBlock;
  shared->sealed = std::make_unique<std::atomic<bool>[]>(blocks);
  // Taking a block acquires and releases, so the sealing of a block taken by
  // a worker is seen by whoever reads its flag.
  auto sealBlock = [this](Shared& sh, size_t b) {
    for (size_t i = b * kBlock; i < std::min(sh.jobs.size(), (b + 1) * kBlock); ++i) {
      Job& j = sh.jobs[i];
      if (j.id.empty()) j.id = NameId(j.item->key);
      j.blob = Seal(j.id, j.item->key, j.item->value, j.nonce);
    }
    sh.sealed[b].store(true, std::memory_order_release);
    sh.sealed[b].notify_one();
  };
  if (blocks > 1) {
    WorkerPool& pool = WorkerPool::Shared();
    for (unsigned t = 0; t < std::min<size_t>(kHelpers, blocks - 1); ++t) {
      const bool posted = pool.Post([shared, sealBlock, blocks] {
        for (size_t b = shared->next.fetch_add(1, std::memory_order_acq_rel); b < blocks;
             b = shared->next.fetch_add(1, std::memory_order_acq_rel))
          sealBlock(*shared, b);
      });
      if (!posted) break;  // fewer hands, same work
    }
  }
  values_.reserve(values_.size() + jobs.size());
  undo_.reserve(undo_.size() + jobs.size());
  // After a failed write the blocks are still waited for: a worker may be
  // sealing one from the caller's items, which stay the caller's once this returns.
  bool written = true;
  for (size_t b = 0; b < blocks; ++b) {
    while (!shared->sealed[b].load(std::memory_order_acquire)) {
      if (const size_t mine = shared->next.fetch_add(1, std::memory_order_acq_rel); mine < blocks)
        sealBlock(*shared, mine);
      else
        shared->sealed[b].wait(false, std::memory_order_acquire);
    }
    if (!written) continue;
    const size_t first = b * kBlock, end = std::min(jobs.size(), first + kBlock);
    const std::string* rows[2 * kBlock];
    for (size_t i = first; i < end; ++i) {
      rows[2 * (i - first)] = &jobs[i].id;
      rows[2 * (i - first) + 1] = &jobs[i].blob;
    }
    written = UpsertRows(rows, end - first);
    for (size_t i = first; written && i < end; ++i) {
      Job& j = jobs[i];
      RememberForUndo(j.item->key, j.id);
      damagedIds_.erase(j.id);
      values_[j.item->key] = Entry{std::move(j.item->value), std::move(j.id)};
    }
  }
  return txn.Commit() && written && ok;
}

bool PrefsStore::DeleteKey(const std::string& key) {
  auto it = values_.find(key);
  std::string id = it != values_.end() ? it->second.id : NameId(key);
  if (it == values_.end() && !damagedIds_.count(id)) return true;
  if (!writable()) {
    values_.erase(key);
    damagedIds_.erase(id);
    lastError_ = db_ ? "the store cannot be written" : "the store is not open";
    return false;
  }
  if (depth_ > 0 && txnFailed_) {
    lastError_ = "an earlier write of this transaction failed";
    return false;
  }
  if (!ReadyToCommitAlone()) return false;
  sqlite3_reset(erase_);
  sqlite3_bind_blob(erase_, 1, id.data(), int(id.size()), SQLITE_STATIC);
  int rc = sqlite3_step(erase_);
  sqlite3_reset(erase_);
  if (rc != SQLITE_DONE) return Refused();
  if (depth_ > 0) RememberForUndo(key, id);
  values_.erase(key);
  damagedIds_.erase(id);
  return true;
}

bool PrefsStore::Begin(Sync sync) {
  if (!writable()) {
    lastError_ = db_ ? "the store cannot be written" : "the store is not open";
    return false;
  }
  if (depth_++ == 0) {
    undo_.clear();
    // SQLite takes its sync level outside a transaction only.
    txnSync_ = sync;
    if (sync != Sync::Now) {
      // Nor may a checkpoint copy an unsynced log into the file meanwhile.
      Exec("PRAGMA synchronous=OFF");
      sqlite3_wal_autocheckpoint(db_, 0);
    }
    // A transaction that could not start still counts as open, failed: the
    // writes that follow are refused rather than committed one by one.
    txnFailed_ = !Exec("BEGIN IMMEDIATE");
  }
  return !txnFailed_;
}

bool PrefsStore::Commit() {
  if (depth_ == 0) {
    lastError_ = "no transaction to commit";
    return false;
  }
  if (--depth_ > 0) return !txnFailed_;
  // An earlier save, and a new store's key and file, are on the disk before
  // this one counts: saves reach the disk in the order they were made. A
  // later sync keeps that order by itself (the background thread syncs what
  // is owed first; Close joins it).
  bool ok = !txnFailed_;
  if (ok && txnSync_ == Sync::Now) ok = SyncBeforeCommit();
  ok = ok && Exec("COMMIT");
  if (!ok) {
    std::string why = txnFailed_ ? "a write of the transaction failed" : lastError_;
    if (db_ && !sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    RestoreUndo();
    lastError_ = why;
  }
  EndSync(ok);
  txnFailed_ = false;
  undo_.clear();
  return ok;
}

void PrefsStore::EndSync(bool committed) {
  const Sync sync = txnSync_;
  txnSync_ = Sync::Now;
  if (sync == Sync::Now || !db_) return;
  Exec("PRAGMA synchronous=FULL");
  sqlite3_wal_autocheckpoint(db_, kAutoCheckpoint);
  if (!committed) return;
  if (sync == Sync::ByClose) {
    closeOwed_ = true;
    return;
  }
  StartSyncer(true);
}

void PrefsStore::Rollback() {
  if (depth_ == 0) return;
  if (db_ && !sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
  RestoreUndo();
  // An inner rollback sinks the outer levels too: they stay open, failed.
  txnFailed_ = --depth_ > 0;
  if (depth_ == 0) EndSync(false);
}

}  // namespace df
