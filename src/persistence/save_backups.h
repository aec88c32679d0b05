// save_backups.h — the last few saves kept as save strings beside the store,
// so that a store damaged beyond both of its copies still leaves the player a
// recent game to start from instead of a new one.
//
// Files: DATA_DIR/backups/save-<unix milliseconds>.txt, one save string each,
// written whole (a temporary name, flushed, renamed). At most one a minute is
// kept, and only the newest three.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace df {

class Context;
class DataManager;

inline constexpr int kKeptBackups = 3;
inline constexpr int64_t kBackupSpacing = 60'000;  // milliseconds between two kept backups

struct SaveBackup {
  std::string path;
  int64_t unixMillis = 0;   // when it was kept
  std::string text;         // the save string
};

// Keeps `saveString` as the newest backup unless the newest is less than a
// minute old (`force` keeps it anyway), then drops all but the newest three.
// False (and why) when the folder cannot be written.
bool KeepBackup(const std::string& dataDir, const std::string& saveString, int64_t nowUnixMillis,
                bool force, std::string* why);

// The backups, newest first, with their texts.
std::vector<SaveBackup> ListBackups(const std::string& dataDir);

// Reads the newest backup that holds a whole record into `d` and logs which
// one; false, with `d` untouched, when none does.
bool LoadNewestBackup(Context& ctx, DataManager& d);

// Keeps a backup of the record in memory after a save (at most one a minute).
void KeepBackupAfterSave(Context& ctx, const std::string& saveString);

}  // namespace df
