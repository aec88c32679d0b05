// object_pooler.cpp — filling, handing out and returning pooled copies.
#include "core/object_pooler.h"

#include "engine/context.h"
#include "engine/prefabs.h"
#include "engine/registry.h"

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
      if (o->activeSelf()) continue;  // copies sit under the pool, so this is "in use"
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
      .Field("objectNumber", &ObjectPooler::objectNumber)
      .Field("pools", &ObjectPooler::pools)
      .Field("willGrow", &ObjectPooler::willGrow)
      .OpFn("GetPooledObject", [](ObjectPooler& p, std::string tag, float x, float y) {
        GameObject* o = p.GetPooledObject(tag, {x, y});
        return o ? o->name : std::string();
      })
      .Op("PoolCount", &ObjectPooler::PoolCount);
}

void DisableController::Expose(Registry& r) {
  r.Component<DisableController>(kTypeName).Op("DisableObject", &DisableController::DisableObject);
}

}  // namespace df
