// prefs_store.h — the game's key-value preference store.
//
// One SQLite file, prefs.db, in the data directory. Every value is disguised
// with a per-install key (prefs.key beside it, 256 random bits, mode 0600):
// the key name and value are sealed together with libsodium's AEAD and the
// row's name is a keyed hash, so a flipped byte, a value moved to another key,
// or a file from another install is detected instead of read back wrong. A
// disguise (the key lies beside the file), not a vault. A store of the first
// layout is rewritten in this one on its first open.
//
// All rows are read into memory at Open(); setters write through. Writes
// between Begin() and Commit() are one SQLite transaction (WAL, fsync on
// commit), so a process killed at any moment leaves the previous or the new
// save, never a mix. Outside a transaction each set commits by itself.
//
// A new store costs no sync until something is stored in it: the install key,
// the file and the folder reach the disk with its first commit. A commit may
// also leave its sync to a background thread (Sync::Soon) or to the Close that
// follows it (Sync::ByClose); every later commit and Close wait for it, so the
// order of saves on the disk is the order they were made in.
//
// Types are kept apart: a key set as an int reads as the default through
// GetString, as an absent key would. Bools are stored as their own type.
//
// Layout: PrefsOpenStatus/PrefsOpenResult, then PrefsStore (data directory,
// open, typed get/set, transactions, damage report), then its Transaction.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace df {


enum class PrefsOpenStatus {
  Ok,                // an existing store was read
  CreatedNew,        // there was no store (or an empty file): a new one was made
  DamagedKeptAside,  // the file could not be trusted; renamed aside, a new one made
  Failed,            // the directory or file cannot be used; values live in memory only
};

struct PrefsOpenResult {
  PrefsOpenStatus status = PrefsOpenStatus::Failed;
  std::string message;    // one line for the game's log
  std::string keptAside;  // where a damaged file went, else empty
  int damagedValues = 0;  // rows that failed their check and read as missing
  bool readOnly = false;  // the save was read but nothing can be written to it
};

class PrefsStore {
 public:
  class Transaction;

  PrefsStore();
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // overrideDir if given (--data-dir), else $XDG_DATA_HOME/demon-forge, else
  // ~/.local/share/demon-forge; created (0700) if missing. Empty on failure,
  // with the reason in *error and the directory it tried in *attempted.
  static std::string DefaultDataDir(const std::string& overrideDir = "",
                                    std::string* error = nullptr, std::string* attempted = nullptr);

  PrefsOpenResult Open(const std::string& dataDir);
  // An open transaction is rolled back. False (lastError() says why) when what
  // was committed could not be brought to the disk.
  bool Close();
  bool IsOpen() const { return db_ != nullptr; }
  // Open and able to save. A store on a read-only or full disk is read and then
  // held in memory alone: it never writes, so it never overwrites the save.
  bool writable() const { return db_ != nullptr && !readOnly_; }
  const std::string& path() const { return path_; }  // of prefs.db, once opened

  // Setters return false when the value could not be written to the file;
  // lastError() says why. Memory follows the file: a refused write changes
  // nothing. Only a store that failed to open or cannot be written keeps values in memory alone.
  bool SetString(const std::string& key, std::string_view value);
  bool SetInt(const std::string& key, int value);
  bool SetFloat(const std::string& key, float value);
  bool SetBool(const std::string& key, bool value);

  using Value = std::variant<std::string, int, float, bool>;
  struct Item {
    std::string key;
    Value value;
  };
  // The setters over many values, in one transaction (the open one, or one of
  // its own): the same rows, with the values that changed sealed on a second
  // thread while this one writes them. A whole save is hundreds of values.
  // The items' values are moved from.
  bool SetAll(std::vector<Item>& items);

