#pragma once
// The app-wide registry of template pools: the first spawn of a template makes its pool in the
// active scene. A pool leaves the registry when its object is destroyed (with its scene, or by
// DestroyPool), and idle copies of every pool are destroyed before each scene load, so no spawn
// ever reaches a pool or copy of a scene that is gone.
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

class Pool;

class PoolManager : public eng::Component {
 public:
  using Registry = std::vector<std::pair<std::string, eng::Ref<Pool>>>;  // template name -> pool, in order of registration

  static Registry& Pools();

  // A copy at that world place, or null when the template's pool is capped.
  static eng::GameObject* Spawn(const eng::Prefab& objectTemplate, eng::Vector3 position, float rotation = 0);
  static void Despawn(eng::GameObject* instance, float time = 0);
  static void CreatePool(const eng::Prefab& objectTemplate, int preLoad, bool limit, int maxCount);
  static bool Add(Pool* pool);
  static Pool* GetPool(eng::GameObject* instance);
  static void DeactivatePool(const eng::Prefab& objectTemplate);
  static void DestroyAllInactive(bool limitToPreLoad);
  static void DestroyPool(const eng::Prefab& objectTemplate);
  static void DestroyAllPools();

  // The pool registered for a template name, if its object still exists.
  static Pool* Find(const std::string& templateName);
  // Called by a pool as it is destroyed.
  static void Remove(const Pool* pool);

  void OnDestroy() override { Pools().clear(); }
  bool WantsUpdate() const override { return false; }
};
