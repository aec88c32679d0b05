// prefs_bench.cpp — the preference store at the size of one game save.
//
// Save: one transaction of ~300 keys shaped like the game's record (ints,
// floats, bools, the gold text and a save string of a few hundred bytes),
// synced to disk. Load: opening a store of that size, checking the file and
// unsealing every row. Both must stay within 5 ms. The store lives under
// $DF_BENCH_DIR, else the system temporary directory (a real disk here).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/store/prefs_store.h"

namespace {

std::string BenchDir() {
  const char* base = std::getenv("DF_BENCH_DIR");
  std::string tmpl = std::string(base ? base : std::filesystem::temp_directory_path().c_str()) +
                     "/df-prefs-bench-XXXXXX";
  if (!::mkdtemp(tmpl.data())) return {};
  return tmpl;
}

void WriteRecord(df::PrefsStore& s, int gen) {
  df::PrefsStore::Transaction t(s);
  s.SetString("0", "1.5 A");
  for (int i = 1; i <= 18; ++i) s.SetInt(std::to_string(i), gen + i);
  for (int i = 0; i < 120; ++i) s.SetInt(std::to_string(i) + "currentBeMadeWeaponInfo", gen);
  for (int i = 0; i < 100; ++i) s.SetFloat(std::to_string(i) + "skillCoolTime", float(gen) * 0.5f);
  for (int i = 0; i < 60; ++i) s.SetBool(std::to_string(i) + "inhouseInstalled", (gen + i) % 2);
  s.SetString("SaveString", std::string(420, '7') + "%");
  s.SetString("sysString", "-8584035807654775808");
  t.Commit();
}

void BM_PrefsSave300(benchmark::State& state) {
  std::string dir = BenchDir();
  df::PrefsStore s;
  s.Open(dir);
  int gen = 0;
  for (auto _ : state) WriteRecord(s, ++gen);
  state.counters["keys"] = double(s.size());
  s.Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSave300)->Unit(benchmark::kMillisecond);

void BM_PrefsLoad300(benchmark::State& state) {
  std::string dir = BenchDir();
  {
    df::PrefsStore s;
    s.Open(dir);
    WriteRecord(s, 1);
  }
  size_t keys = 0;
  for (auto _ : state) {
    df::PrefsStore s;
    df::PrefsOpenResult r = s.Open(dir);
    if (r.status != df::PrefsOpenStatus::Ok) state.SkipWithError(r.message.c_str());
    keys = s.size();
  }
  state.counters["keys"] = double(keys);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsLoad300)->Unit(benchmark::kMillisecond);

// A first run's store from nothing to closed: the install key and the empty
// store made, one save of the record, the close that folds the log into the
// file. What a player's very first session pays for its store, syncs included.
void BM_PrefsFirstRunLife(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::string dir = BenchDir();
    state.ResumeTiming();
    {
      df::PrefsStore s;
      df::PrefsOpenResult r = s.Open(dir);
      if (r.status != df::PrefsOpenStatus::CreatedNew) state.SkipWithError(r.message.c_str());
      WriteRecord(s, 1);
    }
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PrefsFirstRunLife)->Unit(benchmark::kMillisecond);

// Making the store alone: the key and an empty store on a new data directory.
void BM_PrefsCreate(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::string dir = BenchDir();
    state.ResumeTiming();
    {
      df::PrefsStore s;
      df::PrefsOpenResult r = s.Open(dir);
      if (r.status != df::PrefsOpenStatus::CreatedNew) state.SkipWithError(r.message.c_str());
      state.PauseTiming();
    }
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PrefsCreate)->Unit(benchmark::kMillisecond);

// A whole save of a first run: 465 values the new store does not hold yet,
// written in one transaction whose sync the close carries (as the quit save
// is), by the setters one by one (arg 0) or by SetAll (arg 1). The open and
// the close are not timed.
void BM_PrefsWholeSaveOfANewStore(benchmark::State& state) {
  std::vector<df::PrefsStore::Item> record;
  record.push_back({"0", std::string("1.5 A")});
  for (int i = 1; i <= 18; ++i) record.push_back({std::to_string(i), i});
  for (int i = 0; i < 300; ++i) record.push_back({std::to_string(i) + "currentBeMadeWeaponInfo", i % 7});
  for (int i = 0; i < 100; ++i) record.push_back({std::to_string(i) + "skillCoolTime", 0.f});
  for (int i = 0; i < 46; ++i) record.push_back({std::to_string(i) + "inhouseInstalled", false});
  for (auto _ : state) {
    state.PauseTiming();
    std::string dir = BenchDir();
    auto s = std::make_unique<df::PrefsStore>();
    s->Open(dir);
    std::vector<df::PrefsStore::Item> items = record;
    state.ResumeTiming();
    {
      df::PrefsStore::Transaction t(*s, df::PrefsStore::Sync::ByClose);
      if (state.range(0) == 1) {
        s->SetAll(items);
      } else {
        for (df::PrefsStore::Item& item : items) {
          std::visit(
              [&](auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) s->SetString(item.key, v);
                if constexpr (std::is_same_v<T, int>) s->SetInt(item.key, v);
                if constexpr (std::is_same_v<T, float>) s->SetFloat(item.key, v);
                if constexpr (std::is_same_v<T, bool>) s->SetBool(item.key, v);
              },
              item.value);
        }
      }
      if (!t.Commit()) state.SkipWithError("the save failed");
    }
    state.PauseTiming();
    s.reset();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PrefsWholeSaveOfANewStore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
