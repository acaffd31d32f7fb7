#pragma once
// A pool of copies of one object template, on its own scene object: it preloads, may cap the
// copies it hands out, spawns at a place and takes copies back at once or after a delay.
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/task.h"

// Copies may answer the pool's messages: OnSpawn when handed out, OnDespawn when given back.
class IPoolMessages {
 public:
  virtual ~IPoolMessages() = default;
  virtual void OnSpawn() {}
  virtual void OnDespawn() {}
};

// One delayed despawn.
struct PoolTimeObject {
  eng::Ref<eng::GameObject> instance;
  float time = 0;
};

class Pool : public eng::Component {
 public:
  eng::Prefab objectTemplate;
  int preLoad = 0;
  bool limit = false;
  int maxCount = 0;
  std::vector<eng::Ref<eng::GameObject>> active;
  std::vector<eng::Ref<eng::GameObject>> inactive;

  int totalCount() const { return static_cast<int>(active.size() + inactive.size()); }

  // Registers with the pool registry and preloads (the creation step).
  void Initialize();
  void PreLoad();
  eng::GameObject* Spawn(eng::Vector3 position, float rotation);
  void Despawn(eng::GameObject* instance);
  void Despawn(eng::GameObject* instance, float time);
  void DestroyUnused(bool limitToPreLoad);
  void DestroyCount(int count);
  void Rename(eng::GameObject* instance);

  void Awake() override { Initialize(); }
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 private:
  eng::Task DespawnAfter(PoolTimeObject item);
  bool Holds(const std::vector<eng::Ref<eng::GameObject>>& list, const eng::GameObject* go) const;
  bool initialized_ = false;
};
