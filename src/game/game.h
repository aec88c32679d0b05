// game.h — one run of the game: its per-process context and its scene.
//
// A Game is what a process is: creating one loads the content, registers
// every component type and builds the scene; destroying it is the process
// ending. A relaunch inside one test process is "destroy, create again" on
// the same data directory, which is exactly what a new process would see.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "engine/context.h"
#include "engine/parallel.h"
#include "engine/scene/scene.h"

namespace df {

class AudioBackend;
class Clock;
struct SceneFiles;

struct GameOptions {
  bool headless = true;
  std::string dataDir;      // saves; created if missing
  std::string cloudDir;     // the game services' cloud directory ("": inside dataDir)
  std::string assetsDir;    // the assets/ folder
  std::string language;     // "" (environment), "ko" or "zh"
  uint64_t seed = 0;        // 0: from the clock
  bool skipTutorial = false;  // a new game starts past the story and the tutorial (tests, tools)
  std::shared_ptr<Clock> clock;  // null: the real clock
  // The window's sound device, made once the log is set; null: muted (headless runs
  // keep the null audio whatever this holds).
  std::function<std::unique_ptr<AudioBackend>()> makeAudio;
};

class Game {
 public:
  // Throws ContentError for bad content (nothing is written then).
  explicit Game(GameOptions options);
  ~Game();

  Context& ctx() { return *ctx_; }
  Scene& scene() { return *scene_; }
  const GameOptions& options() const { return options_; }

  // Advances the clocks by one real step and runs one frame.
  void Frame(float realStep);
  // Destroys the scene's objects (except the ones kept across loads) and builds it again.
  void ReloadScene();
  // The application goes to the background (true) or comes back (false).
  void Pause(bool paused);
  // The exit path: components hear OnApplicationQuit (which saves) and the run ends.
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // The folder with assets/, found next to the executable or from the source tree.
  static std::string FindAssetsDir();

 private:
  // `files`: the scene files read beforehand (null: read them now).
  // `checked`: a check of the prefabs running meanwhile; the scene wakes
  // only once it is done, and its fault is thrown before any of the build's.
  void BuildScene(SceneFiles* files = nullptr, Pending<void>* checked = nullptr);
  GameOptions options_;
  std::unique_ptr<Context> ctx_;
  std::unique_ptr<Scene> scene_;
  bool quitRequested_ = false;
  bool quitDone_ = false;
  Pending<void> sceneFilesFreed_;  // the start's scene templates, freed beside the game
};

}  // namespace df
