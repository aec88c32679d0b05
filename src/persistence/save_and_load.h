// save_and_load.h — the save store's component: loading once per process,
// saving, the save string, the play clock, the time of leaving, the language
// and the shared pause counter.
//
// Sections: per-process statics, the component (store, save string, clock
// and leaving, pause, language, lifecycle). Member definitions live in files
// by behaviour: save_store.cpp, save_string.cpp, play_clock.cpp,
// pause_and_language.cpp, save_and_load.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/store/clock.h"
#include "engine/store/prefs_store.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"

namespace df {

class Registry;
class Context;
struct RecordLimits;

// The bounds of a loaded record, the upgrade lines' maxima from the content.
RecordLimits LoadLimits(Context& ctx);

// State the game keeps static for the whole process.
struct PersistenceStatics {
  class SaveAndLoad* instance = nullptr;  // the first SaveAndLoad of the process
  bool isNotFirst = false;                // the record has been loaded in this process
  int languageNum = 0;                    // 1 Korean, 0 the other text set
  bool languageChosen = false;
  bool errorOccur = false;                // a save string failed to load; never cleared
  std::unique_ptr<PrefsStore> store;      // opened on first use in ctx().dataDir
  // What the player must be told about the store, once, on the instruction line.
  enum class StoreTrouble { None, CannotSave, KeptAside, RestoredFromBackup };
  StoreTrouble storeTrouble = StoreTrouble::None;
  bool storeTroubleShown = false;
  bool exitRequested = false;             // ExitGame ran: the run is ending
  // How ExitGame ends the application; the host that owns the Game sets it.
  std::function<void()> quitApplication;
};

class SaveAndLoad : public NamedComponent<SaveAndLoad> {
 public:
  static constexpr const char* kTypeName = "SaveAndLoad";
  static SaveAndLoad* Instance(Context& ctx);
  // 1 Korean, 0 the other text set; decided once per process.
  static int LanguageNum(Context& ctx);
  // The process's preference store, opened (and any damage logged) on first use.
  static PrefsStore& Store(Context& ctx);
  // The end of the process, after the exit path saved: the store's file is
  // closed whole (its write-ahead log folded in), so nothing the player made
  // depends on what the process does next. Later writes keep to memory.
  static void CloseStore(Context& ctx);

  bool save = true;              // writing is allowed
  bool load = true;              // loading is allowed
  bool isFirst = true;           // the next return from the background is the start-up one
  int timeScaleZeroNumber = 0;   // pause requests still open
  LocalDateTime currentDate;     // clock reading of the latest difference computation
  double difference = 0;         // seconds, the latest computed time away

  // ---- local save store (save_store.cpp) -----------------------------------
  void SaveData();
  void LoadData();

  // ---- save string (save_string.cpp) ---------------------------------------
  std::string GetSaveString() const;
  void LoadFromString(const std::string& savedData);
  bool SaveDataByString();  // false when the store refused the write
  void LoadDataByString();

  // ---- play clock and leaving (play_clock.cpp) -------------------------------
  Routine CalculatePlayTime();
  void SaveTimeData();
  float CalculateDifferenceTime();  // seconds since "sysString", never negative
  void ExitGame();

  // ---- shared pause and language (pause_and_language.cpp) --------------------
  // Nested panels resume the game only when the last one closes.
  void TimeScaleStopController();
  void TimeScaleRestoreController();
  void ResetTimeScale();
  void SetLanguage();

  // ---- telling the player about the store (store_notice.cpp) ------------------
  // The lasting instruction line: progress cannot be saved, or a damaged save
  // was kept aside. Once per process, as soon as the interface exists.
  void TellStoreTrouble();

  // ---- lifecycle (save_and_load.cpp, play_clock.cpp) -------------------------
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  static void Expose(Registry& r);

 private:
  // Holds the record to what play can reach (save_store.cpp); logs what moved.
  void HoldToLimits();
  // The stamp of leaving and the record, committed together; synced at once,
  // or by the store's close when the run is ending.
  void StampAndSave(PrefsStore::Sync sync);

  bool exitSaved_ = false;     // ExitGame already wrote everything this run
  bool inBackground_ = false;  // the application is suspended: the play clock holds
};

}  // namespace df
