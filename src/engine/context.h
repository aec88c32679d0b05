// context.h — the per-process context.
//
// Everything the game keeps "static" (singleton instances, once-per-process
// flags, the random source, the clocks) lives here and nowhere else, so that a
// relaunch inside one test process starts exactly as a new process would: drop
// the context, make a new one.
//
// Services are typed slots: Get<T>() makes a T on first use and keeps it for
// the life of the context.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/random.h"
#include "engine/scene/time.h"

namespace df {

class Registry;
class AudioBackend;
class Clock;
class Clipboard;

class Context {
 public:
  Context();
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  Time time;
  Random random;
  bool headless = true;
  std::string dataDir;     // where saves live
  std::string cloudDir;    // the game services' cloud directory ("": dataDir/cloud)
  std::string assetsDir;   // the assets/ folder
  std::string language;    // "" = from the environment, else "ko" / "zh"
  std::vector<std::string> log;  // lines written to the game's log this run

  Registry& registry() { return *registry_; }
  AudioBackend& audio() { return *audio_; }
  Clipboard& clipboard() { return *clipboard_; }
  void SetClipboard(std::unique_ptr<Clipboard> c);
  void SetAudio(std::unique_ptr<AudioBackend> a);
  // The clock is shared so that a test can keep moving it across a relaunch.
  Clock* clock() const { return clock_.get(); }
  void SetClock(std::shared_ptr<Clock> c) { clock_ = std::move(c); }

  // Keeps the line (the `log` command reads them) and writes it to the log
  // file when one is set, else to the terminal's error stream.
  void Log(const std::string& line);
  // Sends the log to `path` from now on (appended; started afresh past 1 MiB).
  // False, and the terminal kept, when the file cannot be opened.
  bool SetLogFile(const std::string& path);

  template <class T>
  T& Get() {
    // Components ask for their services every frame: a number per type
    // indexes the slot, where hashing the type's name cost more than the ask.
    const size_t id = TypeSlot<T>::id;
    if (id < byId_.size() && byId_[id]) [[likely]]
      return *static_cast<T*>(byId_[id]);
    return Make<T>(id);
  }

 private:
  // The first ask of a type, out of line: inlined, its calls made every
  // caller of Get save and restore registers on the common path too.
  template <class T>
  [[gnu::noinline, gnu::cold]] T& Make(size_t id) {
    T* p;
    auto it = slots_.find(typeid(T));
    if (it == slots_.end()) {
      auto holder = std::make_unique<Holder<T>>();
      p = &holder->value;
      slots_.emplace(typeid(T), std::move(holder));
    } else {
      p = &static_cast<Holder<T>*>(it->second.get())->value;
    }
    if (id >= byId_.size()) byId_.resize(id + 1, nullptr);
    byId_[id] = p;
    return *p;
  }

  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <class T>
  struct Holder : HolderBase {
    T value{};
  };
  // Numbers types in the order they are first asked for, once per process.
  static size_t NextTypeSlot();
  template <class T>
  struct TypeSlot {
    static inline const size_t id = NextTypeSlot();
  };
  std::vector<void*> byId_;  // the services of slots_ by type number, null where none is made yet
  std::unordered_map<std::type_index, std::unique_ptr<HolderBase>> slots_;  // owns the services
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<AudioBackend> audio_;
  std::unique_ptr<Clipboard> clipboard_;
  std::FILE* logFile_ = nullptr;
  std::shared_ptr<Clock> clock_;
};

}  // namespace df
