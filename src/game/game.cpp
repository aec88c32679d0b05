// game.cpp — boot order: registry, content, scene.
//
// Scene files are listed in assets/scene/main.json and built inside one
// build bracket, so that every manager can find every other by name in its
// creation hook whichever file it came from.
#include "game/game.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "battle/battle_content.h"
#include "content/content_reader.h"
#include "content/core_content.h"
#include "engine/content_error.h"
#include "engine/media/audio.h"
#include "engine/media/media_cache.h"
#include "engine/store/clock.h"
#include "engine/scene/engine_types.h"
#include "engine/media/picture.h"
#include "engine/media/synth.h"
#include "engine/parallel.h"
#include "engine/scene/prefabs.h"
#include "engine/ui/events.h"
#include "engine/automation/registry.h"
#include "game/subsystems.h"

namespace df {

namespace {
constexpr int kTutorialDoneOrder = 11;  // the first-run step once the tutorial is over
struct Hooks {
  void (*expose)(Registry&);
  void (*load)(Context&);
};
constexpr Hooks kSubsystems[] = {
    {ExposeCore, LoadCore},           {ExposeBoard, LoadBoard},
    {ExposeBattle, LoadBattle},       {ExposeShop, LoadShop},
    {ExposePersistence, LoadPersistence}, {ExposeProgression, LoadProgression},
    {ExposeUi, LoadUi},               {ExposeServices, LoadServices},
};
}  // namespace

// The scene files as read and parsed, in listing order, up to the first one
// that failed; its error is thrown when the build reaches it, so that the
// faults of a start come in the order they always came.
struct SceneFiles {
  std::vector<std::string> names;
  std::vector<SceneTemplate> templates;  // compiled where read: the trees are freed there too
  std::exception_ptr listFault;  // main.json or its list of files: before anything is built
  std::exception_ptr fileFault;  // reading file number docs.size()
};

namespace {
const char* const kMainFile = "scene/main.json";

// The scene files, read by whichever threads come: the reader lists them,
// and from then on every thread that helps takes the next file, so that the
// build, should it reach them first, reads files instead of waiting. They
// are parsed at once; compiling waits for `registryReady`, as a template
// holds the registry's records.
class SceneRead {
 public:
  SceneRead(std::string assetsDir, const Registry& registry, std::shared_future<void> registryReady)
      : assetsDir_(std::move(assetsDir)), registry_(registry), registryReady_(std::move(registryReady)) {}

  SceneFiles Run() {
    SceneFiles f;
    size_t n = 0;
    std::optional<ContentReader> list;
    nlohmann::json main;
    try {
      main = ContentReader::LoadFile(assetsDir_, kMainFile);
      list.emplace(ContentReader(main, kMainFile).Field("files"));
      n = list->ArraySize();
    } catch (...) {
      f.listFault = std::current_exception();
      return f;
    }
    // The names first (a bad one is a fault of its place in the list), then the
    // files up to it, several at a time; the first fault in listing order wins.
    std::exception_ptr nameFault;
    try {
      for (size_t i = 0; i < n; ++i) names_.push_back(list->At(i).String());
    } catch (...) {
      nameFault = std::current_exception();
    }
    templates_.resize(names_.size());
    files_.Open(names_.size());
    ForEachParallel(files_.size(), [this](size_t) { Help(); }, 4);  // the pictures, needed first, get the most hands
    files_.WaitAll();
    f.names = std::move(names_);
    f.templates = std::move(templates_);
    const std::vector<std::exception_ptr>& faults = files_.faults();
    for (size_t i = 0; i < faults.size(); ++i) {
      if (!faults[i]) continue;
      f.fileFault = faults[i];
      f.names.resize(i);
      f.templates.resize(i);
      return f;
    }
    f.fileFault = nameFault;
    return f;
  }

