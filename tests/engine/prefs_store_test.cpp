// prefs_store_test.cpp — the preference store: typed round trips through the
// file, transactions, files that cannot be trusted (other install, truncated,
// garbage, tampered rows, links), a store of the first layout, disks that
// cannot be written, the data directory and its lock, and a save loop killed
// at random moments.
#include "engine/store/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/store/data_dir_lock.h"
#include "support/tmpfs_mount.h"

namespace df {
namespace {

namespace fs = std::filesystem;

class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeDir(); }
  void TearDown() override {
    for (const std::string& d : made_) fs::remove_all(d);
  }
  std::string MakeDir() {
    char tmpl[] = "/tmp/df-prefs-XXXXXX";
    EXPECT_TRUE(::mkdtemp(tmpl));
    made_.push_back(tmpl);
    return tmpl;
  }
  std::string Db() const { return dir_ + "/prefs.db"; }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::vector<std::string> Aside() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind("prefs.db.damaged-", 0) == 0) out.push_back(e.path());
    return out;
  }
  // Raw access to the rows, as someone editing the file would have it.
  static std::vector<std::pair<std::string, std::string>> Rows(const std::string& db) {
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "SELECT id, v FROM prefs", -1, &s, nullptr);
    std::vector<std::pair<std::string, std::string>> rows;
    while (sqlite3_step(s) == SQLITE_ROW) {
      auto blob = [&](int c) {
        return std::string(static_cast<const char*>(sqlite3_column_blob(s, c)),
                           size_t(sqlite3_column_bytes(s, c)));
      };
      rows.emplace_back(blob(0), blob(1));
    }
    sqlite3_finalize(s);
    sqlite3_close(h);
    return rows;
  }
  static void PutRow(const std::string& db, const std::string& id, const std::string& v) {
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "INSERT OR REPLACE INTO prefs(id, v) VALUES(?1, ?2)", -1, &s, nullptr);
    sqlite3_bind_blob(s, 1, id.data(), int(id.size()), SQLITE_STATIC);
    sqlite3_bind_blob(s, 2, v.data(), int(v.size()), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
    sqlite3_close(h);
  }

  std::string dir_;
  std::vector<std::string> made_;
};

TEST_F(PrefsStoreTest, TypedValuesSurviveReopen) {
  const std::string korean = "처음으로 돌아가기";
  const std::string chinese = "回到开始 Yes";
  {
    PrefsStore s;
    PrefsOpenResult r = s.Open(dir_);
    EXPECT_EQ(r.status, PrefsOpenStatus::CreatedNew) << r.message;
    EXPECT_TRUE(s.SetString("0", "1.5 A"));
    EXPECT_TRUE(s.SetString("ko", korean));
    EXPECT_TRUE(s.SetString("zh", chinese));
    EXPECT_TRUE(s.SetString("empty", ""));
    EXPECT_TRUE(s.SetString("nul", std::string("a\0b", 3)));
    EXPECT_TRUE(s.SetString("long", std::string(5000, 'x')));
    EXPECT_TRUE(s.SetInt("min", INT_MIN));
    EXPECT_TRUE(s.SetInt("max", INT_MAX));
    EXPECT_TRUE(s.SetInt("2", 7));
    EXPECT_TRUE(s.SetFloat("5", -0.1f));
    EXPECT_TRUE(s.SetFloat("big", 1.234568e7f));
    EXPECT_TRUE(s.SetFloat("nan", std::nanf("")));
    EXPECT_TRUE(s.SetBool("12", true));
    EXPECT_TRUE(s.SetBool("0inhouseInstalled", false));
    EXPECT_TRUE(s.SetInt("gone", 1));
    EXPECT_TRUE(s.DeleteKey("gone"));
  }
  PrefsStore s;
  PrefsOpenResult r = s.Open(dir_);
  ASSERT_EQ(r.status, PrefsOpenStatus::Ok) << r.message;
  EXPECT_EQ(r.message.find('\n'), std::string::npos);
  EXPECT_EQ(s.GetString("0"), "1.5 A");
  EXPECT_EQ(s.GetString("ko"), korean);
  EXPECT_EQ(s.GetString("zh"), chinese);
  EXPECT_TRUE(s.HasKey("empty"));
  EXPECT_EQ(s.GetString("empty", "default"), "");
  EXPECT_EQ(s.GetString("nul"), std::string("a\0b", 3));
  EXPECT_EQ(s.GetString("long"), std::string(5000, 'x'));
  EXPECT_EQ(s.GetInt("min"), INT_MIN);
  EXPECT_EQ(s.GetInt("max"), INT_MAX);
  EXPECT_EQ(s.GetInt("2"), 7);
  EXPECT_EQ(s.GetFloat("5"), -0.1f);
  EXPECT_EQ(s.GetFloat("big"), 1.234568e7f);
  EXPECT_TRUE(std::isnan(s.GetFloat("nan")));
  EXPECT_TRUE(s.GetBool("12"));
  EXPECT_TRUE(s.HasKey("0inhouseInstalled"));
  EXPECT_FALSE(s.GetBool("0inhouseInstalled", true));

  // Missing keys and keys of another type give the caller's default.
  EXPECT_FALSE(s.HasKey("gone"));
  EXPECT_FALSE(s.HasKey("3"));
  EXPECT_EQ(s.GetString("3"), "");
  EXPECT_EQ(s.GetInt("3"), 0);
  EXPECT_EQ(s.GetFloat("3", 2.5f), 2.5f);
  EXPECT_FALSE(s.GetBool("3"));
  EXPECT_EQ(s.GetString("2", "x"), "x");
  EXPECT_EQ(s.GetFloat("2"), 0.f);
  EXPECT_EQ(s.GetInt("12", -1), -1);
  EXPECT_FALSE(s.damaged());
}

