// data_manager.h — the one record of persistent game state.
//
// Every quantity that survives a restart lives here and nowhere else; the
// local save store and the save string copy exactly this record. The arrays
// have fixed lengths that belong to the content: the save formats store that
// many elements, so changing a length needs a migration.
//
// Sections: lengths, the record's fields (scalars, then arrays, in
// declaration order — the save formats follow it), lifecycle.
#pragma once

#include <array>
#include <string>

#include "core/money.h"
#include "engine/scene/scene.h"

namespace df {

class Registry;
class Context;

// Per-level counters: far beyond what play reaches (two items per level step
// means level 60 alone would take 2^60 level-0 items).
inline constexpr int kItemLevelSlots = 128;  // L

class DataManager : public NamedComponent<DataManager> {
 public:
  static constexpr const char* kTypeName = "DataManager";

  // The process's state record (the first one created), or null before it exists.
  static DataManager* Instance(Context& ctx);

  // ---- scalars -----------------------------------------------------------
  Money currentGold;                 // gold owned
  int currentGem = 0;                // gems owned
  int currentStage = 0;              // stage being played, 0-based
  int farthestStage = 0;             // highest stage reached; the leaderboard score
  int currentMakableNumber = 0;      // production stock
  float currentAutoMergeCoolTime = 0;  // seconds of auto-merge recharge left
  float currentDoubleTimer = 0;      // seconds of double speed left
  int produceItemCountForAds = 0;    // items produced; carried, no effect on play
  float bgmVolumeScale = 0.7f;       // 0..1
  float sfxVolumeScale = 1.f;        // 0..1
  float sumOfPlayTime = 0;           // real seconds played
  bool reviewPanelOpen = false;      // the rating request was shown once
  int tutorialOrder = 0;             // 0..11; above 10 the tutorial is over
  int demonLevel = 0;                // level bought in the skill shop
  float autoMergeTimer = 0;          // seconds of auto-merge left
  int currentKillMonsterCount = 0;   // enemies killed
  int currentUseSkillCount = 0;      // skills fired
  int totalMakingItemCount = 0;      // items produced in total

  // ---- arrays --------------------------------------------------------------
  std::array<int, 8> achievements{};             // claims per achievement
  std::array<int, 5> makingUpgradeLevel{};       // production upgrade levels
  std::array<int, 7> upgradeLevel{};             // character upgrade levels
  std::array<int, 11> skillUpgradeLevel{};       // skill levels
  std::array<int, 4> equippedSkillNumber{};      // skill per slot, -1 empty
  std::array<float, 4> skillCoolTime{};          // seconds of cooldown left per slot
  std::array<int, 3> currentBeMadeItemNumber{};  // items on each board
  std::array<int, kItemLevelSlots> currentBeMadeWeaponInfo{};  // weapons per level on the board
  std::array<int, kItemLevelSlots> currentBeMadeShieldInfo{};  // shields per level on the board
  std::array<int, kItemLevelSlots> currentBeMadePortionInfo{};  // potions per level on the board
  std::array<int, 3> currentEquippedItemNumber{};  // equipped level per category
  std::array<bool, 4> inhouseInstalled{};          // install offer rewards taken
  std::array<float, 11> skillCoolTimeUpgrade{};    // cooldown factor per skill: 1 or 0.5

  // The per-level counter of a category (0 weapon, 1 shield, 2 potion), or null.
  std::array<int, kItemLevelSlots>* LevelCounters(int category);

  // Puts every field back to the first-run content (used before a load, and by tests).
  void ResetToInitialContent();

  void Awake() override;
  static void Expose(Registry& r);
};

}  // namespace df
