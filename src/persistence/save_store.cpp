// save_store.cpp — the record in the preference store: one key per scalar
// ("0" the gold's text, "1".."18" the rest), one per array element (index and
// field name, "3makingUpgradeLevel"), then the save string as a second copy.
//
// A save is one store transaction, so a crash leaves the previous save or the
// new one. A stored value that fails the store's check reads as missing; the
// load then keeps that field's first-run value and falls back to the save
// string, which was committed together with the keys.
#include <exception>
#include <utility>
#include <vector>
#include <type_traits>
#include <string>

#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/store/prefs_store.h"
#include "persistence/record_layout.h"
#include "persistence/save_and_load.h"
#include "persistence/save_backups.h"
#include "persistence/save_string.h"

namespace df {
namespace {

// The array elements' keys in save order ("0makingUpgradeLevel", ...), built
// once: the arrays' sizes are the record's own.
const std::vector<std::string>& ArrayKeys(const DataManager& d) {
  static const std::vector<std::string> keys = [&] {
    std::vector<std::string> k;
    ForEachArray(d, [&](const char* name, const auto& a) {
      for (size_t i = 0; i < a.size(); ++i) k.push_back(std::to_string(i) + name);
    });
    return k;
  }();
  return keys;
}

template <class T>
PrefsStore::Item Put(std::string key, const T& v) {
  return {std::move(key), PrefsStore::Value(std::in_place_type<T>, v)};
}

void Fetch(const PrefsStore& s, const std::string& key, int& v) { v = s.GetInt(key); }
void Fetch(const PrefsStore& s, const std::string& key, float& v) { v = s.GetFloat(key); }
void Fetch(const PrefsStore& s, const std::string& key, bool& v) { v = s.GetBool(key); }

}  // namespace

PrefsStore& SaveAndLoad::Store(Context& ctx) {
  PersistenceStatics& s = ctx.Get<PersistenceStatics>();
  if (!s.store) {
    s.store = std::make_unique<PrefsStore>();
    // Without a data directory (some tests) nothing is written anywhere.
    if (ctx.dataDir.empty()) {
      ctx.Log("prefs: no data directory; playing without saving");
      return *s.store;
    }
    const PrefsOpenResult r = s.store->Open(ctx.dataDir);
    // A damaged file was renamed aside by the store, never overwritten. The
    // message already counts values that failed their check.
    if (r.status != PrefsOpenStatus::CreatedNew && (r.status != PrefsOpenStatus::Ok || r.damagedValues > 0 || r.readOnly))
      ctx.Log(r.message);
    if (r.status == PrefsOpenStatus::Failed || r.readOnly) s.storeTrouble = PersistenceStatics::StoreTrouble::CannotSave;
    else if (r.status == PrefsOpenStatus::DamagedKeptAside) s.storeTrouble = PersistenceStatics::StoreTrouble::KeptAside;
  }
  return *s.store;
}

void SaveAndLoad::CloseStore(Context& ctx) {
  PersistenceStatics& s = ctx.Get<PersistenceStatics>();
  if (s.store && !s.store->Close()) ctx.Log("save failed: " + s.store->lastError());
}

void SaveAndLoad::SaveData() {
  if (!save) return;
  DataManager* d = DataManager::Instance(ctx());
  if (!d) return;
  PrefsStore& store = Store(ctx());
  if (!store.writable()) return;  // said once when the store was opened
  PrefsStore::Transaction txn(store);
  const std::vector<std::string>& arrayKeys = ArrayKeys(*d);
  std::vector<PrefsStore::Item> items;
  items.reserve(arrayKeys.size() + 20);
  items.push_back(Put(std::string("0"), d->currentGold.ToString()));
  ForEachScalar(*d, [&](int number, const auto& v) {
    if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, ReservedSlot>) items.push_back(Put(std::to_string(number), v));
  });
  size_t next = 0;
  ForEachArray(*d, [&](const char*, const auto& a) {
    for (size_t i = 0; i < a.size(); ++i) items.push_back(Put(arrayKeys[next++], a[i]));
  });
  bool ok = store.SetAll(items);
  // Made once: the same text is the store's copy and the backup's.
  const std::string text = GetSaveString();
  ok = store.SetString("SaveString", text) && ok;  // last, so a reader of the keys finds the copy of the same save
  // Rows that failed their check at the load hold nothing the record lacks now
  // (it came whole from one copy), and left in place they would send every
  // later load to the fallback.
  ok = store.EraseDamagedRows() && ok;
  if (!ok || !txn.Commit()) ctx().Log("save failed: " + store.lastError());
  else KeepBackupAfterSave(ctx(), text);
}

