// prefabs.h — templates that get copied: scene-object trees described in JSON.
//
// A prefab file (assets/scene/prefabs/NAME.json) holds one object node in the
// scene format of SceneLoader. Instantiate builds a fresh copy; components
// find their references by name in their creation hook, as in a scene.
#pragma once

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"
#include "engine/parallel.h"

namespace df {

class Context;
class Scene;
class GameObject;
class Registry;
class SceneTemplate;

class PrefabLibrary {
 public:
  // Loads every *.json below dir (name = file stem); throws ContentError.
  void LoadDirectory(const std::string& dir, const std::string& relForErrors);
  // Starts reading `dir` on worker threads; the next LoadDirectory of the
  // same folder takes what they read, or throws what they met, as a reading
  // of its own would have.
  void Prefetch(const std::string& dir, const std::string& relForErrors);
  void Add(const std::string& name, nlohmann::json node);
  bool Has(std::string_view name) const { return prefabs_.find(name) != prefabs_.end(); }
  size_t size() const { return prefabs_.size(); }
  const nlohmann::json* Find(std::string_view name) const;

  // Builds a copy in a scene of its own that never wakes and throws the
  // ContentError that a bad prefab would otherwise throw on its first use,
  // in a routine long after start. CheckAll checks every prefab.
  void Check(Context& ctx, std::string_view name) const;
  void CheckAll(Context& ctx) const;

  // A new active copy under parent (a root when null), at a world position.
  // Throws ContentError for an unknown prefab or a bad description.
  GameObject* Instantiate(Scene& scene, std::string_view name, GameObject* parent = nullptr) const;
  GameObject* Instantiate(Scene& scene, std::string_view name, GameObject* parent, Vec2 worldPosition) const;

  PrefabLibrary();
  ~PrefabLibrary();

 private:
  // Each prefab is read into a template on its first copy; later copies are
  // stamped from it. Templates hold the registry's type records, so they are
  // made again for another registry.
  const SceneTemplate& TemplateFor(const Registry& registry, std::string_view name, const nlohmann::json& node) const;
  std::map<std::string, nlohmann::json, std::less<>> prefabs_;
  mutable std::map<std::string, std::unique_ptr<SceneTemplate>, std::less<>> templates_;
  mutable const Registry* templatesFor_ = nullptr;

  // One file of a folder as read, in the folder's order: a fault stops the
  // load there, after the files before it were added.
  struct Read {
    std::string name, file, path;  // path: where it is read from
    nlohmann::json node;
    std::exception_ptr fault;
  };
  static std::vector<Read> ReadDirectory(const std::string& dir, const std::string& rel);
  Prefetched<std::pair<std::string, std::string>, std::vector<Read>> prefetch_;  // by folder, name for errors
};

}  // namespace df
