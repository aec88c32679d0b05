// The save string on a bare record: its exact text, the round trip and its
// rounding, the partial loads of short or bad texts, and a seeded fuzz of
// the reader with the limits a loaded record is held to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "core/data_manager.h"
#include "persistence/save_string.h"
#include "persistence/save_text.h"

namespace df {
namespace {

// Sends records through BuildSaveString, ReadSaveString and ClampLoadedRecord. A save is a run of
// slots, each ended by '%', so the checks find a value by counting separators, and cut or spoil a
// valid text at a chosen slot. Reading fills the record in slot order and keeps what it stored
// before a failure; clamping is a separate step that the caller runs afterwards. ExpectPlayable
// states what must hold after both, and the fuzz reuses one record so that leftovers of earlier
// texts are tested too.
int Slots(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '%')); }

// The record behind the documented example beginning, with every array element distinct.
DataManager SampleRecord() {
  DataManager d;
  d.currentGold = Money(1.5, 1);
  d.currentGem = 120;
  d.currentStage = 7;
  d.farthestStage = 7;
  d.currentMakableNumber = 3;
  d.produceItemCountForAds = 12;
  d.bgmVolumeScale = 0.7f;
  d.sfxVolumeScale = 1.f;
  d.sumOfPlayTime = 3600;
  d.demonLevel = 2;
  d.tutorialOrder = 11;
  d.currentKillMonsterCount = 25;
  d.currentUseSkillCount = 3;
  d.totalMakingItemCount = 101;
  for (size_t i = 0; i < d.makingUpgradeLevel.size(); ++i) d.makingUpgradeLevel[i] = int(i) + 1;
  for (size_t i = 0; i < d.upgradeLevel.size(); ++i) d.upgradeLevel[i] = int(i) * 2;
  for (size_t i = 0; i < d.skillUpgradeLevel.size(); ++i) d.skillUpgradeLevel[i] = int(i) - 1;
  d.equippedSkillNumber = {4, -1, 10, 0};
  d.skillCoolTime = {0.f, 2.5f, 0.125f, 30.f};
  // The counters must add up to currentBeMadeItemNumber below: weapons 2 + 1 = 3, shields 1,
  // portions 4. Clamping rewrites totals that disagree, and this record has to pass through it
  // unchanged.
  d.currentBeMadeWeaponInfo[0] = 2;
  d.currentBeMadeWeaponInfo[5] = 1;
  // Filling the last level slot pins the end of the shield section, so a section written one slot
  // short or long shows up.
  d.currentBeMadeShieldInfo[kItemLevelSlots - 1] = 1;
  d.currentBeMadePortionInfo[3] = 4;
  d.currentBeMadeItemNumber = {3, 1, 4};
  d.currentEquippedItemNumber = {6, 127, 3};
  d.inhouseInstalled = {true, false, true, false};
  d.achievements = {1, 2, 3, 4, 5, 6, 7, 8};
  // Even indexes get 1 and odd ones 0.5, so the last slot of the whole text, index 10, reads "1".
  for (size_t i = 0; i < d.skillCoolTimeUpgrade.size(); ++i) d.skillCoolTimeUpgrade[i] = i % 2 ? 0.5f : 1.f;
  return d;
}

TEST(SaveString, WritesTheKnownBeginningAndEverySlotInOrder) {
  const std::string s = BuildSaveString(SampleRecord());
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(s.rfind("1.5 A%120%7%7%3%0%0%True%12%0.7%1%3600%False%2%11%0%25%3%101%1%2%3%4%5%0%2%4%", 0), 0u) << s;
  EXPECT_EQ(Slots(s), 79 + 3 * kItemLevelSlots);
  EXPECT_EQ(s.back(), '%');
  // Section starts as the format fixes them: slot 42 equipped skills, 53 + 3L equipped levels, the tail.
  auto slot = [&](int n) {
    size_t p = 0;
    for (int i = 0; i < n; ++i) p = s.find('%', p) + 1;
    return s.substr(p, s.find('%', p) - p);
  };
  EXPECT_EQ(slot(42), "4");
  EXPECT_EQ(slot(43), "-1");
  EXPECT_EQ(slot(47), "2.5");
  EXPECT_EQ(slot(53), "2");
  EXPECT_EQ(slot(53 + kItemLevelSlots + kItemLevelSlots - 1), "1");
  EXPECT_EQ(slot(53 + 3 * kItemLevelSlots + 1), "127");
  EXPECT_EQ(slot(56 + 3 * kItemLevelSlots), "True");
  EXPECT_EQ(slot(60 + 3 * kItemLevelSlots + 7), "8");
  EXPECT_EQ(slot(78 + 3 * kItemLevelSlots), "1");
}