// The keys are one copy of the record and the save string the other. A load
// takes one copy whole: the keys when every row checks out, else the save
// string; when neither is whole the store goes aside untouched and the game
// starts from the first-run content rather than a record that never existed.
void SaveAndLoad::LoadData() {
  if (!load) return;
  DataManager* d = DataManager::Instance(ctx());
  if (!d) return;
  PrefsStore& store = Store(ctx());
  PersistenceStatics& s = ctx().Get<PersistenceStatics>();
  // A store kept aside as damaged leaves a new, empty one: the newest kept
  // backup is then a better start than the first-run content.
  auto fromBackup = [&] {
    if (!LoadNewestBackup(ctx(), *d)) return false;
    HoldToLimits();
    s.storeTrouble = PersistenceStatics::StoreTrouble::RestoredFromBackup;
    return true;
  };
  if (s.storeTrouble == PersistenceStatics::StoreTrouble::KeptAside && fromBackup()) return;
  // Any row that failed its check is damage to some key, even when its id is
  // what broke and no key finds it; only the save string's own row is not.
  const bool stringDamaged = store.IsDamaged("SaveString");
  const int rowsDamaged = store.damagedRows() - (stringDamaged ? 1 : 0);
  std::string why;
  try {
    const std::string gold = store.GetString("0");
    if (gold.empty() && rowsDamaged == 0) {
      LoadDataByString();  // no keys: a save string alone, or the first run
      HoldToLimits();
      return;
    }
    if (rowsDamaged == 0) {
      d->currentGold = Money::Parse(gold);
      ForEachScalar(*d, [&](int number, auto& v) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, ReservedSlot>) Fetch(store, std::to_string(number), v);
      });
      ForEachArray(*d, [&](const char* name, auto& a) {
        for (size_t i = 0; i < a.size(); ++i) Fetch(store, std::to_string(i) + name, a[i]);
      });
      HoldToLimits();
      return;
    }
    why = std::to_string(rowsDamaged) + " stored values failed their check";
  } catch (const std::exception& e) {
    why = e.what();
  }
  ctx().Log("load: " + why + "; loading the save string instead");
  d->ResetToInitialContent();
  const std::string text = store.GetString("SaveString");
  if (!text.empty()) {
    const SaveStringRead r = ReadSaveString(text, *d);
    if (r.ok) {
      HoldToLimits();
      return;
    }
    s.errorOccur = true;
    ctx().Log("load error: the save string " + r.message);
  } else {
    ctx().Log(stringDamaged ? "load error: the save string failed its check too" : "load error: there is no save string");
  }
  d->ResetToInitialContent();
  const PrefsOpenResult aside = store.KeepAside("holds no whole save (its values and its save string both failed their check)");
  ctx().Log(aside.message);
  s.storeTrouble = aside.status == PrefsOpenStatus::DamagedKeptAside ? PersistenceStatics::StoreTrouble::KeptAside
                                                                     : PersistenceStatics::StoreTrouble::CannotSave;
  if (s.storeTrouble == PersistenceStatics::StoreTrouble::KeptAside) fromBackup();
}

void SaveAndLoad::HoldToLimits() {
  DataManager* d = DataManager::Instance(ctx());
  if (!d) return;
  const std::string clamped = ClampLoadedRecord(*d, LoadLimits(ctx()));
  if (!clamped.empty()) ctx().Log("loaded values out of range were brought back into range: " + clamped);
}

}  // namespace df
