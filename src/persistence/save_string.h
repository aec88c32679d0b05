// save_string.h — the save string: the whole state record as one line of
// '%'-terminated slots (the cloud copy and the store's second copy).
//
// The codec is free of the scene so that it can be tested and fuzzed on a
// bare record; SaveAndLoad's members wrap it with the log lines and the
// errorOccur flag. Also here: the limits a loaded record is held to.
#pragma once

#include <array>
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

// Bounds a loaded record is held to: what play can reach, with room to spare.
// Counters that only grow stop at the integer limit (play adds to them
// saturating); the rest stop where no game gets.
inline constexpr int kLoadedStageCeiling = 99'999;       // far past the last theme's bosses
inline constexpr int kLoadedGemsCeiling = 999'999'999;  // nine digits on the gem counter
inline constexpr int kLoadedLevelCeiling = 10'000;       // upgrade, skill and demon levels without a content maximum
inline constexpr int kLoadedStockCeiling = 100'000;      // production stock
inline constexpr float kLoadedSecondsCeiling = 1e9f;     // timers and play time, about 31 years

// The upgrade lines' own maxima, when the content is at hand.
struct RecordLimits {
  std::array<int, 5> makingUpgradeMax;  // per production line
  std::array<int, 7> upgradeMax;        // per character line
  RecordLimits() {
    makingUpgradeMax.fill(kLoadedLevelCeiling);
    upgradeMax.fill(kLoadedLevelCeiling);
  }
};

// Brings values that would crash, stall or overflow the game back into range
// (a stage, gem count or level beyond reach or below zero, a tutorial step
// beyond the last, an equipped level without a counter, a skill number beyond
// the skills, item counts beyond any board, a volume outside 0..1, a float
// that is not finite: an unreadable volume is silence) and makes each board's
// item count the sum of its per-level counters again. Returns the names of
// the fields it changed, comma-separated, or an empty text.
std::string ClampLoadedRecord(DataManager& d, const RecordLimits& limits = RecordLimits());

}  // namespace df
