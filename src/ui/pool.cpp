/*
 * Moves copies between two lists, active for those handed out and inactive for those waiting.
 * Initialize registers the pool and fills it up to preLoad; Spawn then takes from inactive or
 * makes a copy, and Despawn puts it back. Both lists hold refs that turn null when a copy is
 * destroyed elsewhere, so they are pruned before their sizes matter.
 */
#include "ui/pool.h"

#include <algorithm>
#include <cstdio>

#include "engine/log.h"
#include "engine/time.h"
#include "ui/pool_manager.h"

namespace {
// "#000": at least three digits, leading zeros.
std::string Number000(int n) {
  // An int needs at most 11 characters and the terminator, so 16 is enough.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

void Broadcast(eng::GameObject* go, bool spawn) {
  for (IPoolMessages* m : go->GetComponentsInChildren<IPoolMessages>(true)) {
    if (spawn)
      m->OnSpawn();
    else
      m->OnDespawn();
  }
}

void Prune(std::vector<eng::Ref<eng::GameObject>>& list) {
  std::erase_if(list, [](const eng::Ref<eng::GameObject>& r) { return !r; });
}
}  // namespace

void Pool::Initialize() {
  // Without a template the flag stays unset, so a later call can still do the work once the
  // template is assigned.
  if (initialized_ || !objectTemplate) return;
  initialized_ = true;
  // A second pool for a registered template still preloads; it just stays out of the registry.
  PoolManager::Add(this);
  PreLoad();
}

void Pool::PreLoad() {
  if (!objectTemplate) {
    eng::Debug::LogWarning("Prefab in pool empty! No Preload happening. Please check references.");
    return;
  }
  // Dead entries would count in totalCount and leave the pool short of live copies.
  Prune(inactive);
  while (totalCount() < preLoad) {
    eng::GameObject* copy = eng::GameObject::Instantiate(objectTemplate, nullptr);
    if (!copy) return;
    copy->transform()->SetPosition({0, 0, 0});
    copy->transform()->SetRotation(0);
    copy->transform()->SetParent(transform(), true);
    // Must come before the copy joins the list, because Rename adds one to the current total: with
    // two copies held, the third gets "003" appended.
    Rename(copy);
    copy->SetActive(false);
    inactive.emplace_back(copy);
  }
}

void Pool::Rename(eng::GameObject* instance) {
  if (instance) instance->name += Number000(totalCount() + 1);
}

bool Pool::Holds(const std::vector<eng::Ref<eng::GameObject>>& list, const eng::GameObject* go) const {
  return std::any_of(list.begin(), list.end(), [go](const eng::Ref<eng::GameObject>& r) { return r.get() == go; });
}

eng::GameObject* Pool::Spawn(eng::Vector3 position, float rotation) {
  // Copies destroyed while handed out must not use up the cap.
  Prune(active);
  eng::GameObject* copy = nullptr;
  // An idle copy destroyed from outside is dropped rather than handed out.
  while (!inactive.empty() && !copy) {
    // Takes from the front while Despawn appends at the back, so the copy that has waited longest
    // is reused first.
    copy = inactive.front().get();
    inactive.erase(inactive.begin());
  }
  if (!copy) {
    // Tested only when a new copy is needed. With limit false, maxCount is ignored, so 0 there
    // does not mean an empty pool.
    if (limit && static_cast<int>(active.size()) >= maxCount) return nullptr;
    copy = eng::GameObject::Instantiate(objectTemplate, nullptr);
    if (!copy) return nullptr;
    Rename(copy);
  }
  copy->transform()->SetPosition(position);
  copy->transform()->SetRotation(rotation);
  if (copy->transform()->parent() != transform()) copy->transform()->SetParent(transform(), true);
  // Listed as active before activation and OnSpawn, so a handler that despawns its own copy finds
  // it in the list.
  active.emplace_back(copy);
  copy->SetActive(true);
  Broadcast(copy, true);
  return copy;
}

void Pool::Despawn(eng::GameObject* instance) {
  auto it = std::find_if(active.begin(), active.end(),
                         [instance](const eng::Ref<eng::GameObject>& r) { return instance && r.get() == instance; });
  // A second despawn of the same copy ends here too, as it has already left active; this keeps it
  // from entering inactive twice.
  if (it == active.end()) {
    eng::Debug::LogWarning("Can't despawn - Instance not found: " + (instance ? instance->name : std::string("null")) +
                           " in Pool " + gameObject()->name);
    return;
  }
  if (instance->transform()->parent() != transform()) instance->transform()->SetParent(transform(), true);
  active.erase(it);
  inactive.emplace_back(instance);
  // Sent before deactivation, so handlers run while the copy's own active flag is still as it was.
  Broadcast(instance, false);
  instance->SetActive(false);
}

void Pool::Despawn(eng::GameObject* instance, float time) {
  if (!instance || instance->IsDestroyRequested()) return;
  StartCoroutine(DespawnAfter(PoolTimeObject{eng::Ref<eng::GameObject>(instance), time}));
}

eng::Task Pool::DespawnAfter(PoolTimeObject item) {
  // The wait ends early if the copy is destroyed or deactivated, for example by a direct Despawn.
  // The test after the loop then skips the despawn, which would only log a warning. A time of zero
  // or less does not wait at all.
  const float end = eng::Time::time() + item.time;
  while (item.instance && item.instance->activeInHierarchy() && eng::Time::time() < end) co_await eng::NextFrame();
  if (item.instance && item.instance->activeInHierarchy()) Despawn(item.instance.get());
}

void Pool::DestroyUnused(bool limitToPreLoad) {
  Prune(inactive);
  // Counts idle copies only: with preLoad 5 and 8 idle, 3 are destroyed from the back, whatever
  // number is handed out. A negative preLoad counts as 0, since the cast to size_t would make it
  // huge.
  const size_t keep = limitToPreLoad ? static_cast<size_t>(std::max(0, preLoad)) : 0;
  while (inactive.size() > keep) {
    eng::Object::Destroy(inactive.back().get());
    inactive.pop_back();
  }
}

void Pool::DestroyCount(int count) {
  Prune(inactive);
  if (count > static_cast<int>(inactive.size())) {
    eng::Debug::LogWarning("Destroy Count value: " + std::to_string(count) + " is greater than inactive Count: " +
                           std::to_string(inactive.size()) + ". Destroying all available inactive objects of type: " +
                           objectTemplate.name + ". Use DestroyUnused(false) instead to achieve the same.");
    DestroyUnused(false);
    return;
  }
  // Here count is at most the number of idle copies, so back() is valid; zero or a negative count
  // destroys nothing.
  for (int i = 0; i < count; ++i) {
    eng::Object::Destroy(inactive.back().get());
    inactive.pop_back();
  }
}

void Pool::OnDestroy() {
  // Leaves the registry first, so lookups by template name no longer find this pool.
  PoolManager::Remove(this);
  active.clear();
  inactive.clear();
}
