// host_platform_test.cpp — the installed query over a folder of desktop
// entries, and which addresses the store-page opener accepts.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>

#include "engine/platform/host_platform.h"

namespace df {
namespace {

TEST(HostPlatform, OnlyPlainIdentifiersAndWebAddressesPass) {
  struct Case {
    const char* text;
    bool appId, web;
  };
  const Case cases[] = {
      {"org.example.slimefarm", true, false},
      {"https://store.example.org/apps/x", false, true},
      {"http://example.org", false, true},
      {"../../etc/passwd", false, false},
      {"a/b", false, false},
      {".hidden", false, false},
      {"-rf", false, false},
      {"", false, false},
      {"file:///etc/passwd", false, false},
      {"javascript:alert(1)", false, false},
      {"https://", false, false},
      {"https:///path", false, false},
      {"https://x.org/a b", false, false},
      {"https://x.org/\n--help", false, false},
      {"HTTPS://X.ORG", false, false},  // kept strict: the settings are ours to write
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPlainAppId(c.text), c.appId) << c.text;
    EXPECT_EQ(IsWebAddress(c.text), c.web) << c.text;
  }
}

TEST(HostPlatform, AnInstalledApplicationIsADesktopEntryOfThatName) {
  // The folder name is fixed, so whatever an earlier run left there is cleared before the entries
  // are written.
  const std::string dir = ::testing::TempDir() + "df_host_apps";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/folder.app.desktop");  // a folder is not an entry
  std::ofstream(dir + "/org.example.good.desktop") << "# comment\n[Desktop Entry]\nName=Good\n";
  // The unnamed stream creates the file and closes it at the end of the statement, leaving zero
  // bytes and no [Desktop Entry] line.
  std::ofstream(dir + "/org.example.empty.desktop");  // half written
  std::ofstream(dir + "/../outside.desktop") << "[Desktop Entry]\n";
  XdgHostPlatform host;
  // The folder that does not exist comes first, so finding the good entry proves the search goes
  // on past it.
  host.applicationDirs = {dir + "/missing", dir};
  EXPECT_TRUE(host.IsInstalled("org.example.good"));
  EXPECT_FALSE(host.IsInstalled("org.example.empty"));
  EXPECT_FALSE(host.IsInstalled("folder.app"));
  EXPECT_FALSE(host.IsInstalled("org.example.absent"));
  EXPECT_FALSE(host.IsInstalled("../outside"));  // the entry exists, one folder up
  std::filesystem::remove_all(dir);
}

TEST(HostPlatform, TheOpenerRefusesWhatIsNotAWebAddress) {
  XdgHostPlatform host;
  host.launch = false;  // note only: a test starts no browser
  EXPECT_TRUE(host.OpenUrl("https://store.example.org/apps/x"));
  EXPECT_FALSE(host.OpenUrl("file:///etc/passwd"));
  EXPECT_FALSE(host.OpenUrl("--version"));
  // With launch off an accepted address is still noted; the two refused ones leave no entry.
  EXPECT_EQ(host.opened, std::vector<std::string>{"https://store.example.org/apps/x"});
}

TEST(HostPlatform, ApplicationFoldersFollowTheXdgVariables) {
  setenv("XDG_DATA_HOME", "/home/u/data", 1);
  setenv("XDG_DATA_DIRS", "/opt/share:relative:/usr/share", 1);
  // The home folder leads, then the listed ones in their order; the entry named relative is
  // dropped because it is not an absolute path.
  EXPECT_EQ(XdgApplicationDirs(),
            (std::vector<std::string>{"/home/u/data/applications", "/opt/share/applications", "/usr/share/applications"}));
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_DATA_DIRS");
  const char* was = std::getenv("HOME");
  // Copied because setenv may invalidate the string getenv returned; afterwards the pointer serves
  // just to tell an unset HOME from an empty one.
  const std::string home = was ? was : "";
  setenv("HOME", "/home/u", 1);
  // With both variables unset the list falls back to .local/share under HOME, then the two system
  // folders.
  EXPECT_EQ(XdgApplicationDirs(), (std::vector<std::string>{"/home/u/.local/share/applications",
                                                            "/usr/local/share/applications", "/usr/share/applications"}));
  if (was) setenv("HOME", home.c_str(), 1);
  else unsetenv("HOME");
}

}  // namespace
}  // namespace df
