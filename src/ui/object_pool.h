#pragma once
// A small pool owned by its user (the list handlers, the letter popup, the spawner): it hands out
// copies of one template and takes them back by hiding them.
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace eng {
class CanvasGroup;
}

namespace Kvo {

class ObjectPool;

// Marks a copy made by an ObjectPool.
class PoolObject : public eng::Component {
 public:
  bool isInPool = false;
  eng::Ref<eng::CanvasGroup> canvasGroup;  // HideGroup mode only
  // The owning pool, or null once it is gone.
  ObjectPool* pool() const;
  bool WantsUpdate() const override { return false; }

 private:
  friend class ObjectPool;
  std::weak_ptr<ObjectPool*> pool_;
};

class ObjectPool {
 public:
  enum class PoolBehaviour { Deactivate = 0, HideGroup = 1 };

  ObjectPool(eng::Prefab objectTemplate, int initialCount, eng::Transform* parent, PoolBehaviour behaviour);
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  eng::GameObject* GetObject();
  eng::GameObject* GetObject(bool& instantiated);
  eng::GameObject* GetObject(eng::Transform* newParent);
  eng::GameObject* GetObject(eng::Transform* newParent, bool& instantiated);
  template <class T>
  T* GetObject() {
    bool i;
    return Typed<T>(GetObject(i));
  }
  template <class T>
  T* GetObject(bool& instantiated) {
    return Typed<T>(GetObject(instantiated));
  }
  template <class T>
  T* GetObject(eng::Transform* newParent) {
    bool i;
    return Typed<T>(GetObject(newParent, i));
  }
  template <class T>
  T* GetObject(eng::Transform* newParent, bool& instantiated) {
    return Typed<T>(GetObject(newParent, instantiated));
  }

  // Gives an object back to the pool that made it.
  static void ReturnObjectToPool(eng::GameObject* obj);
  void ReturnObjectToPool(PoolObject* marker);
  void ReturnAllObjectsToPool();
  // Drops the markers (not the copies) and forgets every copy.
  void DestroyAllObjects();
  // An inactive object under `parent`: a waiting place for idle copies.
  static eng::Transform* CreatePoolContainer(eng::Transform* parent, const std::string& name);

  eng::Prefab objectTemplate;
  std::vector<eng::Ref<PoolObject>> poolObjects;  // every copy ever made, in creation order
  eng::Ref<eng::Transform> parent;
  PoolBehaviour poolBehaviour;

 private:
  template <class T>
  static T* Typed(eng::GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
  }
  PoolObject* CreateObject();
  void Show(PoolObject* marker);
  std::shared_ptr<ObjectPool*> self_;
  // Whether each marker was idle when last seen; a destroyed marker keeps its last state.
  std::vector<bool> idle_;
};

}  // namespace Kvo
