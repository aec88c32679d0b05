// What the player gets when the store cannot do its job: no data directory,
// a read-only or full disk, a second game on the same save. The game plays,
// loads what there is to load, writes nothing it should not, and says so.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/store/prefs_store.h"
#include "persistence_fixture.h"
#include "support/tmpfs_mount.h"

namespace df::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCannotSaveZh = "无法写入存储空间，游戏进度不会被保存";

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file below `dir` (the log and backup folders included) with its bytes.
std::map<std::string, std::string> Listing(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (!e.is_directory()) out[fs::relative(e.path(), dir).string()] = ReadFile(e.path());
  return out;
}

class StoreFailureTest : public HostFixture {
 protected:
  void SetUp() override {}  // each test starts its game where it needs it
  GameOptions Options() override {
    GameOptions o = HostFixture::Options();
    if (!where.empty()) o.dataDir = where.string();
    return o;
  }
  void Start() { host = std::make_unique<GameHost>(Options()); }
  int LogCount(const std::string& part) {
    int n = 0;
    for (const std::string& l : host->game().ctx().log) n += l.find(part) != std::string::npos;
    return n;
  }
  // The lasting line has been typed in after a few seconds.
  std::string ShownInstruction() {
    Run("wait 4");
    const Json j = Run("instruction");
    return j["shown"].get<bool>() ? j["text"].get<std::string>() : std::string();
  }
  fs::path where;  // the data directory, when not the fixture's own
};

TEST_F(StoreFailureTest, NoDataDirectoryPlaysWithoutSavingAndSaysSoOnce) {
  std::ofstream(dir / "file") << "x";
  where = dir / "file" / "demon-forge";
  Start();
  Run("produce");
  Run("save");
  Run("background");
  Run("foreground");
  EXPECT_EQ(LogCount("playing without saving"), 1);
  EXPECT_EQ(ShownInstruction(), kCannotSaveZh);
  Run("relaunch");  // a new process says it again, once
  EXPECT_EQ(LogCount("playing without saving"), 1);
}

TEST_F(StoreFailureTest, ReadOnlyOrFullDiskLoadsTheRealSaveAndNeverWritesOverIt) {
  for (bool full : {false, true}) {
    where = dir / (full ? "full" : "readonly");
    TmpfsMount disk(where, 2048);
    DF_NEED_MOUNT(disk);
    Start();
    Record().currentGem = 321;
    Record().farthestStage = 14;
    Run("quit");
    host.reset();
    const std::string saved = ReadFile(where / "prefs.db");
    full ? disk.Fill() : (void)disk.SetReadOnly(true);

    Start();
    EXPECT_EQ(Record().currentGem, 321) << full;
    EXPECT_EQ(Record().farthestStage, 14) << full;
    EXPECT_EQ(ShownInstruction(), kCannotSaveZh) << full;
    Record().currentGem = 0;
    Run("save");
    Run("background");
    Run("relaunch");
    EXPECT_EQ(Record().currentGem, 321) << full;  // the first run's save, not what this run played
    Run("quit");
    host.reset();
    EXPECT_EQ(ReadFile(where / "prefs.db"), saved) << full;
    disk.SetReadOnly(false);
  }
}

// Starts the game binary headless on `dir`, its standard input a pipe we hold.
struct Process {
  pid_t pid = -1;
  int in = -1;   // its standard input
  int err = -1;  // its standard error
};

Process Launch(const std::string& binary, const fs::path& dir) {
  int in[2], err[2];
  EXPECT_EQ(::pipe(in), 0);
  EXPECT_EQ(::pipe(err), 0);
  Process p;
  p.pid = ::fork();
  if (p.pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(err[1], 2);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::close(in[1]);
    ::close(err[0]);
    ::execl(binary.c_str(), binary.c_str(), "--headless", "--skip-tutorial", "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(err[1]);
  p.in = in[1];
  p.err = err[0];
  return p;
}

std::string Drain(int fd) {
  std::string out;
  char buf[512];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  ::close(fd);
  return out;
}

int Finish(Process& p) {
  if (p.in >= 0) ::close(p.in);
  p.in = -1;
  int status = 0;
  ::waitpid(p.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(StoreFailureTest, SecondGameOnTheSameSaveLeavesWithoutTouchingIt) {
  const char* binDir = std::getenv("DF_BINARY_DIR");
  ASSERT_NE(binDir, nullptr) << "DF_BINARY_DIR names the build folder";
  const std::string binary = std::string(binDir) + "/demon-forge";
  where = dir / "save";
  Start();
  Record().currentGem = 77;
  Run("quit");
  host.reset();

  Process first = Launch(binary, where);
  const std::string line = "frames 1\n";
  ASSERT_EQ(::write(first.in, line.data(), line.size()), ssize_t(line.size()));
  // The first game holds the directory before it opens the store, and an open
  // store has its write-ahead log beside it.
  for (int i = 0; i < 500 && !fs::exists(where / "prefs.db-wal"); ++i) ::usleep(10'000);
  ::usleep(200'000);
  const auto before = Listing(where);

  Process second = Launch(binary, where);
  const std::string quit = "save\nquit\n";
  (void)!::write(second.in, quit.data(), quit.size());
  const std::string said = Drain(second.err);
  EXPECT_EQ(Finish(second), 3);
  EXPECT_EQ(said, "demon-forge is already running with the save in " + where.string() + "\n");
  EXPECT_EQ(Listing(where), before);

  EXPECT_EQ(Finish(first), 0);
  Drain(first.err);
  Start();
  EXPECT_EQ(Record().currentGem, 77);
}

}  // namespace
}  // namespace df::test
