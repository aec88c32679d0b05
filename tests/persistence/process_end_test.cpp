// The game binary ends its process as soon as the save is written and the
// store closed, without tearing the scene down. Whatever way a run ends, the
// next start must find everything, in prefs.db itself (nothing left behind in
// a write-ahead log), and every answer must have reached standard output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "persistence_fixture.h"

namespace df::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

class ProcessEndTest : public HostFixture {
 protected:
  void SetUp() override {}  // the games here are separate processes until the check
  GameOptions Options() override {
    GameOptions o = HostFixture::Options();
    o.dataDir = (dir / "copy").string();
    return o;
  }
  // Runs the binary headless on dir/save with `args`; its exit status.
  int RunBinary(const std::string& args) {
    const char* binDir = std::getenv("DF_BINARY_DIR");
    EXPECT_NE(binDir, nullptr) << "DF_BINARY_DIR names the build folder";
    const std::string cmd = std::string(binDir ? binDir : ".") + "/demon-forge --headless --skip-tutorial --seed 1 --data-dir " +
                            (dir / "save").string() + " " + args + " < /dev/null > " + (dir / "out").string() + " 2> " +
                            (dir / "err").string();
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The gems a new game finds in a copy of prefs.db and its key alone.
  int GemsInTheStoreFileAlone() {
    host.reset();
    fs::remove_all(dir / "copy");
    fs::create_directories(dir / "copy");
    for (const char* f : {"prefs.db", "prefs.key"}) fs::copy_file(dir / "save" / f, dir / "copy" / f);
    host = std::make_unique<GameHost>(Options());
    const int gems = Record().currentGem;
    host.reset();
    return gems;
  }
};

TEST_F(ProcessEndTest, EveryWayOfEndingLeavesTheWholeSaveInTheStoreFile) {
  struct Case {
    const char* how;
    std::string script;
    int answers;  // JSON lines on standard output
    int gems;
  };
  const std::vector<Case> cases = {
      {"the quit command", "set DataManager.currentGem 77\nwait 6\nquit\n", 3, 77},
      {"the option panel's exit", "set DataManager.currentGem 78\ncall SaveAndLoad.ExitGame\nproduce\n", 2, 78},
      {"the end of the script", "set DataManager.currentGem 79\nwait 1\n", 2, 79},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / "script.txt") << c.script;
    ASSERT_EQ(RunBinary("--script " + (dir / "script.txt").string()), 0) << c.how;
    const auto out = Lines(dir / "out");
    EXPECT_EQ(int(out.size()), c.answers) << c.how;
    for (const std::string& l : out) EXPECT_NE(l.find("\"ok\":true"), std::string::npos) << c.how << ": " << l;
    EXPECT_FALSE(fs::exists(dir / "save" / "prefs.db-wal")) << c.how;
    EXPECT_FALSE(fs::exists(dir / "save" / "prefs.db-shm")) << c.how;
    EXPECT_EQ(GemsInTheStoreFileAlone(), c.gems) << c.how;
  }

  // A transfer ends the same way: its one line out, the store closed.
  ASSERT_EQ(RunBinary("--export-save " + (dir / "export.txt").string()), 0);
  EXPECT_EQ(Lines(dir / "out"), std::vector<std::string>{"exported the save to " + (dir / "export.txt").string()});
  EXPECT_FALSE(fs::exists(dir / "save" / "prefs.db-wal"));
  EXPECT_EQ(GemsInTheStoreFileAlone(), 79);
}

}  // namespace
}  // namespace df::test
