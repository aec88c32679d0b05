// save_transfer.h — the save string to and from a file: the player's own copy
// of their game, kept outside the store (export) and brought back (import).
#pragma once

#include <string>

namespace df {

class Context;

// Writes the save string of the record in memory to `path`, whole or not at all.
bool ExportSave(Context& ctx, const std::string& path, std::string* why);

// Whether `text` is a save string the game would take as it is: it reads back
// as a whole record and holds nothing the load would have to bring into range.
bool IsImportableSave(Context& ctx, const std::string& text, std::string* why);

// Imports the save string in `text`: refused (and nothing changed) unless it
// is importable; else the record in memory is kept as a backup first, then
// replaced and saved. The running scene still shows the old game: the caller
// restarts it.
bool ImportSaveText(Context& ctx, const std::string& text, std::string* why);
bool ImportSave(Context& ctx, const std::string& path, std::string* why);

}  // namespace df
