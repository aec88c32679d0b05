// save_transfer.cpp — export and import of the save string.
#include "persistence/save_transfer.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/store/clock.h"
#include "engine/store/whole_file.h"
#include "persistence/save_and_load.h"
#include "persistence/save_backups.h"
#include "persistence/save_string.h"

namespace df {

namespace fs = std::filesystem;

namespace {

// Moves the save string between the running game and a file. Export writes the live record's text
// plus a newline. Import checks the file, trims its text, tries it on a throwaway record and backs
// up the current game before it loads and saves. A refusal returns false with the reason in `why`,
// which must not be null.
constexpr std::uintmax_t kMaxImportBytes = 1 << 20;  // a save string is a few kilobytes

// Takes off the newline ExportSave adds; a file of nothing but line ends thus counts as empty, not
// as a save with slots missing.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

bool ExportSave(Context& ctx, const std::string& path, std::string* why) {
  SaveAndLoad* sl = SaveAndLoad::Instance(ctx);
  if (!sl) {
    *why = "there is no game to export";
    return false;
  }
  return WriteFileWhole(path, sl->GetSaveString() + "\n", Durability::Flushed, why);
}

bool IsImportableSave(Context& ctx, const std::string& text, std::string* why) {
  if (text.empty()) {
    *why = "it is empty";
    return false;
  }
  // ReadSaveString keeps the slots it read before a failure, so the trial must not run on the live
  // record.
  DataManager scratch;
  const SaveStringRead r = ReadSaveString(text, scratch);
  if (!r.ok) {
    *why = "it is not a whole save: " + r.message;
    return false;
  }
  // A clamp here means refusal, not repair: a demonLevel of 0 would become 1, so the text is
  // turned down and the field named.
  const std::string clamped = ClampLoadedRecord(scratch, LoadLimits(ctx));
  if (!clamped.empty()) {
    *why = "it holds values no game reaches: " + clamped;
    return false;
  }
  return true;
}

bool ImportSaveText(Context& ctx, const std::string& rawText, std::string* why) {
  const std::string text = Trimmed(rawText);
  if (!IsImportableSave(ctx, text, why)) return false;
  SaveAndLoad* sl = SaveAndLoad::Instance(ctx);
  if (!sl) {
    *why = "there is no game to import into";
    return false;
  }
  // The game being replaced stays among the backups, whatever their spacing.
  if (ctx.clock() && !KeepBackup(ctx.dataDir, sl->GetSaveString(), ctx.clock()->WallUnixNanos() / 1'000'000, true, why)) {
    *why = "the current game could not be kept as a backup first (" + *why + "); nothing was imported";
    return false;
  }
  // Must come after the backup, since it overwrites the record GetSaveString reads.
  sl->LoadFromString(text);
  sl->SaveData();
  ctx.Log("imported a save string");
  return true;
}

bool ImportSave(Context& ctx, const std::string& path, std::string* why) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    *why = "cannot read " + path + ": not a file";
    return false;
  }
  // On an error file_size returns the largest uintmax_t, so a file whose size can't be read is
  // refused here too.
  if (fs::file_size(path, ec) > kMaxImportBytes) {
    *why = path + " is far too large to be a save";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *why = "cannot read " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string inner;
  if (!ImportSaveText(ctx, ss.str(), &inner)) {
    *why = path + " was not imported: " + inner;
    return false;
  }
  return true;
}

}  // namespace df
