// save_store.cpp — the record in the preference store: one key per scalar
// ("0" the gold's text, "1".."18" the rest), one per array element (index and
// field name, "3makingUpgradeLevel"), then the save string as a second copy.
//
// A save is one store transaction, so a crash leaves the previous save or the
// new one. A stored value that fails the store's check reads as missing; the
// load then keeps that field's first-run value and falls back to the save
// string, which was committed together with the keys.
#include <exception>
#include <type_traits>
#include <string>

#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/store/prefs_store.h"
#include "persistence/record_layout.h"
#include "persistence/save_and_load.h"
#include "persistence/save_string.h"

namespace df {
namespace {

bool Put(PrefsStore& s, const std::string& key, int v) { return s.SetInt(key, v); }
bool Put(PrefsStore& s, const std::string& key, float v) { return s.SetFloat(key, v); }
bool Put(PrefsStore& s, const std::string& key, bool v) { return s.SetBool(key, v); }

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
    // A damaged file was renamed aside by the store, never overwritten.
    if (r.status == PrefsOpenStatus::DamagedKeptAside || r.status == PrefsOpenStatus::Failed)
      ctx.Log(r.message);
    else if (r.damagedValues > 0)
      ctx.Log(r.message + "; " + std::to_string(r.damagedValues) + " failed their check and read as missing");
  }
  return *s.store;
}

void SaveAndLoad::SaveData() {
  if (!save) return;
  DataManager* d = DataManager::Instance(ctx());
  if (!d) return;
  PrefsStore& store = Store(ctx());
  if (!store.IsOpen()) return;  // said once when the store could not be opened
  PrefsStore::Transaction txn(store);
  bool ok = store.SetString("0", d->currentGold.ToString());
  ForEachScalar(*d, [&](int number, const auto& v) {
    if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, ReservedSlot>) ok = Put(store, std::to_string(number), v) && ok;
  });
  ForEachArray(*d, [&](const char* name, const auto& a) {
    for (size_t i = 0; i < a.size(); ++i) ok = Put(store, std::to_string(i) + name, a[i]) && ok;
  });
  ok = SaveDataByString() && ok;  // last, so a reader of the keys finds the copy of the same save
  if (!ok || !txn.Commit()) ctx().Log("save failed: " + store.lastError());
}

void SaveAndLoad::LoadData() {
  if (!load) return;
  DataManager* d = DataManager::Instance(ctx());
  if (!d) return;
  PrefsStore& store = Store(ctx());
  try {
    store.ClearDamaged();
    const std::string gold = store.GetString("0");
    if (gold.empty()) {
      if (store.damaged()) ctx().Log("load: the stored gold failed its check; loading the save string instead");
      LoadDataByString();
      return;
    }
    d->currentGold = Money::Parse(gold);
    int damaged = 0;
    std::string firstDamaged;
    auto read = [&](const std::string& key, auto& field) {
      store.ClearDamaged();
      auto v = field;
      Fetch(store, key, v);
      if (store.damaged()) {
        if (damaged++ == 0) firstDamaged = key;
        return;  // keep the first-run value rather than a zero nobody saved
      }
      field = v;
    };
    ForEachScalar(*d, [&](int number, auto& v) {
      if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, ReservedSlot>) read(std::to_string(number), v);
    });
    ForEachArray(*d, [&](const char* name, auto& a) {
      for (size_t i = 0; i < a.size(); ++i) read(std::to_string(i) + name, a[i]);
    });
    if (damaged > 0) {
      ctx().Log("load: " + std::to_string(damaged) + " stored values failed their check (first: \"" + firstDamaged +
                "\"); loading the save string instead");
      LoadDataByString();
    }
  } catch (const std::exception& e) {
    ctx().Log(std::string("load: ") + e.what());
    LoadDataByString();
  }
  // Also after a fallback: when the save string is missing or fails early,
  // what the keys gave stays in the record and must be held to the limits too.
  const std::string clamped = ClampLoadedRecord(*d);
  if (!clamped.empty()) ctx().Log("loaded values out of range were brought back into range: " + clamped);
}

}  // namespace df
