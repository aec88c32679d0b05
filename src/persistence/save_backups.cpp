// save_backups.cpp — writing, listing and loading the kept saves.
#include "persistence/save_backups.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/store/clock.h"
#include "engine/store/whole_file.h"
#include "persistence/save_string.h"

namespace df {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxBackupBytes = 1 << 20;  // a save string is a few kilobytes

fs::path Folder(const std::string& dataDir) { return fs::path(dataDir) / "backups"; }

// "save-0001798026120000.txt" → its milliseconds; -1 for any other name.
int64_t MillisOf(const std::string& file) {
  if (file.size() < 10 || file.rfind("save-", 0) != 0 || file.substr(file.size() - 4) != ".txt") return -1;
  const std::string digits = file.substr(5, file.size() - 9);
  if (digits.empty() || digits.size() > 18 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  return std::stoll(digits);
}

std::string NameOf(int64_t millis) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "save-%016lld.txt", static_cast<long long>(millis));
  return buf;
}

std::string ReadSmallFile(const fs::path& path) {
  std::error_code ec;
  if (fs::is_symlink(path, ec) || !fs::is_regular_file(path, ec)) return {};
  if (fs::file_size(path, ec) > kMaxBackupBytes || ec) return {};
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every backup file, newest first, without reading them.
std::vector<SaveBackup> Files(const std::string& dataDir) {
  std::vector<SaveBackup> out;
  std::error_code ec;
  if (fs::is_symlink(Folder(dataDir), ec)) return out;
  for (const auto& e : fs::directory_iterator(Folder(dataDir), ec)) {
    const int64_t s = MillisOf(e.path().filename().string());
    if (s >= 0) out.push_back({e.path().string(), s, {}});
  }
  std::sort(out.begin(), out.end(), [](const SaveBackup& a, const SaveBackup& b) { return a.unixMillis > b.unixMillis; });
  return out;
}

}  // namespace

bool KeepBackup(const std::string& dataDir, const std::string& saveString, int64_t nowUnixMillis, bool force,
                std::string* why) {
  if (dataDir.empty() || saveString.empty()) return false;
  std::vector<SaveBackup> files = Files(dataDir);
  // A clock set back makes the newest look "in the future": a minute from it
  // either way counts as recent.
  if (!force && !files.empty() && std::llabs(nowUnixMillis - files.front().unixMillis) < kBackupSpacing) return true;
  std::error_code ec;
  // Like the store, never through a link the data directory may hold.
  if (fs::is_symlink(Folder(dataDir), ec)) {
    *why = Folder(dataDir).string() + " is a link; no backup is kept through it";
    return false;
  }
  fs::create_directories(Folder(dataDir), ec);
  if (ec) {
    *why = "cannot make " + Folder(dataDir).string() + ": " + ec.message();
    return false;
  }
  // Not flushed: a backup is the third copy, and one that a power cut leaves
  // short is skipped for an older one when read (LoadNewestBackup), while
  // waiting on the disk here would slow every save and the exit.
  const fs::path file = Folder(dataDir) / NameOf(std::max<int64_t>(0, nowUnixMillis));
  if (!WriteFileWhole(file.string(), saveString, Durability::Cached, why)) return false;
  // The listing above, with the new file in its place: no second read of the folder.
  const SaveBackup kept{file.string(), std::max<int64_t>(0, nowUnixMillis), {}};
  std::erase_if(files, [&](const SaveBackup& b) { return b.path == kept.path; });
  files.insert(std::upper_bound(files.begin(), files.end(), kept,
                                [](const SaveBackup& a, const SaveBackup& b) { return a.unixMillis > b.unixMillis; }),
               kept);
  for (size_t i = kKeptBackups; i < files.size(); ++i) fs::remove(files[i].path, ec);
  return true;
}

std::vector<SaveBackup> ListBackups(const std::string& dataDir) {
  std::vector<SaveBackup> files = Files(dataDir);
  for (auto& f : files) f.text = ReadSmallFile(f.path);
  return files;
}

bool LoadNewestBackup(Context& ctx, DataManager& d) {
  for (const SaveBackup& b : ListBackups(ctx.dataDir)) {
    DataManager scratch;
    if (b.text.empty() || !ReadSaveString(b.text, scratch).ok) {
      ctx.Log("backup " + b.path + " does not hold a whole save; trying an older one");
      continue;
    }
    ReadSaveString(b.text, d);
    ctx.Log("started from the backup " + b.path);
    return true;
  }
  return false;
}

void KeepBackupAfterSave(Context& ctx, const std::string& saveString) {
  if (!ctx.clock()) return;
  std::string why;
  if (!KeepBackup(ctx.dataDir, saveString, ctx.clock()->WallUnixNanos() / 1'000'000, false, &why) && !why.empty())
    ctx.Log("backup: " + why);
}

}  // namespace df
