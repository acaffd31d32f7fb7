/*
 * Keeps each copy of a template in one list and reuses the first idle one, making a new copy when
 * none is idle. A marker component on each copy records whether it is idle and which pool made it,
 * so the static return can find the owner from the object alone. The vectors poolObjects and idle_
 * run in parallel, index by index, and must grow and clear together.
 */
#include "ui/object_pool.h"

#include "engine/canvas.h"
#include "engine/log.h"

namespace Kvo {

// The pool holds the only lasting shared pointer to the cell with its address, so the lock fails
// once the pool is destroyed and the marker never yields a dangling pointer.
ObjectPool* PoolObject::pool() const {
  auto p = pool_.lock();
  return p ? *p : nullptr;
}

ObjectPool::ObjectPool(eng::Prefab tmpl, int initialCount, eng::Transform* waitingParent, PoolBehaviour behaviour)
    : objectTemplate(std::move(tmpl)), parent(waitingParent), poolBehaviour(behaviour),
      self_(std::make_shared<ObjectPool*>(this)) {
  // Runs in the body because CreateObject copies self_ into each marker, which must be set by
  // then.
  for (int i = 0; i < initialCount; ++i) CreateObject();
}

PoolObject* ObjectPool::CreateObject() {
  eng::GameObject* copy = eng::GameObject::Instantiate(objectTemplate, parent.get());
  if (!copy) return nullptr;
  PoolObject* marker = copy->AddComponent<PoolObject>();
  marker->pool_ = self_;
  if (poolBehaviour == PoolBehaviour::HideGroup) {
    marker->canvasGroup = copy->GetComponent<eng::CanvasGroup>();
    // A template without a group gets one here, since hiding in this mode works through the group
    // alone.
    if (!marker->canvasGroup) marker->canvasGroup = copy->AddComponent<eng::CanvasGroup>();
  }
  poolObjects.emplace_back(marker);
  idle_.push_back(true);
  // A new copy takes the normal return path, so it starts hidden, parented and idle. It must
  // already be in poolObjects, where the return looks up its index.
  ReturnObjectToPool(marker);
  return marker;
}

eng::GameObject* ObjectPool::GetObject() {
  bool i;
  return GetObject(i);
}

eng::GameObject* ObjectPool::GetObject(bool& instantiated) {
  instantiated = false;
  PoolObject* marker = nullptr;
  bool found = false;
  for (size_t i = 0; i < poolObjects.size(); ++i) {
    PoolObject* m = poolObjects[i].get();
    if (m ? m->isInPool : idle_[i]) {
      marker = m;  // null when its copy was destroyed from outside
      found = true;
      break;
    }
  }
  if (!found || !marker) {
    marker = CreateObject();
    // Set even when the copy could not be made, so callers must test the returned pointer and not
    // this flag.
    instantiated = true;
    if (!marker) return nullptr;
  }
  Show(marker);
  return marker->gameObject();
}

eng::GameObject* ObjectPool::GetObject(eng::Transform* newParent) {
  bool i;
  return GetObject(newParent, i);
}

eng::GameObject* ObjectPool::GetObject(eng::Transform* newParent, bool& instantiated) {
  eng::GameObject* go = GetObject(instantiated);
  if (go) go->transform()->SetParent(newParent, false);
  return go;
}

// Undoes exactly what ReturnObjectToPool hid. In HideGroup mode the object's active state is left
// alone, and visibility and input are switched through the group.
void ObjectPool::Show(PoolObject* marker) {
  if (poolBehaviour == PoolBehaviour::HideGroup) {
    if (eng::CanvasGroup* g = marker->canvasGroup.get()) {
      g->alpha = 1;
      g->interactable = true;
      g->blocksRaycasts = true;
    }
  } else {
    marker->gameObject()->SetActive(true);
  }
  marker->isInPool = false;
  for (size_t i = 0; i < poolObjects.size(); ++i)
    if (poolObjects[i].get() == marker) idle_[i] = false;
}

// Null, an object without a marker and one whose pool is gone all end in the warning and stay as
// they are.
void ObjectPool::ReturnObjectToPool(eng::GameObject* obj) {
  PoolObject* marker = obj ? obj->GetComponent<PoolObject>() : nullptr;
  ObjectPool* owner = marker ? marker->pool() : nullptr;
  if (!owner) {
    eng::Debug::LogWarning("[ObjectPool] ReturnToPool: The gameObject " + (obj ? obj->name : std::string("null")) +
                           " does not belong to any pool.");
    return;
  }
  owner->ReturnObjectToPool(marker);
}

void ObjectPool::ReturnObjectToPool(PoolObject* marker) {
  if (!marker) return;
  eng::GameObject* go = marker->gameObject();
  go->transform()->SetParent(parent.get(), false);
  if (poolBehaviour == PoolBehaviour::HideGroup) {
    if (eng::CanvasGroup* g = marker->canvasGroup.get()) {
      g->alpha = 0;
      g->interactable = false;
      g->blocksRaycasts = false;
    }
  } else {
    go->SetActive(false);
  }
  marker->isInPool = true;
  for (size_t i = 0; i < poolObjects.size(); ++i)
    if (poolObjects[i].get() == marker) idle_[i] = true;
}

void ObjectPool::ReturnAllObjectsToPool() {
  // Walks a copy of the list, so the loop does not depend on poolObjects staying unchanged while
  // objects are reparented and hidden.
  auto markers = poolObjects;
  for (auto& m : markers)
    if (m) ReturnObjectToPool(m.get());
}

void ObjectPool::DestroyAllObjects() {
  for (auto& m : poolObjects)
    if (m) eng::Object::Destroy(m.get());
  poolObjects.clear();
  idle_.clear();
}

eng::Transform* ObjectPool::CreatePoolContainer(eng::Transform* parent, const std::string& name) {
  eng::GameObject* go = eng::GameObject::CreateUI(name, parent);
  if (!go) return nullptr;
  go->SetActive(false);
  return go->transform();
}

}  // namespace Kvo
