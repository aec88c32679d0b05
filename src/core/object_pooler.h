// object_pooler.h — pools of ready copies of a template, one pool per tag.
//
// An object is free exactly when it is switched off; there is no other
// bookkeeping. Handing out walks the pool from the front and takes the first
// switched-off copy, so busy pools keep their live objects at the front.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"

namespace df {

class Registry;

// Implemented by pooled behaviours that reset themselves for a new life.
class IPooledObject {
 public:
  virtual ~IPooledObject() = default;
  virtual void OnObjectSpawn() = 0;
};

class ObjectPooler : public NamedComponent<ObjectPooler> {
 public:
  static constexpr const char* kTypeName = "ObjectPooler";

  struct Pool {
    std::string tag;
    std::string prefab;              // template name in the prefab library
    int size = 0;                    // copies made at start
    std::vector<GameObject*> PooledObjects;  // in creation order
  };

  static constexpr int kMaxPoolCopies = 1000;  // copies one pool may make at start

  int objectNumber = 0;              // index of the pool found by the latest request
  std::vector<Pool> pools;
  bool willGrow = true;

  GameObject* GetPooledObject(const std::string& tag, Vec2 position, float rotation = 0.f);
  void DisableParticleSystem(GameObject* particle, float duration);
  Routine DisableParticles(ObjectHandle particle, float duration);
  // Number of copies a pool holds (for tests and the allocation check).
  int PoolCount(const std::string& tag) const;

  void Start() override;
  static void Expose(Registry& r);

 private:
  GameObject* MakeCopy(Pool& pool);
};

// Switches its own object off; effect templates call it when their animation ends.
class DisableController : public NamedComponent<DisableController> {
 public:
  static constexpr const char* kTypeName = "DisableController";
  void DisableObject() { gameObject().SetActive(false); }
  static void Expose(Registry& r);
};

}  // namespace df
