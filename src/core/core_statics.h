// core_statics.h — per-process state of the core singletons.
//
// Lives in the Context (ctx.Get<CoreStatics>()), so a relaunch in the same
// test process starts from nothing, as a new process would.
#pragma once

namespace df {

class DataManager;
class ItemInfoManager;

struct CoreStatics {
  DataManager* dataManager = nullptr;          // the first DataManager of the process
  ItemInfoManager* itemInfoManager = nullptr;  // the first ItemInfoManager of the process
  bool loggingEnabled = true;                  // the engine's logging switch
  bool screenNeverSleeps = false;
};

}  // namespace df
