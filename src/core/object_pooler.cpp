// object_pooler.cpp — filling, handing out and returning pooled copies.
#include "core/object_pooler.h"

#include <stdexcept>

#include "engine/context.h"
#include "engine/scene/prefabs.h"
#include "engine/automation/registry.h"

namespace df {

GameObject* ObjectPooler::MakeCopy(Pool& pool) {
  GameObject* o = ctx().Get<PrefabLibrary>().Instantiate(scene(), pool.prefab, &gameObject());
  pool.PooledObjects.push_back(o);
  return o;
}

void ObjectPooler::Start() {
  for (Pool& pool : pools) {
    pool.PooledObjects.clear();
    pool.PooledObjects.reserve(static_cast<size_t>(pool.size > 0 ? pool.size : 0));
    for (int i = 0; i < pool.size; ++i) MakeCopy(pool)->SetActive(false);
  }
}

namespace {
// Automation names an object; copies share their template's name, so a live
// copy of this pool comes first, then any active object of that name.
GameObject* LiveObjectNamed(ObjectPooler& p, const std::string& name) {
  for (ObjectPooler::Pool& pool : p.pools)
    for (GameObject* o : pool.PooledObjects)
      if (o->activeInHierarchy() && o->name == name) return o;
  GameObject* o = p.scene().Find(name);
  if (!o) throw std::runtime_error("no active scene object named " + name);
  return o;
}

void Spawn(GameObject* o, Vec2 position, float rotation) {
  o->SetPosition(position);
  o->SetRotation(rotation);
  o->SetActive(true);
  for (auto& c : o->components())
    if (auto* p = dynamic_cast<IPooledObject*>(c.get())) {
      p->OnObjectSpawn();
      break;
    }
}
}  // namespace

GameObject* ObjectPooler::GetPooledObject(const std::string& tag, Vec2 position, float rotation) {
  for (size_t i = 0; i < pools.size(); ++i) {
    Pool& pool = pools[i];
    if (pool.tag != tag) continue;
    objectNumber = static_cast<int>(i);
    for (GameObject* o : pool.PooledObjects) {
      // In use while its own flag is on. A copy lent under another parent (a
      // damage number under the canvas) that is hidden with that parent is
      // still somebody's, so it is not handed out a second time.
      if (o->activeSelf()) continue;
      Spawn(o, position, rotation);
      return o;
    }
    if (!willGrow) return nullptr;
    GameObject* o = MakeCopy(pool);
    o->SetActive(false);
    Spawn(o, position, rotation);
    return o;
  }
  // Asking for a tag no pool holds is a content fault; content checks refuse it at load.
  ctx().Log("ObjectPooler: no pool with tag " + tag);
  return nullptr;
}

int ObjectPooler::PoolCount(const std::string& tag) const {
  for (const Pool& p : pools)
    if (p.tag == tag) return static_cast<int>(p.PooledObjects.size());
  return 0;
}

void ObjectPooler::DisableParticleSystem(GameObject* particle, float duration) {
  if (particle) StartCoroutine(DisableParticles(particle->handle(), duration));
}

Routine ObjectPooler::DisableParticles(ObjectHandle particle, float duration) {
  co_await WaitSeconds{duration};
  if (GameObject* o = particle.Get()) o->SetActive(false);
}

void ObjectPooler::Expose(Registry& r) {
  r.Struct<Pool>("Pool")
      .Field("tag", &Pool::tag)
      .Field("prefab", &Pool::prefab)
      .Field("size", &Pool::size)
      .Field("PooledObjects", &Pool::PooledObjects);
  r.Component<ObjectPooler>(kTypeName)
      .Check([](ObjectPooler& p, std::string& err) {
        const PrefabLibrary& prefabs = p.ctx().Get<PrefabLibrary>();
        for (size_t i = 0; i < p.pools.size(); ++i) {
          const Pool& pool = p.pools[i];
          const std::string at = "pools[" + std::to_string(i) + "].";
          // Every copy is made at start: a huge pool stalls it.
          if (pool.size < 0 || pool.size > kMaxPoolCopies)
            return err = at + "size: must be from 0 to " + std::to_string(kMaxPoolCopies), false;
          if (pool.tag.empty()) return err = at + "tag: must not be empty", false;
          if (prefabs.size() > 0 && !prefabs.Has(pool.prefab))
            return err = at + "prefab: the prefab \"" + pool.prefab + "\" is missing", false;
        }
        return true;
      })
      .Field("objectNumber", &ObjectPooler::objectNumber)
      .Field("pools", &ObjectPooler::pools)
      .Field("willGrow", &ObjectPooler::willGrow)
      .OpFn("GetPooledObject", [](ObjectPooler& p, std::string tag, float x, float y) {
        GameObject* o = p.GetPooledObject(tag, {x, y});
        return o ? o->name : std::string();
      })
      .OpFn("DisableParticleSystem", [](ObjectPooler& p, std::string name, float duration) {
        p.DisableParticleSystem(LiveObjectNamed(p, name), duration);
      })
      .OpFn("DisableParticles", [](ObjectPooler& p, std::string name, float duration) {
        p.StartCoroutine(p.DisableParticles(LiveObjectNamed(p, name)->handle(), duration));
      })
      .Op("PoolCount", &ObjectPooler::PoolCount);
}

void DisableController::Expose(Registry& r) {
  r.Component<DisableController>(kTypeName).Op("DisableObject", &DisableController::DisableObject);
}

}  // namespace df
