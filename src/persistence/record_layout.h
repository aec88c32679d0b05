// record_layout.h — the state record in the order both save formats use.
//
// One list, read by the store's keys and by the save string alike, so the two
// can never disagree on an order. The scalars after the gold come with their
// number, which is both their slot in the save string and their store key;
// number 7 is the save string's reserved slot (always "True", never stored
// under a key). The arrays come with the name their store keys end in.
//
// Layout: the reserved-slot marker, the scalars, the arrays, the slot count.
#pragma once

#include "core/data_manager.h"

namespace df {

struct ReservedSlot {};  // slot 7: written "True", read as a boolean and dropped

// visit(int number, T& field) for each scalar after currentGold, in slot order.
template <class Record, class Visit>
void ForEachScalar(Record& d, Visit&& visit) {
  ReservedSlot reserved;
  visit(1, d.currentGem);
  visit(2, d.currentStage);
  visit(3, d.farthestStage);
  visit(4, d.currentMakableNumber);
  visit(5, d.currentAutoMergeCoolTime);
  visit(6, d.currentDoubleTimer);
  visit(7, reserved);
  visit(8, d.produceItemCountForAds);
  visit(9, d.bgmVolumeScale);
  visit(10, d.sfxVolumeScale);
  visit(11, d.sumOfPlayTime);
  visit(12, d.reviewPanelOpen);
  visit(13, d.demonLevel);
  visit(14, d.tutorialOrder);
  visit(15, d.autoMergeTimer);
  visit(16, d.currentKillMonsterCount);
  visit(17, d.currentUseSkillCount);
  visit(18, d.totalMakingItemCount);
}

// visit(const char* name, std::array<T, N>& field) for each array, in save order
// (not the record's declaration order: achievements come late).
template <class Record, class Visit>
void ForEachArray(Record& d, Visit&& visit) {
  visit("makingUpgradeLevel", d.makingUpgradeLevel);
  visit("upgradeLevel", d.upgradeLevel);
  visit("skillUpgradeLevel", d.skillUpgradeLevel);
  visit("equippedSkillNumber", d.equippedSkillNumber);
  visit("skillCoolTime", d.skillCoolTime);
  visit("currentBeMadeItemNumber", d.currentBeMadeItemNumber);
  visit("currentBeMadeWeaponInfo", d.currentBeMadeWeaponInfo);
  visit("currentBeMadeShieldInfo", d.currentBeMadeShieldInfo);
  visit("currentBeMadePortionInfo", d.currentBeMadePortionInfo);
  visit("currentEquippedItemNumber", d.currentEquippedItemNumber);
  visit("inhouseInstalled", d.inhouseInstalled);
  visit("achievements", d.achievements);
  visit("skillCoolTimeUpgrade", d.skillCoolTimeUpgrade);
}

// Slots of the save string: 19 scalar slots, then every array element.
inline constexpr int kSaveStringSlots = 79 + 3 * kItemLevelSlots;

}  // namespace df
