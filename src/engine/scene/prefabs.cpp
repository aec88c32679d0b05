// prefabs.cpp — loading prefab files and building copies.
#include "engine/scene/prefabs.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content_error.h"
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

void PrefabLibrary::LoadDirectory(const std::string& dir, const std::string& rel) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw ContentError(rel, "", "folder is missing");
  for (auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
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
    const std::string file =
        rel + "/" + (below.empty() ? fs::relative(entry.path(), dir).string() : std::string(below));
    std::string text;
    ReadWholeFile(entry.path().string(), text);  // unreadable reads as empty: bad JSON, as before
    nlohmann::json j;
    try {
      j = ParseJson(text);
    } catch (const nlohmann::json::parse_error& e) {
      throw ContentError(file, "", "bad JSON at byte " + std::to_string(e.byte));
    }
    if (!j.is_object() || !j.contains("name")) throw ContentError(file, "name", "a prefab is one object with a name");
    if (prefabs_.count(name)) throw ContentError(file, "", "a prefab named " + name + " already exists");
    j["__file"] = file;
    prefabs_[name] = std::move(j);
    templates_.erase(name);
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
  if (it == templates_.end()) {
    const std::string file = node.value("__file", std::string(name));
    // The "__file" key it carries is a comment to the loader, as every "_" key is.
    auto t = std::make_unique<SceneTemplate>(SceneLoader::CompileOne(registry, node, file));
    it = templates_.emplace(std::string(name), std::move(t)).first;
  }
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
  for (const auto& [name, node] : prefabs_) Check(ctx, name);
}

GameObject* PrefabLibrary::Instantiate(Scene& scene, std::string_view name, GameObject* parent, Vec2 pos) const {
  GameObject* o = Instantiate(scene, name, parent);
  o->SetPosition(pos);
  return o;
}

}  // namespace df
