// prefabs.cpp — loading prefab files and building copies.
#include "engine/scene/prefabs.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content_error.h"
#include "engine/parallel.h"
#include "engine/context.h"
#include "engine/automation/registry.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/scene.h"

namespace df {

PrefabLibrary::PrefabLibrary() = default;
PrefabLibrary::~PrefabLibrary() = default;

void PrefabLibrary::Add(const std::string& name, nlohmann::json node) {
  prefabs_[name] = std::move(node);
  templates_.erase(name);
}

namespace {
std::unique_ptr<SceneTemplate> MakeTemplate(const Registry& registry, std::string_view name, const nlohmann::json& node) {
  const std::string file = node.value("__file", std::string(name));
  // The "__file" key it carries is a comment to the loader, as every "_" key is.
  return std::make_unique<SceneTemplate>(SceneLoader::CompileOne(registry, node, file));
}
}  // namespace

std::vector<PrefabLibrary::Read> PrefabLibrary::ReadDirectory(const std::string& dir, const std::string& rel) {
  namespace fs = std::filesystem;
  std::vector<Read> files;
  try {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw ContentError(rel, "", "folder is missing");
    for (auto& entry : fs::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      Read& r = files.emplace_back();
      r.name = entry.path().stem().string();
      // The iterator's paths are dir followed by the part below it; resolving
      // every component of both (as fs::relative does) costs a dozen system calls a file.
      const std::string full = entry.path().string();
      std::string_view below = full;
      if (below.starts_with(dir)) {
        below.remove_prefix(dir.size());
        while (below.starts_with('/')) below.remove_prefix(1);
      } else {
        below = {};
      }
      r.file = rel + "/" + (below.empty() ? fs::relative(entry.path(), dir).string() : std::string(below));
      r.path = full;
    }
  } catch (...) {
    // After the files listed before it, which are read all the same: a fault
    // of theirs comes first, as it always did.
    files.emplace_back().fault = std::current_exception();
  }
  // The files on several threads; the faults stay with their files.
  const size_t listed = !files.empty() && files.back().fault ? files.size() - 1 : files.size();
  const std::vector<std::exception_ptr> faults = ForEachParallel(listed, [&](size_t i) {
    Read& r = files[i];
    std::string text;
    ReadWholeFile(r.path, text);  // unreadable reads as empty: bad JSON, as before
    nlohmann::json j;
    try {
      j = ParseJson(text);
    } catch (const nlohmann::json::parse_error& e) {
      throw ContentError(r.file, "", "bad JSON at byte " + std::to_string(e.byte));
    }
    if (!j.is_object() || !j.contains("name")) throw ContentError(r.file, "name", "a prefab is one object with a name");
    j["__file"] = r.file;
    r.node = std::move(j);
  }, 2);
  for (size_t i = 0; i < listed; ++i) files[i].fault = faults[i];
  return files;
}

void PrefabLibrary::Prefetch(const std::string& dir, const std::string& rel) {
  prefetch_.Start({dir, rel}, [dir, rel] { return ReadDirectory(dir, rel); });
}

void PrefabLibrary::LoadDirectory(const std::string& dir, const std::string& rel) {
  std::vector<Read> files = prefetch_.Take({dir, rel}, [&] { return ReadDirectory(dir, rel); });
  for (Read& r : files) {
    if (r.fault) std::rethrow_exception(r.fault);
    if (prefabs_.count(r.name)) throw ContentError(r.file, "", "a prefab named " + r.name + " already exists");
    prefabs_[r.name] = std::move(r.node);
    templates_.erase(r.name);
  }
}

const nlohmann::json* PrefabLibrary::Find(std::string_view name) const {
  auto it = prefabs_.find(name);
  return it == prefabs_.end() ? nullptr : &it->second;
}

const SceneTemplate& PrefabLibrary::TemplateFor(const Registry& registry, std::string_view name,
                                                const nlohmann::json& node) const {
  if (templatesFor_ != &registry) {
    templates_.clear();
    templatesFor_ = &registry;
  }
  auto it = templates_.find(name);
  if (it == templates_.end()) it = templates_.emplace(std::string(name), MakeTemplate(registry, name, node)).first;
  return *it->second;
}

GameObject* PrefabLibrary::Instantiate(Scene& scene, std::string_view name, GameObject* parent) const {
  const nlohmann::json* j = Find(name);
  if (!j) throw ContentError("scene/prefabs", std::string(name), "no such prefab");
  const Registry& registry = scene.ctx().registry();
  SceneLoader loader(scene, registry);
  return loader.Load(TemplateFor(registry, name, *j), parent).front();
}

void PrefabLibrary::Check(Context& ctx, std::string_view name) const {
  Scene scratch(ctx);
  scratch.BeginBuild();  // never ended: nothing of the copy wakes, nothing it does runs
  Instantiate(scratch, name);
}

void PrefabLibrary::CheckAll(Context& ctx) const {
  // The templates not made yet first, several at a time (making one only
  // reads the registry), then every copy in order, so a bad prefab still
  // fails as its own check would.
  const Registry& registry = ctx.registry();
  if (templatesFor_ != &registry) {
    templates_.clear();
    templatesFor_ = &registry;
  }
  std::vector<std::pair<const std::string*, const nlohmann::json*>> missing;
  for (const auto& [name, node] : prefabs_)
    if (!templates_.count(name)) missing.emplace_back(&name, &node);
  std::vector<std::unique_ptr<SceneTemplate>> made(missing.size());
  const std::vector<std::exception_ptr> faults = ForEachParallel(missing.size(), [&](size_t i) {
    made[i] = MakeTemplate(registry, *missing[i].first, *missing[i].second);
  }, 4);
  for (size_t i = 0; i < missing.size(); ++i) {
    if (faults[i]) std::rethrow_exception(faults[i]);
    templates_.emplace(*missing[i].first, std::move(made[i]));
  }
  for (const auto& [name, node] : prefabs_) Check(ctx, name);
}

GameObject* PrefabLibrary::Instantiate(Scene& scene, std::string_view name, GameObject* parent, Vec2 pos) const {
  GameObject* o = Instantiate(scene, name, parent);
  o->SetPosition(pos);
  return o;
}

}  // namespace df