  std::string GetString(const std::string& key, std::string_view fallback = {}) const;
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.f) const;
  bool GetBool(const std::string& key, bool fallback = false) const;

  // A key whose stored value failed its check counts as absent here and in
  // every getter, and touching it raises damaged().
  bool HasKey(const std::string& key) const;
  bool DeleteKey(const std::string& key);
  size_t size() const { return values_.size(); }  // readable keys

  // Nested Begin/Commit pairs count; only the outermost Commit writes.
  // Rollback undoes the whole transaction at once, memory included; outer
  // levels then stay open but failed. On an open store every Begin() needs
  // its Commit() or Rollback(), even when it returned false (the transaction
  // is then open but failed: writes are refused and Commit reports false).
  // Transaction does the pairing.
  // When a transaction is on the disk. Now: before Commit returns. Soon: a
  // moment later, synced on a background thread (for a save whose loss to a
  // power cut within that moment costs nothing, such as a time stamp).
  // ByClose: at Close, which must follow at once; its checkpoint syncs the log
  // and the file, one sync fewer than a commit and then a close.
  enum class Sync { Now, Soon, ByClose };
  // Only the outermost level's Sync counts.
  bool Begin(Sync sync = Sync::Now);
  bool Commit();  // false (and everything rolled back) when the write failed
  void Rollback();
  bool inTransaction() const { return depth_ > 0; }

  // Rows that failed their check, whatever key they held: a row whose id was
  // damaged belongs to no key any more, yet its key's value is gone all the same.
  int damagedRows() const { return int(damagedIds_.size()); }
  bool IsDamaged(const std::string& key) const { return damagedIds_.count(NameId(key)) > 0; }
  // Drops the rows that failed their check (once their content came back
  // another way); false when the file refused.
  bool EraseDamagedRows();
  // Moves the whole file aside as damaged and starts an empty store in its
  // place, as Open does with a file it cannot trust. On a read-only disk the
  // file stays as it is and the store goes on in memory alone.
  PrefsOpenResult KeepAside(const std::string& why);

  bool damaged() const { return damaged_; }
  void ClearDamaged() { damaged_ = false; }
  const std::string& lastError() const { return lastError_; }

 private:
  struct Entry {
    Value value;
    std::string id;  // the row's disguised name
  };
  struct Undo {
    std::optional<Entry> before;  // absent: the key did not exist
    std::string id;               // the row's disguised name
    bool wasDamaged = false;      // the row had failed its check
  };
  struct Keys;
  enum class LoadOutcome { Loaded, Empty, Damaged, Failed };
  enum class OpenMode { ReadWrite, ReadOnly, Immutable };

  bool Set(const std::string& key, Value value);
  const Value* Find(const std::string& key) const;
  void RememberForUndo(const std::string& key, const std::string& id);
  void RestoreUndo();
  bool Exec(const char* sql);
  LoadOutcome LoadFile(std::string* reason, OpenMode mode = OpenMode::ReadWrite);
  bool ProbeWrite(std::string* reason);
  PrefsOpenResult StartAfresh(const std::string& why, const std::string& note);
  bool CreateSchema(std::string* reason);
  void CloseDb();
  // The syncs a new store left for its first commit (key, file, folder), then
  // the log's if `log`; false, with *error set, when one failed.
  bool SyncOwed(bool log, std::string* error);
  // Makes prefs.db-wal before SQLite opens the file, so that the folder sync
  // its name needs is one the store owes, not one SQLite makes mid-commit.
  void MakeLog();
  // Syncs what is owed on a background thread, then the log if `log` (a
  // thread already at it takes the log on too).
  void StartSyncer(bool log);
  // Waits for the background sync; false if it failed and a second try too.
  bool JoinSyncer();
  // Before a commit that counts at once: what an earlier save or a new store
  // left unsynced is synced first.
  bool SyncBeforeCommit();
  bool ReadyToCommitAlone();  // the same for a write outside a transaction
  // After the outermost Commit or Rollback: back to syncing every commit, and
  // the sync a committed Soon or ByClose transaction asked for.
  void EndSync(bool committed);
  std::string NameId(const std::string& key) const;
  std::string Seal(const std::string& id, const std::string& key, const Value& v);
  std::string Seal(const std::string& id, const std::string& key, const Value& v, const unsigned char* nonce) const;
  // Writes one sealed row; false (the transaction failed) when SQLite refused.
  bool Upsert(const std::string& id, const std::string& blob);
  // Takes down what SQLite refused: its message, and a failed transaction
  // when inside one. Returns false, for the writer to return.
  bool Refused();
  // The same for `count` rows given as id, blob, id, blob…, in one statement
  // when there are a full block of them (kUpsertBlock), else one by one.
  bool UpsertRows(const std::string* const* rows, size_t count);
  void DrawNonce(unsigned char* out);
  bool Unseal(const std::string& id, std::string_view blob, std::string* key, Value* v) const;
  bool UnsealFormat1(const std::string& id, std::string_view blob, std::string* key, Value* v) const;
  static bool Decode(std::string_view plain, const std::string& id,
                     const std::function<std::string(const std::string&)>& idOf, std::string* key, Value* v);
  bool MigrateFormat1(const std::vector<std::pair<std::string, std::string>>& unreadable, std::string* reason);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* upsertBlock_ = nullptr;  // SetAll's rows a block at a time; made at its first use
  sqlite3_stmt* erase_ = nullptr;
  std::unique_ptr<Keys> keys_;
  std::string dir_;   // the data directory
  std::string path_;  // dir_/prefs.db
  std::unordered_map<std::string, Entry> values_;
  std::unordered_set<std::string> damagedIds_;  // rows that failed their check
  std::unordered_map<std::string, Undo> undo_;  // by key, first touch in the transaction
  int depth_ = 0;                                // Begin() calls not yet committed
  bool txnFailed_ = false;                       // a write in this transaction failed
  bool readOnly_ = false;                        // read, but never written
  mutable bool damaged_ = false;
  std::string lastError_;
  // What a new store has not synced yet; set by its creation, cleared by the
  // first sync that carries it.
  bool keyOwed_ = false;     // prefs.key's bytes and name
  bool storeOwed_ = false;   // prefs.db's bytes and the folder's entries
  bool folderOwed_ = false;  // the folder's entry of the log (MakeLog)
  bool closeOwed_ = false;   // a Sync::ByClose commit waits for the close
  int storeFd_ = -1;         // prefs.db, held while SQLite has it open (see CreateSchema)
  Sync txnSync_ = Sync::Now;  // of the open transaction
  // The background sync. While it runs it alone touches the owed flags and
  // storeFd_; everything else that does joins it first.
  std::thread syncer_;
  std::mutex syncMutex_;       // guards the two flags below while it runs
  bool syncerRunning_ = false;
  bool logWanted_ = false;     // a Soon commit waits for the log's sync
  bool syncerOk_ = true;       // what it reported, read once joined
  std::string syncerError_;    // and why it failed
  // Nonces drawn ahead, many in one system call: a save seals hundreds of
  // values, and one call for each was a large part of its cost. Each is
  // handed out once.
  std::vector<unsigned char> nonces_;
  size_t noncesUsed_ = 0;  // bytes of nonces_ already handed out
};

// Begin() on construction; rolls back on destruction unless Commit() ran.
class PrefsStore::Transaction {
 public:
  explicit Transaction(PrefsStore& store, Sync sync = Sync::Now) : store_(store) { store.Begin(sync); }
  ~Transaction() {
    if (open_) store_.Rollback();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool Commit() {
    if (!open_) return false;
    open_ = false;
    return store_.Commit();
  }

 private:
  PrefsStore& store_;
  bool open_ = true;  // neither Commit nor Rollback ran yet
};

}  // namespace df
