// save_and_load.h — the save store's component: loading once per process,
// saving, the play clock, the time of leaving, the language and the shared
// pause counter.
//
// Sections: per-process statics, the component (load/save, clock, pause).
#pragma once

#include <cstdint>
#include <string>

#include "engine/routine.h"
#include "engine/scene.h"

namespace df {

class Registry;
class Context;

// State the game keeps static for the whole process.
struct PersistenceStatics {
  class SaveAndLoad* instance = nullptr;  // the first SaveAndLoad of the process
  bool isNotFirst = false;                // the record has been loaded in this process
  int languageNum = 0;                    // 1 Korean, 0 the other text set
  bool languageChosen = false;
};

class SaveAndLoad : public NamedComponent<SaveAndLoad> {
 public:
  static constexpr const char* kTypeName = "SaveAndLoad";
  static SaveAndLoad* Instance(Context& ctx);
  // 1 Korean, 0 the other text set; decided once per process.
  static int LanguageNum(Context& ctx);

  bool save = true;              // writing is allowed
  bool load = true;              // loading is allowed
  bool isFirst = true;           // the next return from the background is the start-up one
  int timeScaleZeroNumber = 0;   // pause requests still open

  // Shared pause: nested panels resume the game only when the last one closes.
  void TimeScaleStopController();
  void TimeScaleRestoreController();
  void ResetTimeScale();

  void SetLanguage();

  void Awake() override;
  static void Expose(Registry& r);
};

}  // namespace df
