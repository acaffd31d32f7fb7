/*
 * Maps template names to pools and forwards spawns and despawns to them. Spawn finds a pool by
 * name or creates one, while Despawn searches the pools' active lists for the one holding the
 * instance. All access goes through Pools, which drops dead entries and makes sure the scene-load
 * hook is in place.
 */
#include "ui/pool_manager.h"

#include <algorithm>

#include "core/play_manager.h"
#include "engine/log.h"
#include "ui/pool.h"

namespace {
// Idle copies go before every scene load, so none outlives the scene that made it.
void HookSceneLoads() {
  // A static initializer runs once, so repeated calls to Pools add just one subscription.
  static const bool hooked = [] {
    PlayManager::SceneLoadStarting.Subscribe([] { PoolManager::DestroyAllInactive(false); });
    return true;
  }();
  (void)hooked;
}
}  // namespace

// Pruning on each call means the entries are live when it returns. It can also erase entries, so
// code looping over the registry must not call it again in the loop body.
PoolManager::Registry& PoolManager::Pools() {
  static Registry pools;
  HookSceneLoads();
  // A pool whose object is gone is no longer a pool.
  std::erase_if(pools, [](const auto& e) { return !e.second; });
  return pools;
}

// The name is the whole key: two templates with the same name share the pool registered first.
Pool* PoolManager::Find(const std::string& templateName) {
  for (auto& [name, pool] : Pools())
    if (name == templateName) return pool.get();
  return nullptr;
}

void PoolManager::Remove(const Pool* pool) {
  auto& pools = Pools();
  std::erase_if(pools, [pool](const auto& e) { return e.second.get() == pool; });
}

eng::GameObject* PoolManager::Spawn(const eng::Prefab& objectTemplate, eng::Vector3 position, float rotation) {
  Pool* pool = Find(objectTemplate.name);
  if (!pool) {
    eng::Debug::Log("Prefab not found in existing pool: " + objectTemplate.name + " New Pool has been created.");
    // A pool made on demand has no preload and no cap. It is looked up again because CreatePool
    // returns nothing and may fail.
    CreatePool(objectTemplate, 0, false, 0);
    pool = Find(objectTemplate.name);
    if (!pool) return nullptr;
  }
  return pool->Spawn(position, rotation);
}

void PoolManager::Despawn(eng::GameObject* instance, float time) {
  // An instance that is not handed out by a registered pool is logged by GetPool and left
  // untouched.
  Pool* pool = GetPool(instance);
  if (!pool) return;
  if (time > 0)
    pool->Despawn(instance, time);
  else
    pool->Despawn(instance);
}

void PoolManager::CreatePool(const eng::Prefab& objectTemplate, int preLoad, bool limit, int maxCount) {
  if (Find(objectTemplate.name)) {
    eng::Debug::LogError("Pool Manager already contains Pool for prefab: " + objectTemplate.name);
    return;
  }
  eng::GameObject* go = eng::GameObject::Create("Pool " + objectTemplate.name);
  if (!go) return;
  Pool* pool = go->AddComponent<Pool>();
  pool->objectTemplate = objectTemplate;
  pool->preLoad = preLoad;
  pool->limit = limit;
  pool->maxCount = maxCount;
  // If AddComponent already ran Awake, Initialize found no template then and returned without
  // marking itself done. This call, with the fields set, does the registering and preloading.
  pool->Initialize();
}

bool PoolManager::Add(Pool* pool) {
  if (!pool) return false;
  if (!pool->objectTemplate) {
    eng::Debug::LogError("Prefab of pool: " + pool->gameObject()->name + " is empty! Can't add pool to Pools Dictionary.");
    return false;
  }
  // Refuses a duplicate name, so Find has one answer per template and the earlier pool stays
  // registered.
  if (Find(pool->objectTemplate.name)) {
    eng::Debug::LogError("Pool with prefab " + pool->objectTemplate.name + " has already been added to Pools Dictionary.");
    return false;
  }
  Pools().emplace_back(pool->objectTemplate.name, eng::Ref<Pool>(pool));
  return true;
}

// Looks through handed-out copies only, so an idle copy gives the error and null, like a foreign
// object.
Pool* PoolManager::GetPool(eng::GameObject* instance) {
  for (auto& [name, pool] : Pools())
    for (auto& r : pool->active)
      if (instance && r.get() == instance) return pool.get();
  eng::Debug::LogError("PoolManager couldn't find Pool for instance: " + (instance ? instance->name : std::string("null")));
  return nullptr;
}

void PoolManager::DeactivatePool(const eng::Prefab& objectTemplate) {
  Pool* pool = Find(objectTemplate.name);
  if (!pool) {
    eng::Debug::LogError("PoolManager couldn't find Pool for prefab to deactivate: " + objectTemplate.name);
    return;
  }
  // Every handed-out copy, newest first.
  auto copies = pool->active;
  for (auto it = copies.rbegin(); it != copies.rend(); ++it)
    if (*it) pool->Despawn(it->get());
}

void PoolManager::DestroyAllInactive(bool limitToPreLoad) {
  // Works on a copy because destroying objects may lead back into Pools, which can erase entries
  // during the walk.
  auto pools = Pools();
  for (auto& [name, pool] : pools)
    if (pool) pool->DestroyUnused(limitToPreLoad);
}

void PoolManager::DestroyPool(const eng::Prefab& objectTemplate) {
  Pool* pool = Find(objectTemplate.name);
  if (!pool) {
    eng::Debug::LogError("PoolManager couldn't find Pool for prefab to destroy: " + objectTemplate.name);
    return;
  }
  // Removed by hand before the destroy, so the name is free at once and a following Spawn makes a
  // new pool instead of reaching this one. The pool's own Remove in OnDestroy then finds nothing
  // to erase.
  Remove(pool);
  eng::Object::Destroy(pool->gameObject());
}

void PoolManager::DestroyAllPools() {
  auto pools = Pools();
  // The registry is emptied first, and the copied list keeps the refs needed to destroy each
  // pool's object.
  Pools().clear();
  for (auto& [name, pool] : pools)
    if (pool) eng::Object::Destroy(pool->gameObject());
}
