// save_string.cpp — writing and reading the save string, and SaveAndLoad's
// members that carry it (GetSaveString, LoadFromString, the "SaveString" key).
#include "persistence/save_string.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/store/prefs_store.h"
#include "persistence/record_layout.h"
#include "persistence/save_and_load.h"
#include "persistence/save_text.h"
#include "shop/shop_content.h"

namespace df {
namespace {

void AppendValue(std::string& out, int v) { AppendIntText(out, v); }
void AppendValue(std::string& out, float v) { AppendFloatText(out, v); }
void AppendValue(std::string& out, bool v) { AppendBoolText(out, v); }
void AppendValue(std::string& out, ReservedSlot) { out += "True"; }

bool ParseValue(std::string_view t, int& v) { return ParseIntText(t, v); }
bool ParseValue(std::string_view t, float& v) { return ParseFloatText(t, v); }
bool ParseValue(std::string_view t, bool& v) { return ParseBoolText(t, v); }
bool ParseValue(std::string_view t, ReservedSlot) {
  bool ignored = false;
  return ParseBoolText(t, ignored);
}

const char* KindName(int) { return "a whole number"; }
const char* KindName(float) { return "a number"; }
const char* KindName(bool) { return "True or False"; }
const char* KindName(ReservedSlot) { return "True or False"; }

// The pieces between '%' signs, one after the other.
class Pieces {
 public:
  explicit Pieces(std::string_view text) : text_(text) {}
  bool Next(std::string_view& piece) {
    if (done_) return false;
    const size_t p = text_.find('%', pos_);
    // After the final '%' there is nothing: that slot is missing, not empty.
    if (p == std::string_view::npos && pos_ == text_.size() && pos_ > 0) {
      done_ = true;
      return false;
    }
    if (p == std::string_view::npos) {
      piece = text_.substr(pos_);
      done_ = true;
    } else {
      piece = text_.substr(pos_, p - pos_);
      pos_ = p + 1;
    }
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;   // start of the next piece
  bool done_ = false;  // the last piece was handed out
};

std::string Shown(std::string_view piece) {
  constexpr size_t kMax = 24;
  std::string s(piece.substr(0, kMax));
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  return piece.size() > kMax ? s + "..." : s;
}

}  // namespace

std::string BuildSaveString(const DataManager& d) {
  std::string out;
  out.reserve(1200);
  out += d.currentGold.ToString();
  out += '%';
  ForEachScalar(d, [&](int, const auto& v) {
    AppendValue(out, v);
    out += '%';
  });
  ForEachArray(d, [&](const char*, const auto& a) {
    for (const auto& v : a) {
      AppendValue(out, v);
      out += '%';
    }
  });
  return out;
}

SaveStringRead ReadSaveString(std::string_view text, DataManager& d) {
  SaveStringRead r;
  if (text.empty()) return r;
  Pieces pieces(text);
  std::string_view piece;
  pieces.Next(piece);
  d.currentGold = Money::Parse(piece);  // never fails: bad text is zero gold

  int slot = 1;
  bool failed = false;
  // Names are built only for a message; good text is read without allocating.
  ForEachScalar(d, [&](int number, auto& v) {
    if (failed) return;
    if (!pieces.Next(piece)) {
      r.message = "slot " + std::to_string(slot) + " is missing: the text ends after " + std::to_string(slot) +
                  " slots";
      failed = true;
    } else if (!ParseValue(piece, v)) {
      r.message = "slot " + std::to_string(number) + ": '" + Shown(piece) + "' is not " + KindName(v);
      failed = true;
    } else {
      ++slot;
    }
  });
  ForEachArray(d, [&](const char* name, auto& a) {
    for (size_t i = 0; i < a.size() && !failed; ++i) {
      if (!pieces.Next(piece)) {
        r.message = "slot " + std::to_string(slot) + " (" + name + "[" + std::to_string(i) +
                    "]) is missing: the text ends after " + std::to_string(slot) + " slots";
        failed = true;
      } else if (!ParseValue(piece, a[i])) {
        r.message = "slot " + std::to_string(slot) + " (" + name + "[" + std::to_string(i) + "]): '" +
                    Shown(piece) + "' is not " + KindName(a[i]);
        failed = true;
      } else {
        ++slot;
      }
    }
  });
  r.ok = !failed;
  return r;
}

std::string ClampLoadedRecord(DataManager& d, const RecordLimits& limits) {
  std::string changed;
  auto note = [&](const char* name) {
    if (changed.find(name) != std::string::npos) return;
    if (!changed.empty()) changed += ", ";
    changed += name;
  };
  auto clampInt = [&](int& v, int lo, int hi, const char* name) {
    const int c = std::clamp(v, lo, hi);
    if (c != v) {
      v = c;
      note(name);
    }
  };
  auto clampSeconds = [&](float& v, const char* name) {
    const float c = std::isfinite(v) ? std::clamp(v, 0.f, kLoadedSecondsCeiling) : 0.f;
    if (c != v || std::isnan(v)) {
      v = c;
      note(name);
    }
  };
  constexpr int kMax = std::numeric_limits<int>::max();

  // A negative stage would index the themes and bodies from below; a huge one
  // makes every enemy's growth a long computation.
  clampInt(d.currentStage, 0, kLoadedStageCeiling, "currentStage");
  clampInt(d.farthestStage, 0, kLoadedStageCeiling, "farthestStage");
  clampInt(d.currentGem, 0, kLoadedGemsCeiling, "currentGem");
  clampInt(d.currentMakableNumber, 0, kLoadedStockCeiling, "currentMakableNumber");
  clampInt(d.produceItemCountForAds, 0, kMax, "produceItemCountForAds");
  clampInt(d.currentKillMonsterCount, 0, kMax, "currentKillMonsterCount");
  clampInt(d.currentUseSkillCount, 0, kMax, "currentUseSkillCount");
  clampInt(d.totalMakingItemCount, 0, kMax, "totalMakingItemCount");
  // Levels scale health and damage: below the first they turn them negative.
  clampInt(d.demonLevel, 1, kLoadedLevelCeiling, "demonLevel");
  for (size_t i = 0; i < d.makingUpgradeLevel.size(); ++i)
    clampInt(d.makingUpgradeLevel[i], 0, limits.makingUpgradeMax[i], "makingUpgradeLevel");
  for (size_t i = 0; i < d.upgradeLevel.size(); ++i) clampInt(d.upgradeLevel[i], 0, limits.upgradeMax[i], "upgradeLevel");
  for (int& l : d.skillUpgradeLevel) clampInt(l, -1, kLoadedLevelCeiling, "skillUpgradeLevel");
  for (int& a : d.achievements) clampInt(a, 0, kLoadedLevelCeiling, "achievements");
  // Steps are indices of the tutorial's panels; 11 means done.
  clampInt(d.tutorialOrder, 0, 11, "tutorialOrder");
  // An equipped level indexes the catalog and the counters.
  for (int& e : d.currentEquippedItemNumber) clampInt(e, 0, kItemLevelSlots - 1, "currentEquippedItemNumber");
  // Skill numbers index the eleven skills; anything else is an empty slot.
  for (int& s : d.equippedSkillNumber)
    if (s < -1 || s > 10) {
      s = -1;
      note("equippedSkillNumber");
    }

  // The board is rebuilt from these counters, one object per item.
  for (int c = 0; c < 3; ++c) {
    auto& counters = *d.LevelCounters(c);
    int total = 0;
    for (int& n : counters) {
      clampInt(n, 0, kLoadedBoardItemsCeiling - total, "board counters");
      total += n;
    }
    int& items = d.currentBeMadeItemNumber[static_cast<size_t>(c)];
    if (items != total) {
      items = total;
      note("currentBeMadeItemNumber");
    }
  }

  clampSeconds(d.currentAutoMergeCoolTime, "currentAutoMergeCoolTime");
  clampSeconds(d.currentDoubleTimer, "currentDoubleTimer");
  clampSeconds(d.sumOfPlayTime, "sumOfPlayTime");
  clampSeconds(d.autoMergeTimer, "autoMergeTimer");
  for (float& t : d.skillCoolTime) clampSeconds(t, "skillCoolTime");
  for (float& f : d.skillCoolTimeUpgrade)
    if (!std::isfinite(f)) {
      f = 0;
      note("skillCoolTimeUpgrade");
    }
  // The mixer turns volumes into small integers; far outside 0..1 that overflows.
  for (float* v : {&d.bgmVolumeScale, &d.sfxVolumeScale}) {
    const float c = std::isfinite(*v) ? std::clamp(*v, 0.f, 1.f) : 0.f;
    if (c != *v || std::isnan(*v)) {
      *v = c;
      note(v == &d.bgmVolumeScale ? "bgmVolumeScale" : "sfxVolumeScale");
    }
  }
  return changed;
}

RecordLimits LoadLimits(Context& ctx) {
  RecordLimits limits;
  const ShopContent& shop = ctx.Get<ShopContent>();
  for (size_t i = 0; i < limits.makingUpgradeMax.size() && i < shop.makingUpgrades.size(); ++i)
    limits.makingUpgradeMax[i] = shop.makingUpgrades[i].maxLevel;
  for (size_t i = 0; i < limits.upgradeMax.size() && i < shop.characterUpgrades.size(); ++i)
    limits.upgradeMax[i] = shop.characterUpgrades[i].maxLevel;
  return limits;
}

// ---- SaveAndLoad's members ---------------------------------------------------

std::string SaveAndLoad::GetSaveString() const {
  DataManager* d = DataManager::Instance(ctx());
  return d ? BuildSaveString(*d) : std::string();
}

void SaveAndLoad::LoadFromString(const std::string& savedData) {
  PersistenceStatics& s = ctx().Get<PersistenceStatics>();
  DataManager* d = DataManager::Instance(ctx());
  if (!d) return;
  const SaveStringRead r = ReadSaveString(savedData, *d);
  if (!r.ok) {
    s.errorOccur = true;
    if (!r.message.empty()) ctx().Log(r.message);
    ctx().Log("load error");
  }
  // An empty text changed nothing, so there is nothing to hold to the limits.
  if (savedData.empty()) return;
  HoldToLimits();
}

bool SaveAndLoad::SaveDataByString() { return Store(ctx()).SetString("SaveString", GetSaveString()); }

void SaveAndLoad::LoadDataByString() { LoadFromString(Store(ctx()).GetString("SaveString")); }

}  // namespace df