TEST(SaveString, RoundTripKeepsTheRecordApartFromTheNamedRounding) {
  struct Case {
    Money gold;
    float playTime;
    const char* goldText;
    const char* playText;
    Money goldBack;
    float playBack;
  };
  // Gold keeps one decimal once it has a unit letter and none below that, so 12.7 becomes "13".
  // Rounding can also carry: 999.97 A is written as "1000.0 A" and comes back as 1.0 of the next
  // unit. Play time keeps seven digits, so 12345678 returns as 12345680.
  const Case cases[] = {
      {Money(1.23456, 1), 100.f, "1.2 A", "100", Money(1.2, 1), 100.f},
      {Money(999.97, 1), 1.f, "1000.0 A", "1", Money(1.0, 2), 1.f},
      {Money(12.7), 12345678.f, "13", "1.234568E+07", Money(13.0), 12345680.f},
      {Money(0.0), 0.1f, "0", "0.1", Money(0.0), 0.1f},
  };
  for (const Case& c : cases) {
    DataManager d = SampleRecord();
    d.currentGold = c.gold;
    d.sumOfPlayTime = c.playTime;
    const std::string text = BuildSaveString(d);
    EXPECT_EQ(text.substr(0, text.find('%')), c.goldText);
    // Starts from a default record, so a sample value found in it can only have come from the
    // text.
    DataManager back;
    const SaveStringRead r = ReadSaveString(text, back);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(back.currentGold.ToString(), c.goldBack.ToString());
    EXPECT_EQ(back.sumOfPlayTime, c.playBack);
    EXPECT_EQ(FloatText(back.sumOfPlayTime), c.playText);
    // Everything after the gold comes back exactly: the same text again.
    const std::string again = BuildSaveString(back);
    EXPECT_EQ(again.substr(again.find('%')), text.substr(text.find('%')));
    EXPECT_EQ(back.equippedSkillNumber, d.equippedSkillNumber);
    EXPECT_EQ(back.skillCoolTimeUpgrade, d.skillCoolTimeUpgrade);
    EXPECT_EQ(back.inhouseInstalled, d.inhouseInstalled);
  }
}

TEST(SaveString, EmptyTextChangesNothing) {
  // The record is filled beforehand so that a reader that reset it to defaults on empty input
  // would be caught.
  DataManager d = SampleRecord();
  const std::string before = BuildSaveString(d);
  const SaveStringRead r = ReadSaveString("", d);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(BuildSaveString(d), before);
}

TEST(SaveString, ShortOrBadTextLoadsWhatCameBeforeTheFailure) {
  const std::string full = BuildSaveString(SampleRecord());
  // Gives the offset of the first character of slot n, so the text before it holds exactly n
  // complete slots and ends in '%'.
  auto upToSlot = [&](int n) {
    size_t p = 0;
    for (int i = 0; i < n; ++i) p = full.find('%', p) + 1;
    return p;
  };

  {  // An older version whose per-level counters were shorter: stops inside the weapons.
    DataManager d;
    // Weapon counters start at slot 53, so this text ends after counters 0 to 9, and index 5 is
    // still loaded.
    const SaveStringRead r = ReadSaveString(full.substr(0, upToSlot(53 + 10)), d);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("missing"), std::string::npos) << r.message;
    EXPECT_EQ(d.currentGem, 120);
    EXPECT_EQ(d.totalMakingItemCount, 101);
    EXPECT_EQ(d.currentBeMadeItemNumber, (std::array<int, 3>{3, 1, 4}));  // the complete section before
    EXPECT_EQ(d.currentBeMadeWeaponInfo[5], 1);                           // read before the end
    EXPECT_EQ(d.currentEquippedItemNumber[1], 0);                         // never reached
  }
  {  // A bad piece in upgradeLevel[2]: makingUpgradeLevel and the first two are new, the rest old.
    DataManager d;
    // The marker -7 occurs nowhere in the text and is not a default, so an element that still
    // holds it was not written.
    d.upgradeLevel.fill(-7);
    // upgradeLevel starts at slot 24, which puts element 2 in slot 26. The tail begins one
    // character before slot 27, at the '%' that closes slot 26, so only that one value is
    // replaced.
    std::string text = full.substr(0, upToSlot(26)) + "x2" + full.substr(upToSlot(27) - 1);
    const SaveStringRead r = ReadSaveString(text, d);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("upgradeLevel[2]"), std::string::npos) << r.message;
    EXPECT_EQ(d.makingUpgradeLevel[4], 5);
    EXPECT_EQ(d.upgradeLevel[1], 2);
    EXPECT_EQ(d.upgradeLevel[2], -7);
  }
  {  // The reserved slot is read as a boolean: anything else stops there.
    DataManager d;
    std::string text = full;
    // The first "True" is slot 7. currentMakableNumber in slot 4 is therefore loaded, while
    // produceItemCountForAds in slot 8 keeps its default.
    text.replace(text.find("True"), 4, "Yes");
    EXPECT_FALSE(ReadSaveString(text, d).ok);
    EXPECT_EQ(d.currentMakableNumber, 3);
    EXPECT_EQ(d.produceItemCountForAds, 0);
  }
  {  // Surplus slots are ignored, and so is a missing final '%'.
    DataManager d;
    EXPECT_TRUE(ReadSaveString(full + "junk%99%", d).ok);
    EXPECT_TRUE(ReadSaveString(full.substr(0, full.size() - 1), d).ok);
    EXPECT_EQ(BuildSaveString(d), full);
  }
}