  // Reads files until none is left unread; does nothing before they are listed.
  void Help() {
    files_.Help([this](size_t i) {
      const nlohmann::json doc = ContentReader::LoadFile(assetsDir_, names_[i]);
      registryReady_.get();
      templates_[i] = SceneLoader::Compile(registry_, doc, names_[i]);
    });
  }

 private:
  const std::string assetsDir_;
  const Registry& registry_;
  const std::shared_future<void> registryReady_;
  std::vector<std::string> names_;
  std::vector<SceneTemplate> templates_;
  SharedJobs files_;  // a job a file, opened once they are listed
};

SceneFiles ReadSceneFiles(const std::string& assetsDir, const Registry& registry, std::shared_future<void> registryReady) {
  return SceneRead(assetsDir, registry, std::move(registryReady)).Run();
}
}  // namespace

std::string Game::FindAssetsDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
      if (fs::exists(p / "assets" / "content" / "items.json")) return (p / "assets").string();
  }
  return std::string(DF_SOURCE_DIR) + "/assets";
}

Game::Game(GameOptions options) : options_(std::move(options)), ctx_(std::make_unique<Context>()) {
  Context& c = *ctx_;
  c.headless = options_.headless;
  c.dataDir = options_.dataDir;
  c.cloudDir = options_.cloudDir;
  c.assetsDir = options_.assetsDir.empty() ? FindAssetsDir() : options_.assetsDir;
  c.language = options_.language;
  // The pictures, prefabs and sounds need nothing but their folders: they are
  // read on workers from here on, and each is taken where it always was
  // loaded, so a bad file stops the start at the same point with the same
  // message.
  c.Get<PictureLibrary>().Prefetch(c.assetsDir + "/art", /*shapes=*/!options_.headless, &c.Get<MediaCache>());
  c.Get<PrefabLibrary>().Prefetch(c.assetsDir + "/scene/prefabs", "scene/prefabs");
  c.Get<SoundLibrary>().Prefetch(c.assetsDir + "/sound", "sound/");
  c.random.Seed(options_.seed ? options_.seed
                              : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  if (options_.clock) c.SetClock(options_.clock);
  else c.SetClock(std::make_shared<SystemClock>());
  // A directory that cannot be made is no reason to stop: the store says so
  // and the game plays without saving.
  std::error_code ignored;
  if (!c.dataDir.empty()) std::filesystem::create_directories(c.dataDir, ignored);
  // A window's player reads the screen, not a terminal: the log goes beside the save.
  if (!options_.headless && !c.dataDir.empty()) c.SetLogFile(c.dataDir + "/demon-forge.log");
  // Headless runs keep the null audio, which records what was asked of it.
  if (!options_.headless && options_.makeAudio) c.SetAudio(options_.makeAudio());

  // Reading and compiling the scene files needs only the registry, complete
  // once every part has exposed its types and only read from then on: the
  // files are parsed meanwhile, and compiled beside the pictures, sounds and
  // content (and waited for, should any of them throw).
  std::promise<void> exposed;
  const auto sceneRead = std::make_shared<SceneRead>(c.assetsDir, c.registry(), exposed.get_future().share());
  Pending<SceneFiles> sceneFiles([sceneRead] { return sceneRead->Run(); });
  try {
    ExposeEngine(c.registry());
    for (const Hooks& h : kSubsystems) h.expose(c.registry());
  } catch (...) {
    exposed.set_exception(std::current_exception());  // the readers stop instead of waiting
    throw;
  }
  exposed.set_value();

  LoadCoreContent(c.Get<CoreContent>(), c.assetsDir);
  // Only a first run reads the initial state, so a saved game keeps its own step.
  if (options_.skipTutorial) c.Get<CoreContent>().initialState["tutorialOrder"] = kTutorialDoneOrder;
  c.Get<PictureLibrary>().LoadDirectory(c.assetsDir + "/art");
  c.Get<PrefabLibrary>().LoadDirectory(c.assetsDir + "/scene/prefabs", "scene/prefabs");
  for (const Hooks& h : kSubsystems) h.load(c);
  // Every template is built once now, so a bad one stops the start instead of
  // a spawn. Each copy is built in a scratch scene of its own, which shares
  // nothing the scene build writes (the services it asks for, the pictures
  // and the prefabs, exist and are only read from here on), so the check runs
  // on a worker while the scene is built; nothing of the scene wakes before
  // it is done, and a fault of the check comes first, as it always did.
  Pending<void> prefabsChecked([&c] { c.Get<PrefabLibrary>().CheckAll(c); });

  scene_ = std::make_unique<Scene>(c);
  SceneFiles files;
  try {
    sceneRead->Help();  // files not yet taken are read here rather than waited for
    files = sceneFiles.Get();
  } catch (...) {
    prefabsChecked.Get();
    throw;
  }
  BuildScene(&files, &prefabsChecked);
  // Thousands of small values: freeing them need not hold up the first frame.
  sceneFilesFreed_ = Pending<void>([f = std::move(files)]() mutable { SceneFiles gone = std::move(f); });
}

Game::~Game() {
  sceneFilesFreed_.Wait();
  scene_.reset();
  ctx_.reset();
}

void Game::BuildScene(SceneFiles* prepared, Pending<void>* checked) {
  const std::string mainFile = kMainFile;
  // Throws the check's fault, if it met one, once it is done.
  const auto checkDone = [checked] {
    if (checked && checked->valid()) checked->Get();
  };
  SceneFiles now;
  if (!prepared) {
    std::promise<void> exposed;
    exposed.set_value();
    now = ReadSceneFiles(ctx_->assetsDir, ctx_->registry(), exposed.get_future().share());
  }
  SceneFiles& files = prepared ? *prepared : now;
  if (files.listFault) {
    checkDone();
    std::rethrow_exception(files.listFault);
  }
  const size_t n = files.templates.size();
  SceneLoader loader(*scene_, ctx_->registry());
  // Files may refer to each other's objects: resolve references once all exist.
  loader.holdReferences = true;
  scene_->BeginBuild();
  try {
    for (size_t i = 0; i < n; ++i) loader.Load(files.templates[i]);
    if (files.fileFault) std::rethrow_exception(files.fileFault);
    loader.ResolveReferences();
    // What follows reads the context's content, and waking reaches everything.
    checkDone();
    // The managers every other part leans on; a listing that leaves one out
    // cannot make a game that plays.
    for (const char* manager : {"DataManager", "SaveAndLoad", "GameManager", "ShopManager", "SoundManager"})
      if (!scene_->FindComponentByTypeName(manager))
        throw ContentError(mainFile, "files", std::string("no scene file makes the ") + manager);
    CheckEffectNames(*ctx_, *scene_);
    // The managers every other component reaches without asking whether they exist.
    for (const char* type : {"DataManager", "SaveAndLoad", "ItemInfoManager", "SoundManager", "ShopManager", "GameManager"})
      if (!scene_->FindComponentByTypeName(type))
        throw ContentError(mainFile, "files", std::string("no scene file makes the ") + type);
  } catch (...) {
    // A fault of the check came before any of the build.
    std::exception_ptr fault = std::current_exception();
    try {
      checkDone();
    } catch (...) {
      fault = std::current_exception();
    }
    // The files built before the bad one must not wake either: their
    // creation hooks would open the saves and write them.
    scene_->Clear();
    scene_->EndBuild();
    std::rethrow_exception(fault);
  }
  scene_->EndBuild();
}

void Game::Frame(float realStep) {
  ctx_->time.Advance(realStep);
  scene_->Tick();
  scene_->events().EndFrame();
}

void Game::ReloadScene() {
  scene_->Clear();
  BuildScene();
}

void Game::Pause(bool paused) { scene_->NotifyPause(paused); }

void Game::Quit() {
  if (quitDone_) return;
  quitDone_ = true;
  quitRequested_ = true;
  scene_->NotifyQuit();
}

}  // namespace df