TEST_F(PrefsStoreTest, FileHidesNamesAndValuesAndKeyIsPrivate) {
  {
    PrefsStore s;
    s.Open(dir_);
    s.SetString("SaveString", "1.5 A%120%7%7%3%");
    s.SetString("currentGoldKey", "visible?");
  }
  std::string bytes = ReadFile(Db());
  for (const char* secret : {"SaveString", "1.5 A%120", "currentGoldKey", "visible?"})
    EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
  struct stat st;
  ASSERT_EQ(::stat((dir_ + "/prefs.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
}

TEST_F(PrefsStoreTest, TransactionsCommitOrLeaveNoTrace) {
  PrefsStore s;
  s.Open(dir_);
  s.SetInt("kept", 1);
  {
    PrefsStore::Transaction t(s);
    s.SetInt("kept", 2);
    s.SetInt("new", 3);
    s.DeleteKey("kept");
    s.SetString("other", "x");
  }  // no Commit: everything is undone, in memory and on disk
  EXPECT_EQ(s.GetInt("kept"), 1);
  EXPECT_FALSE(s.HasKey("new"));
  EXPECT_FALSE(s.HasKey("other"));
  {
    PrefsStore::Transaction outer(s);
    s.SetInt("a", 1);
    {
      PrefsStore::Transaction inner(s);
      s.SetInt("b", 2);
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_TRUE(s.inTransaction());
    EXPECT_TRUE(outer.Commit());
  }
  {
    PrefsStore::Transaction outer(s);
    s.SetInt("c", 1);
    { PrefsStore::Transaction inner(s); }  // dropped: the whole save is off
    EXPECT_FALSE(s.SetInt("d", 1));       // and nothing slips through alone
    EXPECT_FALSE(outer.Commit());
  }
  EXPECT_FALSE(s.HasKey("c"));
  EXPECT_FALSE(s.Commit());  // nothing open
  s.Close();
  PrefsStore again;
  again.Open(dir_);
  EXPECT_EQ(again.GetInt("kept"), 1);
  EXPECT_FALSE(again.HasKey("new"));
  EXPECT_EQ(again.GetInt("a"), 1);
  EXPECT_EQ(again.GetInt("b"), 2);
  EXPECT_FALSE(again.HasKey("c"));
  EXPECT_FALSE(again.HasKey("d"));
}

// A save writes only what changed. A value the file holds as it is keeps its
// row's bytes; anything else is written and reads back as set: a new value,
// the same bits under another type, -0 over 0, a row that failed its check.
TEST_F(PrefsStoreTest, OnlyValuesThatChangedAreWrittenAgain) {
  struct Case {
    const char* key;
    std::function<bool(PrefsStore&)> first, again;
    bool rewritten;
  };
  const std::vector<Case> cases = {
      {"same int", [](PrefsStore& s) { return s.SetInt("same int", 5); }, [](PrefsStore& s) { return s.SetInt("same int", 5); }, false},
      {"same text", [](PrefsStore& s) { return s.SetString("same text", "처음으로"); },
       [](PrefsStore& s) { return s.SetString("same text", "처음으로"); }, false},
      {"same nan", [](PrefsStore& s) { return s.SetFloat("same nan", std::nanf("")); },
       [](PrefsStore& s) { return s.SetFloat("same nan", std::nanf("")); }, false},
      {"changed", [](PrefsStore& s) { return s.SetInt("changed", 1); }, [](PrefsStore& s) { return s.SetInt("changed", 2); }, true},
      {"minus zero", [](PrefsStore& s) { return s.SetFloat("minus zero", 0.f); },
       [](PrefsStore& s) { return s.SetFloat("minus zero", -0.f); }, true},
      {"int to float", [](PrefsStore& s) { return s.SetInt("int to float", 0); },
       [](PrefsStore& s) { return s.SetFloat("int to float", 0.f); }, true},
      {"tampered", [](PrefsStore& s) { return s.SetInt("tampered", 9); }, [](PrefsStore& s) { return s.SetInt("tampered", 9); }, true},
  };
  std::map<std::string, std::string> idOf;  // key -> row id, learnt as each row appears
  {
    PrefsStore s;
    s.Open(dir_);
    for (const Case& c : cases) {
      const auto rows = Rows(Db());
      const std::map<std::string, std::string> before(rows.begin(), rows.end());
      ASSERT_TRUE(c.first(s)) << c.key;
      for (const auto& [id, v] : Rows(Db()))
        if (!before.count(id)) idOf[c.key] = id;
    }
  }
  std::map<std::string, std::string> written;
  for (const auto& [id, v] : Rows(Db())) written[id] = v;
  std::string tampered = written[idOf["tampered"]];
  tampered[tampered.size() / 2] ^= 1;
  PutRow(Db(), idOf["tampered"], tampered);
  written[idOf["tampered"]] = tampered;
  {
    PrefsStore s;
    EXPECT_EQ(s.Open(dir_).damagedValues, 1);
    PrefsStore::Transaction t(s);
    for (const Case& c : cases) EXPECT_TRUE(c.again(s)) << c.key;
    EXPECT_TRUE(t.Commit());
  }
  std::map<std::string, std::string> now;
  for (const auto& [id, v] : Rows(Db())) now[id] = v;
  for (const Case& c : cases) EXPECT_EQ(now.at(idOf[c.key]) != written.at(idOf[c.key]), c.rewritten) << c.key;

  PrefsStore s;
  EXPECT_EQ(s.Open(dir_).damagedValues, 0);
  EXPECT_EQ(s.GetInt("same int"), 5);
  EXPECT_EQ(s.GetString("same text"), "처음으로");
  EXPECT_TRUE(std::isnan(s.GetFloat("same nan")));
  EXPECT_EQ(s.GetInt("changed"), 2);
  EXPECT_TRUE(std::signbit(s.GetFloat("minus zero", 1.f)));
  EXPECT_EQ(s.GetInt("int to float", -1), -1);
  EXPECT_EQ(s.GetFloat("int to float", -1.f), 0.f);
  EXPECT_EQ(s.GetInt("tampered"), 9);
}

TEST_F(PrefsStoreTest, SaveThatCannotStartWritesNothing) {
  PrefsStore s;
  s.Open(dir_);
  s.SetInt("1", 1);
  sqlite3* other = nullptr;  // another process holding the write lock
  sqlite3_open(Db().c_str(), &other);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    PrefsStore::Transaction t(s);  // times out waiting for the lock
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The lock is free now, yet these must not be committed one by one.
    EXPECT_FALSE(s.SetInt("1", 2));
    EXPECT_FALSE(s.SetInt("2", 2));
    EXPECT_FALSE(t.Commit());
  }
  EXPECT_EQ(s.GetInt("1"), 1);
  EXPECT_FALSE(s.HasKey("2"));
  EXPECT_TRUE(s.SetInt("2", 2));  // and the store works again afterwards
}

TEST_F(PrefsStoreTest, AnotherInstallsFileIsKeptAside) {
  std::string otherDir = MakeDir();
  {
    PrefsStore mine;
    mine.Open(dir_);
    PrefsStore theirs;
    theirs.Open(otherDir);
    theirs.SetInt("1", 500);
  }
  fs::copy_file(otherDir + "/prefs.db", Db(), fs::copy_options::overwrite_existing);
  std::string original = ReadFile(Db());

  PrefsStore s;
  PrefsOpenResult r = s.Open(dir_);
  EXPECT_EQ(r.status, PrefsOpenStatus::DamagedKeptAside);
  EXPECT_NE(r.message.find("another install"), std::string::npos) << r.message;
  ASSERT_EQ(Aside(), std::vector<std::string>{r.keptAside});
  EXPECT_EQ(ReadFile(r.keptAside), original);
  EXPECT_FALSE(s.HasKey("1"));
  EXPECT_TRUE(s.SetInt("1", 7));
  s.Close();
  EXPECT_EQ(s.Open(dir_).status, PrefsOpenStatus::Ok);
  EXPECT_EQ(s.GetInt("1"), 7);
}

TEST_F(PrefsStoreTest, UnreadableFilesAreKeptAsideWithoutCrashing) {
  std::string full;
  {
    PrefsStore s;
    s.Open(dir_);
    PrefsStore::Transaction t(s);
    for (int i = 0; i < 300; ++i) s.SetString(std::to_string(i) + "key", std::string(40, char('a' + i % 26)));
    t.Commit();
  }
  full = ReadFile(Db());
  ASSERT_GT(full.size(), 8192u);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"text", "this is not a database at all"},
      {"random bytes", [] {
         std::mt19937 rng(7);
         std::string b(8192, '\0');
         for (char& c : b) c = char(rng());
         return b;
       }()},
      {"header only", full.substr(0, 50)},
      {"first page only", full.substr(0, 4096)},
      {"cut in half", full.substr(0, full.size() / 2)},
      {"last page missing", full.substr(0, full.size() - 4096)},
  };
  for (const Case& c : cases) {
    for (const std::string& a : Aside()) fs::remove(a);
    WriteFile(Db(), c.bytes);
    PrefsStore s;
    PrefsOpenResult r = s.Open(dir_);
    EXPECT_EQ(r.status, PrefsOpenStatus::DamagedKeptAside) << c.what << ": " << r.message;
    EXPECT_TRUE(ReadFile(r.keptAside) == c.bytes) << c.what;  // kept byte for byte
    EXPECT_EQ(s.size(), 0u) << c.what;
    EXPECT_TRUE(s.SetInt("after", 1)) << c.what;
    s.Close();
    EXPECT_EQ(s.Open(dir_).status, PrefsOpenStatus::Ok) << c.what;
  }
  // An empty file holds nothing to keep: it simply becomes a new store.
  for (const std::string& a : Aside()) fs::remove(a);
  WriteFile(Db(), "");
  PrefsStore s;
  EXPECT_EQ(s.Open(dir_).status, PrefsOpenStatus::CreatedNew);
  EXPECT_TRUE(Aside().empty());
}

TEST_F(PrefsStoreTest, TamperedValueReadsAsMissingAndRaisesDamaged) {
  std::string otherDir = MakeDir();
  enum Kind { kFlippedByte, kValueOfAnotherKey, kValueOfAnotherInstall };
  for (Kind kind : {kFlippedByte, kValueOfAnotherKey, kValueOfAnotherInstall}) {
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    std::string idA, idB, vA, vB;
    {
      PrefsStore s;
      s.Open(dir_);
      s.SetInt("a", 11);
      idA = Rows(Db()).at(0).first;
      s.SetInt("b", 22);
      for (auto& [id, v] : Rows(Db())) (id == idA ? vA : (idB = id, vB)) = v;
    }
    std::string forged = vA;
    if (kind == kFlippedByte) forged[forged.size() / 2] ^= 0x01;
    if (kind == kValueOfAnotherKey) forged = vB;
    if (kind == kValueOfAnotherInstall) {
      PrefsStore theirs;
      fs::remove_all(otherDir);
      theirs.Open(otherDir);
      theirs.SetInt("a", 11);
      theirs.Close();
      forged = Rows(otherDir + "/prefs.db").at(0).second;
    }
    PutRow(Db(), idA, forged);

    PrefsStore s;
    PrefsOpenResult r = s.Open(dir_);
    EXPECT_EQ(r.status, PrefsOpenStatus::Ok) << kind;
    EXPECT_EQ(r.damagedValues, 1) << kind;
    EXPECT_EQ(s.GetInt("b"), 22) << kind;
    EXPECT_FALSE(s.damaged()) << kind;  // only touching the bad value raises it
    EXPECT_EQ(s.GetInt("a", -1), -1) << kind;
    EXPECT_TRUE(s.damaged()) << kind;
    s.ClearDamaged();
    EXPECT_FALSE(s.HasKey("a")) << kind;
    EXPECT_TRUE(s.damaged()) << kind;

    // Writing the key again repairs it.
    s.ClearDamaged();
    s.SetInt("a", 33);
    s.Close();
    r = s.Open(dir_);
    EXPECT_EQ(r.damagedValues, 0) << kind;
    EXPECT_EQ(s.GetInt("a"), 33) << kind;
  }
}

TEST_F(PrefsStoreTest, KeyFileWithATrailingNewlineStillReads) {
  {
    PrefsStore s;
    s.Open(dir_);
    s.SetInt("1", 123);
  }
  const std::string key = ReadFile(dir_ + "/prefs.key");
  for (const char* tail : {"\n", "\r\n"}) {
    WriteFile(dir_ + "/prefs.key", key + tail);
    PrefsStore s;
    const PrefsOpenResult r = s.Open(dir_);
    EXPECT_EQ(r.status, PrefsOpenStatus::Ok) << r.message;
    EXPECT_EQ(s.GetInt("1"), 123);
    EXPECT_TRUE(Aside().empty());
  }
  // Anything else beyond the 32 bytes is not this install's key.
  WriteFile(dir_ + "/prefs.key", key + "x");
  PrefsStore s;
  EXPECT_EQ(s.Open(dir_).status, PrefsOpenStatus::DamagedKeptAside);
}

TEST_F(PrefsStoreTest, DamagedRowsAreCountedWhateverKeyTheyHeld) {
  {
    PrefsStore s;
    s.Open(dir_);
    s.SetInt("a", 1);
    s.SetInt("b", 2);
  }
  auto rows = Rows(Db());
  std::string bent = rows.at(0).first;
  bent[0] ^= 0x10;
  PutRow(Db(), bent, rows.at(0).second);
  PrefsStore s;
  const PrefsOpenResult r = s.Open(dir_);
  EXPECT_EQ(r.damagedValues, 1);
  EXPECT_EQ(s.damagedRows(), 1);
  // Writing every key again does not repair a row no key names; erasing does.
  s.SetInt("a", 1);
  s.SetInt("b", 2);
  EXPECT_EQ(s.damagedRows(), 1);
  EXPECT_TRUE(s.EraseDamagedRows());
  s.Close();
  EXPECT_EQ(s.Open(dir_).damagedValues, 0);
  EXPECT_EQ(s.GetInt("a"), 1);
  EXPECT_EQ(s.GetInt("b"), 2);
}

TEST_F(PrefsStoreTest, LinksInTheDataDirectoryAreNeverWrittenThrough) {
  const std::string outside = MakeDir();
  const std::string theirs = outside + "/theirs.db";  // another program's database, its own journal
  {
    sqlite3* h = nullptr;
    sqlite3_open(theirs.c_str(), &h);
    sqlite3_exec(h, "CREATE TABLE t(x); INSERT INTO t VALUES(1)", nullptr, nullptr, nullptr);
    sqlite3_close(h);
  }
  const std::string empty = outside + "/empty";
  struct Case {
    const char* link;
    std::string target;
  } cases[] = {{"prefs.db", empty}, {"prefs.db", theirs}, {"prefs.db-wal", empty}, {"prefs.key", empty}};
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    WriteFile(empty, "");
    const std::string before = ReadFile(c.target);
    fs::create_symlink(c.target, dir_ + "/" + c.link);
    PrefsStore s;
    const PrefsOpenResult r = s.Open(dir_);
    EXPECT_EQ(r.status, PrefsOpenStatus::DamagedKeptAside) << c.link << ": " << r.message;
    EXPECT_TRUE(s.SetInt("1", 5)) << c.link;
    s.Close();
    EXPECT_EQ(ReadFile(c.target), before) << c.link << " -> " << c.target;
    EXPECT_FALSE(fs::exists(c.target + "-wal")) << c.link;
    // The link itself is kept, aside, as it was.
    int links = 0;
    for (const auto& e : fs::directory_iterator(dir_))
      links += e.is_symlink() && e.path().filename().string().rfind(std::string(c.link) + ".damaged-", 0) == 0;
    EXPECT_EQ(links, 1) << c.link;
    EXPECT_EQ(s.Open(dir_).status, PrefsOpenStatus::Ok) << c.link;
    EXPECT_EQ(s.GetInt("1"), 5) << c.link;
  }
}