TEST(SaveString, LoadedValuesThatWouldBreakPlayAreBroughtIntoRange) {
  DataManager d = SampleRecord();
  d.currentStage = -4;
  d.farthestStage = -1;
  d.tutorialOrder = 99;
  d.currentEquippedItemNumber = {-1, 500, 2};
  d.equippedSkillNumber = {11, -2, 3, -1};
  d.skillUpgradeLevel[0] = -9;
  d.currentBeMadeWeaponInfo = {};
  d.currentBeMadeWeaponInfo[0] = 2'000'000'000;  // a board rebuilt from this would never finish
  d.currentBeMadeWeaponInfo[1] = 5;
  d.currentBeMadeShieldInfo[2] = -3;
  d.currentBeMadeItemNumber = {1, 1, 99};
  d.bgmVolumeScale = 1e30f;
  d.sfxVolumeScale = -2.f;
  d.skillCoolTime[0] = std::numeric_limits<float>::infinity();
  const std::string changed = ClampLoadedRecord(d);
  EXPECT_EQ(d.currentStage, 0);
  EXPECT_EQ(d.farthestStage, 0);
  EXPECT_EQ(d.tutorialOrder, 11);
  EXPECT_EQ(d.currentEquippedItemNumber, (std::array<int, 3>{0, kItemLevelSlots - 1, 2}));
  EXPECT_EQ(d.equippedSkillNumber, (std::array<int, 4>{-1, -1, 3, -1}));
  EXPECT_EQ(d.skillUpgradeLevel[0], -1);
  // The ceiling applies to the whole board of one kind. The first counter uses it up, so the 5 in
  // the next level drops to 0.
  EXPECT_EQ(d.currentBeMadeWeaponInfo[0], kLoadedBoardItemsCeiling);
  EXPECT_EQ(d.currentBeMadeWeaponInfo[1], 0);
  EXPECT_EQ(d.currentBeMadeShieldInfo[2], 0);
  // Totals are recomputed from the clamped counters: the stored weapon total 1 becomes the
  // ceiling, and the portion total 99 becomes the 4 that its counters hold.
  EXPECT_EQ(d.currentBeMadeItemNumber, (std::array<int, 3>{kLoadedBoardItemsCeiling, 1, 4}));
  EXPECT_EQ(d.bgmVolumeScale, 1.f);
  EXPECT_EQ(d.sfxVolumeScale, 0.f);
  EXPECT_EQ(d.skillCoolTime[0], 0.f);
  EXPECT_NE(changed.find("tutorialOrder"), std::string::npos) << changed;

  // A record already in range must come through with an empty report and the same text, or
  // ordinary saves would be altered on load.
  DataManager fine = SampleRecord();
  EXPECT_EQ(ClampLoadedRecord(fine), "");
  EXPECT_EQ(BuildSaveString(fine), BuildSaveString(SampleRecord()));
}

