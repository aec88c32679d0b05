// main.cpp — command line, then either the window loop or the headless loop.
//
//   demon-forge [--data-dir DIR] [--lang ko|zh] [--seed N]            the window
//   demon-forge --headless [--script FILE] [...]                      automation
//
// Bad content stops the program with one line and exit code 2 before any save
// is touched; a bad command line gets a usage line and exit code 2. A second
// game on a data directory already in use says so and ends with exit code 3.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/content_error.h"
#include "engine/store/data_dir_lock.h"
#include "engine/store/prefs_store.h"
#include "automation/automation.h"
#include "persistence/save_transfer.h"
#include "app/process_end.h"
#include "app/window_loop.h"

namespace {

void Usage(FILE* to) {
  std::fprintf(to,
               "usage: demon-forge [--headless] [--script FILE] [--data-dir DIR] [--cloud-dir DIR] [--lang ko|zh] [--seed N] [--skip-tutorial]\n"
               "  --headless      no window: read commands (one a line) from the script or standard input\n"
               "  --script FILE   commands to run (in the window: one per frame; frames/wait/screenshot FILE)\n"
               "  --data-dir DIR  where saves live (default $XDG_DATA_HOME/demon-forge)\n"
               "  --cloud-dir DIR the game services' cloud (default $XDG_DATA_HOME/demon-forge-cloud)\n"
               "  --lang ko|zh    text set, overriding the system language\n"
               "  --seed N        random seed (headless runs default to 1)\n"
               "  --skip-tutorial a new game starts past the opening story and the tutorial\n"
               "  --export-save FILE  write the save of --data-dir to FILE as one line, then exit\n"
               "  --import-save FILE  replace the save of --data-dir with FILE's (the old one kept as a backup)\n"
               "  --version       print the version\n");
}

// Beside the default data directory: every data directory of the user shares
// it, as every device of a player shares the platform's cloud.
std::string DefaultCloudDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/demon-forge-cloud";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.local/share/demon-forge-cloud";
  return {};
}

// --export-save / --import-save: the game is loaded without a window, the
// copy made or taken, and the game closed again (which saves it).
int RunTransfer(df::GameOptions options, const std::string& exportPath, const std::string& importPath) {
  options.headless = true;
  df::GameHost host(std::move(options));
  std::string why;
  const bool ok = !exportPath.empty() ? df::ExportSave(host.game().ctx(), exportPath, &why)
                                      : df::ImportSave(host.game().ctx(), importPath, &why);
  host.Finish();
  if (!ok) {
    std::fprintf(stderr, "error: %s\n", why.c_str());
    df::EndProcess(2);
  }
  std::printf("%s %s\n", !exportPath.empty() ? "exported the save to" : "imported the save from",
              (!exportPath.empty() ? exportPath : importPath).c_str());
  df::EndProcess(0);
}

int RunHeadless(df::GameOptions options, const std::string& script) {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (!script.empty()) {
    file.open(script);
    if (!file) {
      std::fprintf(stderr, "error: cannot read script %s\n", script.c_str());
      return 2;
    }
    in = &file;
  }
  df::GameHost host(std::move(options));
  df::Automation automation;
  std::string line;
  while (!host.quit && std::getline(*in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::cout << automation.Execute(host, line) << '\n' << std::flush;
  }
  host.Finish();
  df::EndProcess(0);
}

}  // namespace

int main(int argc, char** argv) {
  df::GameOptions options;
  bool headless = false;
  std::string script, exportPath, importPath;
  bool seedGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "error: %s needs a value\n", what);
        Usage(stderr);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--headless") headless = true;
    else if (a == "--script") script = value("--script");
    else if (a == "--data-dir") options.dataDir = value("--data-dir");
    else if (a == "--cloud-dir") options.cloudDir = value("--cloud-dir");
    else if (a == "--export-save") exportPath = value("--export-save");
    else if (a == "--import-save") importPath = value("--import-save");
    else if (a == "--skip-tutorial") options.skipTutorial = true;
    else if (a == "--version") {
      std::printf("demon-forge %s\n", DF_VERSION);
      return 0;
    }
    else if (a == "--lang") {
      options.language = value("--lang");
      if (options.language != "ko" && options.language != "zh") {
        std::fprintf(stderr, "error: --lang takes ko or zh\n");
        return 2;
      }
    } else if (a == "--seed") {
      const std::string s = value("--seed");
      char* end = nullptr;
      options.seed = std::strtoull(s.c_str(), &end, 10);
      if (!end || *end || s.empty()) {
        std::fprintf(stderr, "error: --seed takes a whole number\n");
        return 2;
      }
      seedGiven = true;
    } else if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "error: unknown argument %s\n", a.c_str());
      Usage(stderr);
      return 2;
    }
  }
  options.headless = headless;
  if (options.cloudDir.empty()) options.cloudDir = DefaultCloudDir();
  if (headless && !seedGiven) options.seed = 1;  // reproducible runs
  try {
    std::string why, wanted;
    df::DataDirLock lock;
    options.dataDir = df::PrefsStore::DefaultDataDir(options.dataDir, &why, &wanted);
    if (options.dataDir.empty()) {
      // The game still plays, without saving: the store fails to open there,
      // says so in the log and tells the player on screen.
      options.dataDir = wanted;
    } else if (lock.Acquire(options.dataDir, &why) == df::DataDirLock::Result::Busy) {
      std::fprintf(stderr, "demon-forge is already running with the save in %s\n", options.dataDir.c_str());
      return 3;
    }
    if (!exportPath.empty() && !importPath.empty()) {
      std::fprintf(stderr, "error: --export-save and --import-save are one at a time\n");
      return 2;
    }
    if (!exportPath.empty() || !importPath.empty()) return RunTransfer(std::move(options), exportPath, importPath);
    if (headless) return RunHeadless(std::move(options), script);
    return df::RunWindow(std::move(options), script);
  } catch (const df::ContentError& e) {
    std::fprintf(stderr, "content error: %s\n", e.what());
    return 2;
  }
}