TEST_F(PrefsStoreTest, ReadOnlyOrFullDiskReadsTheSaveAndNeverWritesIt) {
  enum Kind { kReadOnly, kReadOnlyWithTheSaveInTheLog, kFull };
  for (Kind kind : {kReadOnly, kReadOnlyWithTheSaveInTheLog, kFull}) {
    const fs::path disk = fs::path(MakeDir()) / "disk";
    TmpfsMount m(disk, 1024);
    DF_NEED_MOUNT(m);
    {
      PrefsStore s;
      s.Open(disk);
      s.SetInt("1", 123);
    }
    if (kind == kReadOnlyWithTheSaveInTheLog) {
      // Killed after a commit: the newest save is only in the write-ahead log.
      const pid_t child = ::fork();
      if (child == 0) {
        PrefsStore s;
        s.Open(disk);
        s.SetInt("1", 456);
        ::_exit(0);
      }
      ::waitpid(child, nullptr, 0);
      ASSERT_TRUE(fs::exists(disk / "prefs.db-wal"));
    }
    const std::string before = ReadFile(disk / "prefs.db");
    if (kind == kFull) m.Fill();
    else ASSERT_TRUE(m.SetReadOnly(true));

    PrefsStore s;
    const PrefsOpenResult r = s.Open(disk);
    EXPECT_EQ(r.status, PrefsOpenStatus::Ok) << kind << ": " << r.message;
    EXPECT_TRUE(r.readOnly) << kind;
    EXPECT_FALSE(s.writable()) << kind;
    EXPECT_NE(r.message.find("progress will not be saved"), std::string::npos) << r.message;
    EXPECT_EQ(s.GetInt("1"), kind == kReadOnlyWithTheSaveInTheLog ? 456 : 123) << kind;
    // Nothing reaches the file, not even a transaction's worth.
    EXPECT_FALSE(s.SetInt("1", 0)) << kind;
    PrefsStore::Transaction t(s);
    s.SetInt("2", 1);
    EXPECT_FALSE(t.Commit()) << kind;
    s.Close();
    EXPECT_EQ(ReadFile(disk / "prefs.db"), before) << kind;
    if (kind == kFull) {
      fs::remove(disk / "filler");
      fs::remove(disk / "filler-tail");
      EXPECT_EQ(s.Open(disk).status, PrefsOpenStatus::Ok);
      EXPECT_TRUE(s.writable());
      EXPECT_EQ(s.GetInt("1"), 123);
      s.Close();
    } else {
      m.SetReadOnly(false);
    }
  }
}