// Holds after any load: the values other subsystems index with or loop over.
void ExpectPlayable(const DataManager& d) {
  ASSERT_GE(d.currentStage, 0);
  ASSERT_GE(d.farthestStage, 0);
  ASSERT_TRUE(d.tutorialOrder >= 0 && d.tutorialOrder <= 11);
  for (int e : d.currentEquippedItemNumber) ASSERT_TRUE(e >= 0 && e < kItemLevelSlots);
  for (int s : d.equippedSkillNumber) ASSERT_TRUE(s >= -1 && s <= 10);
  for (int c = 0; c < 3; ++c) {
    // Summed in a wider type, because a few huge int counters would overflow an int before the
    // ceiling is checked.
    long long sum = 0;
    for (int n : *const_cast<DataManager&>(d).LevelCounters(c)) {
      ASSERT_GE(n, 0);
      sum += n;
    }
    ASSERT_EQ(sum, d.currentBeMadeItemNumber[size_t(c)]);
    ASSERT_LE(sum, kLoadedBoardItemsCeiling);
  }
  // Written as two comparisons that must both hold, so NaN fails here as well.
  ASSERT_TRUE(d.bgmVolumeScale >= 0 && d.bgmVolumeScale <= 1);
  ASSERT_TRUE(d.sfxVolumeScale >= 0 && d.sfxVolumeScale <= 1);
  ASSERT_TRUE(d.currentStage <= kLoadedStageCeiling && d.farthestStage <= kLoadedStageCeiling);
  ASSERT_TRUE(d.currentGem >= 0 && d.currentGem <= kLoadedGemsCeiling);
  ASSERT_TRUE(d.demonLevel >= 1 && d.demonLevel <= kLoadedLevelCeiling);
  for (int l : d.upgradeLevel) ASSERT_GE(l, 0);
  for (int l : d.makingUpgradeLevel) ASSERT_GE(l, 0);
  for (int n : {d.currentKillMonsterCount, d.currentUseSkillCount, d.totalMakingItemCount, d.currentMakableNumber})
    ASSERT_GE(n, 0);
  for (float f : {d.sumOfPlayTime, d.autoMergeTimer, d.currentAutoMergeCoolTime, d.currentDoubleTimer})
    ASSERT_TRUE(std::isfinite(f));
}

TEST(SaveString, SeededFuzzOfAMillionTextsNeverBreaksTheRecord) {
  // The generator's sequence is fixed by the C++ standard, and pick uses a plain remainder instead
  // of a library distribution, so a failing iteration can be repeated with the same seed.
  std::mt19937_64 rng(20240601);
  const std::string valid = BuildSaveString(SampleRecord());
  const char alphabet[] = "%%%%0123456789-+.eE TrueFalse AZ\x01\xff";
  const char* tokens[] = {"%", "-1", "-2147483648", "99999999999", "NaN", "Infinity", "1e39", "True", "fALSE",
                          " ", "1.5 A", "9.9 ZZZZZZ", "-0", "1E-45", "2000000000", "%%%%"};
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };

  DataManager d;
  for (int i = 0; i < 1'000'000; ++i) {
    std::string text;
    const size_t kind = pick(20);
    // 17 of 20 texts are random and at most 47 characters long; the other 3 start from the valid
    // save.
    if (kind < 17) {  // short random text, most of it stopping in the scalars
      const size_t len = pick(48);
      // Three characters in four come from the alphabet, without its terminating zero, and the
      // fourth is a raw byte of any value.
      for (size_t k = 0; k < len; ++k)
        text += pick(4) ? alphabet[pick(sizeof alphabet - 1)] : static_cast<char>(rng());
    } else {  // a real save with a few edits: the deep slots and the clamps get reached
      text = valid;
      for (size_t e = 1 + pick(4); e > 0; --e) {
        // The position may equal the length, which insert, erase and substr accept; only the
        // overwrite needs its own bounds check. The + 1 also keeps pick from dividing by zero once
        // the text is empty.
        const size_t at = pick(text.size() + 1);
        switch (pick(4)) {
          case 0: text.insert(at, tokens[pick(std::size(tokens))]); break;
          case 1: text.erase(at, pick(12)); break;
          case 2: if (at < text.size()) text[at] = static_cast<char>(rng()); break;
          default: text = text.substr(0, at); break;
        }
      }
    }
    ReadSaveString(text, d);
    // Clamping follows failed reads too, since a partial load has already changed the record.
    ClampLoadedRecord(d);
    ExpectPlayable(d);
    // A failed ASSERT leaves only ExpectPlayable, so the loop has to look for it and stop here.
    if (::testing::Test::HasFatalFailure()) return;
    if (i % 4096 == 0) {  // whatever was loaded writes out and reads back whole
      DataManager again;
      ASSERT_TRUE(ReadSaveString(BuildSaveString(d), again).ok);
      ASSERT_EQ(BuildSaveString(again), BuildSaveString(d));
    }
  }
  // The far ends: "%" alone, a huge text.
  for (const std::string& text : {std::string("%"), std::string(3'000'000, '%'), std::string(4'000'000, '7') + "%"}) {
    ReadSaveString(text, d);
    ClampLoadedRecord(d);
    ExpectPlayable(d);
  }
}

}  // namespace
}  // namespace df
