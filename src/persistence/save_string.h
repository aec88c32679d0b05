// save_string.h — the save string: the whole state record as one line of
// '%'-terminated slots (the cloud copy and the store's second copy).
//
// The codec is free of the scene so that it can be tested and fuzzed on a
// bare record; SaveAndLoad's members wrap it with the log lines and the
// errorOccur flag. Also here: the limits a loaded record is held to.
#pragma once

#include <string>
#include <string_view>

namespace df {

class DataManager;

// The text of a record: kSaveStringSlots slots, each followed by '%'.
std::string BuildSaveString(const DataManager& d);

struct SaveStringRead {
  bool ok = false;
  std::string message;  // why it failed (empty text: empty message)
};

// Overwrites the record slot by slot. On a failure the slots before it keep
// their new values and the rest their old ones; surplus slots are ignored.
SaveStringRead ReadSaveString(std::string_view text, DataManager& d);

// Items a category's board may hold after a load: far above any board the
// upgrades allow, low enough that rebuilding the board cannot run away.
inline constexpr int kLoadedBoardItemsCeiling = 1000;

// Brings values that would crash or stall the game back into range (a
// negative stage, a tutorial step beyond the last, an equipped level without a
// counter, a skill number beyond the skills, item counts beyond any board, a
// volume outside 0..1, a float that is not finite) and makes each board's
// item count the sum of its per-level counters again. Returns the names of
// the fields it changed, comma-separated, or an empty text.
std::string ClampLoadedRecord(DataManager& d);

}  // namespace df