TEST_F(PrefsStoreTest, OneProcessHoldsTheDataDirectory) {
  auto otherProcessGets = [&] {
    const pid_t child = ::fork();
    if (child == 0) {
      DataDirLock other;
      ::_exit(int(other.Acquire(dir_)));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return DataDirLock::Result(WEXITSTATUS(status));
  };
  DataDirLock mine;
  ASSERT_EQ(mine.Acquire(dir_), DataDirLock::Result::Locked);
  EXPECT_EQ(otherProcessGets(), DataDirLock::Result::Busy);
  mine.Release();
  EXPECT_EQ(otherProcessGets(), DataDirLock::Result::Locked);  // and a process that ends lets go

  EXPECT_TRUE(fs::is_empty(dir_));  // holding the directory writes nothing in it
}

// A store written by the first layout (tests/engine/fixtures/store_format1, a
// game's save: 321 gems, farthest stage 14, demon level 9, 1.5 B gold, music
// at 0.25) moves to the current layout on its first open, losing nothing.
TEST_F(PrefsStoreTest, StoreOfTheFirstLayoutMovesToTheCurrentOneLosingNothing) {
  const fs::path fixture = fs::path(DF_SOURCE_DIR) / "tests/engine/fixtures/store_format1";
  for (const char* name : {"prefs.db", "prefs.key"}) fs::copy_file(fixture / name, fs::path(dir_) / name);
  auto format = [&] {
    sqlite3* h = nullptr;
    sqlite3_open_v2(Db().c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT v FROM meta WHERE k = 'format'", -1, &st, nullptr);
    std::string f;
    if (sqlite3_step(st) == SQLITE_ROW)
      f.assign(static_cast<const char*>(sqlite3_column_blob(st, 0)), size_t(sqlite3_column_bytes(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(h);
    return f;
  };
  ASSERT_EQ(format(), "1");
  const size_t rows = Rows(Db()).size();
  auto expectTheSave = [&](PrefsStore& s) {
    EXPECT_EQ(s.size(), rows);
    EXPECT_EQ(s.GetString("0"), "1.5 B");
    EXPECT_EQ(s.GetInt("1"), 321);
    EXPECT_EQ(s.GetInt("3"), 14);
    EXPECT_EQ(s.GetInt("13"), 9);
    EXPECT_EQ(s.GetFloat("9"), 0.25f);
    EXPECT_TRUE(s.GetBool("12"));
    EXPECT_EQ(s.GetInt("3upgradeLevel"), 7);
    EXPECT_EQ(s.GetString("SaveString").rfind("1.5 B%321%14%14%", 0), 0u);
    EXPECT_EQ(s.damagedRows(), 0);
  };
  {
    PrefsStore s;
    const PrefsOpenResult r = s.Open(dir_);
    ASSERT_EQ(r.status, PrefsOpenStatus::Ok) << r.message;
    expectTheSave(s);
    EXPECT_TRUE(s.SetInt("1", 322));
    EXPECT_TRUE(s.SetInt("1", 321));
  }
  EXPECT_EQ(format(), "2");
  EXPECT_EQ(Rows(Db()).size(), rows);
  PrefsStore s;
  ASSERT_EQ(s.Open(dir_).status, PrefsOpenStatus::Ok);
  expectTheSave(s);
  EXPECT_TRUE(Aside().empty());

  // A damaged row of the old layout still counts as damage after the move.
  s.Close();
  fs::remove(Db());
  fs::copy_file(fixture / "prefs.db", Db());
  auto old = Rows(Db());
  std::string bent = old.at(5).second;
  bent[bent.size() / 2] ^= 0x01;
  PutRow(Db(), old.at(5).first, bent);
  const PrefsOpenResult r = s.Open(dir_);
  EXPECT_EQ(r.damagedValues, 1) << r.message;
  EXPECT_EQ(s.size(), rows - 1);
  s.Close();
  EXPECT_EQ(format(), "2");
  EXPECT_EQ(s.Open(dir_).damagedValues, 1);
}

TEST_F(PrefsStoreTest, UnusableDirectoryKeepsValuesInMemoryOnly) {
  std::string notADir = dir_ + "/file";
  WriteFile(notADir, "x");
  PrefsStore s;
  PrefsOpenResult r = s.Open(notADir);
  EXPECT_EQ(r.status, PrefsOpenStatus::Failed);
  EXPECT_FALSE(r.message.empty());
  EXPECT_FALSE(s.IsOpen());
  EXPECT_FALSE(s.SetInt("1", 5));  // not saved, and says so
  EXPECT_EQ(s.GetInt("1"), 5);
  PrefsStore::Transaction t(s);
  EXPECT_FALSE(t.Commit());
}

TEST_F(PrefsStoreTest, DataDirectoryResolution) {
  auto env = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    v ? ::setenv(name, v->c_str(), 1) : ::unsetenv(name);
  };
  std::optional<std::string> xdg = env("XDG_DATA_HOME"), home = env("HOME");

  ::setenv("XDG_DATA_HOME", (dir_ + "/xdg").c_str(), 1);
  ::setenv("HOME", (dir_ + "/home").c_str(), 1);
  EXPECT_EQ(PrefsStore::DefaultDataDir(), dir_ + "/xdg/demon-forge");
  EXPECT_TRUE(fs::is_directory(dir_ + "/xdg/demon-forge"));
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(PrefsStore::DefaultDataDir(), dir_ + "/home/.local/share/demon-forge");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(PrefsStore::DefaultDataDir(), dir_ + "/home/.local/share/demon-forge");
  EXPECT_EQ(PrefsStore::DefaultDataDir(dir_ + "/given/"), dir_ + "/given");
  std::string error;
  WriteFile(dir_ + "/blocker", "");
  EXPECT_EQ(PrefsStore::DefaultDataDir(dir_ + "/blocker/sub", &error), "");
  EXPECT_FALSE(error.empty());

  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
}

// One save: ~300 keys of the three kinds, all carrying the same generation.
void SaveGeneration(PrefsStore& s, int gen) {
  PrefsStore::Transaction t(s);
  for (int i = 0; i < 100; ++i) {
    s.SetInt(std::to_string(i) + "int", gen);
    s.SetFloat(std::to_string(i) + "float", float(gen));
    s.SetString(std::to_string(i) + "text", "generation " + std::to_string(gen) + std::string(20, '.'));
  }
  t.Commit();
}

// The generation every key of the store carries; -1 if they disagree, 0 if empty.
int GenerationOf(const PrefsStore& s) {
  if (s.size() == 0) return 0;
  int gen = s.GetInt("0int", -1);
  for (int i = 0; i < 100; ++i) {
    if (s.GetInt(std::to_string(i) + "int", -1) != gen ||
        s.GetFloat(std::to_string(i) + "float", -1.f) != float(gen) ||
        s.GetString(std::to_string(i) + "text") !=
            "generation " + std::to_string(gen) + std::string(20, '.'))
      return -1;
  }
  return s.size() == 300 ? gen : -1;
}

// A first start killed while it makes the store leaves no store or a whole
// empty one: the next start makes or reads it without calling anything
// damaged, and nothing of the half-made one is left behind.
TEST_F(PrefsStoreTest, KilledWhileMakingTheStoreLeavesNoneOrAWholeOne) {
  std::mt19937 rng(20261224);
  std::uniform_int_distribution<int> delayUs(0, 4'000);
  int readBack = 0;
  for (int round = 0; round < 40; ++round) {
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PrefsStore s;
      s.Open(dir_);
      ::pause();  // the kill comes during or after the open
    }
    // Every eighth child is given time to finish, however busy the machine.
    std::this_thread::sleep_for(std::chrono::microseconds(round % 8 == 7 ? 200'000 : delayUs(rng)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    PrefsStore s;
    PrefsOpenResult r = s.Open(dir_);
    ASSERT_TRUE(r.status == PrefsOpenStatus::Ok || r.status == PrefsOpenStatus::CreatedNew)
        << "round " << round << ": " << r.message;
    readBack += r.status == PrefsOpenStatus::Ok;
    EXPECT_TRUE(Aside().empty()) << "round " << round;
    ASSERT_TRUE(s.SetInt("after", round));
    s.Close();
    for (const auto& e : fs::directory_iterator(dir_))
      EXPECT_EQ(e.path().filename().string().find(".new"), std::string::npos) << "round " << round << ": " << e.path();
    ASSERT_EQ(s.Open(dir_).status, PrefsOpenStatus::Ok) << "round " << round;
    EXPECT_EQ(s.GetInt("after", -1), round) << "round " << round;
  }
  EXPECT_GT(readBack, 0);  // some children finished the store before the kill
}

TEST_F(PrefsStoreTest, KilledMidSaveLeavesOneWholeSave) {
  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> delayUs(0, 30'000);
  int last = 0, advanced = 0;
  for (int round = 0; round < 30; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PrefsStore s;
      s.Open(dir_);
      // Says so once the store is open, so that a slow start on a busy machine
      // does not take the kill before any save.
      (void)!::write(ready[1], "r", 1);
      for (int gen = GenerationOf(s) + 1;; ++gen) SaveGeneration(s, gen);
    }
    ::close(ready[1]);
    char byte = 0;
    EXPECT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    PrefsStore s;
    PrefsOpenResult r = s.Open(dir_);
    ASSERT_TRUE(r.status == PrefsOpenStatus::Ok || r.status == PrefsOpenStatus::CreatedNew)
        << "round " << round << ": " << r.message;
    EXPECT_EQ(r.damagedValues, 0);
    int gen = GenerationOf(s);
    ASSERT_GE(gen, last) << "round " << round << ": a mixed or lost save";
    advanced += gen > last;
    last = gen;
  }
  EXPECT_GT(advanced, 10);  // the children really were saving when killed
}

// SetAll writes the rows the setters would, one by one: new keys, changed
// values, a float's sign, a type change and a damaged row are written (on
// helper threads for a batch this size), unchanged rows keep their bytes, and
// a rollback takes it all back.
TEST_F(PrefsStoreTest, SetAllWritesWhatTheSettersWould) {
  const std::string other = MakeDir();
  // Fills a store; answers the row id of "k3", set last to learn it.
  auto start = [](PrefsStore& s, const std::string& db) {
    for (int i = 0; i < 150; ++i)
      if (i != 3) {
        EXPECT_TRUE(s.SetInt("k" + std::to_string(i), i));
      }
    EXPECT_TRUE(s.SetFloat("zero", 0.f));
    EXPECT_TRUE(s.SetInt("was int", 3));
    const auto rows = Rows(db);
    const std::map<std::string, std::string> had(rows.begin(), rows.end());
    EXPECT_TRUE(s.SetInt("k3", 3));
    for (const auto& [id, v] : Rows(db))
      if (!had.count(id)) return id;
    return std::string();
  };
  std::vector<PrefsStore::Item> items;
  for (int i = 0; i < 300; ++i) items.push_back({"k" + std::to_string(i), i % 3 == 0 ? i : i + 1});  // same, changed, new
  items.push_back({"zero", -0.f});
  items.push_back({"was int", 3.f});
  items.push_back({"text", std::string("처음으로")});
  items.push_back({"flag", true});
  // A damaged row in both: its key is written again although its value is the same.
  for (const std::string& d : {dir_, other}) {
    std::string id;
    {
      PrefsStore s;
      s.Open(d);
      id = start(s, d + "/prefs.db");
    }
    ASSERT_FALSE(id.empty());
    const auto rows = Rows(d + "/prefs.db");
    std::string v = std::map<std::string, std::string>(rows.begin(), rows.end()).at(id);
    v[v.size() / 2] ^= 1;
    PutRow(d + "/prefs.db", id, v);
  }
  const auto before = Rows(Db());
  {
    PrefsStore a, b;
    ASSERT_EQ(a.Open(dir_).damagedValues, 1);
    ASSERT_EQ(b.Open(other).damagedValues, 1);
    {
      PrefsStore::Transaction t(a);
      std::vector<PrefsStore::Item> copy = items;
      EXPECT_TRUE(a.SetAll(copy));
      EXPECT_EQ(a.GetInt("k299"), 300);
    }  // rolled back
    EXPECT_EQ(a.GetInt("k1"), 1);
    EXPECT_FALSE(a.HasKey("k299"));
    EXPECT_EQ(a.damagedRows(), 1);
    std::vector<PrefsStore::Item> copy = items;
    EXPECT_TRUE(a.SetAll(copy));
    PrefsStore::Transaction t(b);
    for (const PrefsStore::Item& item : items) {
      const bool set = std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return b.SetString(item.key, v);
            if constexpr (std::is_same_v<T, int>) return b.SetInt(item.key, v);
            if constexpr (std::is_same_v<T, float>) return b.SetFloat(item.key, v);
            if constexpr (std::is_same_v<T, bool>) return b.SetBool(item.key, v);
          },
          item.value);
      EXPECT_TRUE(set) << item.key;
    }
    EXPECT_TRUE(t.Commit());
  }
  const auto after = Rows(Db());
  const auto setters = Rows(other + "/prefs.db");
  EXPECT_EQ(after.size(), setters.size());
  const std::map<std::string, std::string> was(before.begin(), before.end()), now(after.begin(), after.end());
  size_t kept = 0;  // each store has its own key, so only the counts compare across them
  for (const auto& [id, v] : now) kept += was.count(id) && was.at(id) == v;
  EXPECT_EQ(kept, 49u);  // k0, k6, k9 ... k147: k3 was damaged, the rest changed

  PrefsStore a, b;
  ASSERT_EQ(a.Open(dir_).damagedValues, 0);
  ASSERT_EQ(b.Open(other).damagedValues, 0);
  EXPECT_EQ(a.size(), b.size());
  for (const PrefsStore::Item& item : items) {
    EXPECT_EQ(a.GetInt(item.key, -7), b.GetInt(item.key, -7)) << item.key;
    EXPECT_EQ(a.GetString(item.key, "-"), b.GetString(item.key, "-")) << item.key;
    EXPECT_EQ(a.GetBool(item.key, false), b.GetBool(item.key, false)) << item.key;
    EXPECT_EQ(std::signbit(a.GetFloat(item.key, 9.f)), std::signbit(b.GetFloat(item.key, 9.f))) << item.key;
    EXPECT_EQ(a.GetFloat(item.key, 9.f), b.GetFloat(item.key, 9.f)) << item.key;
  }
  EXPECT_TRUE(std::signbit(a.GetFloat("zero", 1.f)));
  EXPECT_EQ(a.GetInt("was int", -1), -1);
}

// A commit whose sync is left to a background thread or to the close is in
// the log at once: a process that ends before either (killed, or _exit as the
// game's end does) leaves it readable, and a store closed after it holds it in
// prefs.db alone. A new store's first save holds whatever the process does.
TEST_F(PrefsStoreTest, SavesSyncedLaterSurviveAnEndBeforeTheSync) {
  struct Case {
    const char* what;
    PrefsStore::Sync sync;
    bool close;     // Close before the end
    bool thenNow;   // a commit synced at once follows
  };
  const Case cases[] = {
      {"soon, then the end", PrefsStore::Sync::Soon, false, false},
      {"by close, then the end", PrefsStore::Sync::ByClose, false, false},
      {"soon, a save, the end", PrefsStore::Sync::Soon, false, true},
      {"by close, closed", PrefsStore::Sync::ByClose, true, false},
      {"soon, closed", PrefsStore::Sync::Soon, true, false},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PrefsStore s;
      bool ok = s.Open(dir_).status == PrefsOpenStatus::CreatedNew;
      PrefsStore::Transaction t(s, c.sync);
      ok = s.SetInt("a", 7) && s.SetString("b", "처음") && t.Commit() && ok;
      if (c.thenNow) ok = s.SetInt("c", 9) && ok;
      if (c.close) ok = s.Close() && ok;
      ::_exit(ok ? 0 : 1);  // no destructor: the background sync may still be running
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
    std::string from = dir_;
    if (c.close) {
      EXPECT_FALSE(fs::exists(Db() + "-wal")) << c.what;
      from = MakeDir();
      fs::copy_file(Db(), from + "/prefs.db");
      fs::copy_file(dir_ + "/prefs.key", from + "/prefs.key");
    }
    PrefsStore s;
    const PrefsOpenResult r = s.Open(from);
    EXPECT_EQ(r.status, PrefsOpenStatus::Ok) << c.what << ": " << r.message;
    EXPECT_EQ(r.damagedValues, 0) << c.what;
    EXPECT_EQ(s.GetInt("a"), 7) << c.what;
    EXPECT_EQ(s.GetString("b"), "처음") << c.what;
    EXPECT_EQ(s.GetInt("c", 9), 9) << c.what;
    EXPECT_TRUE(Aside().empty()) << c.what;
  }
}

}  // namespace
}  // namespace df
