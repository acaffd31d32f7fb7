#pragma once
// Spawns copies of a template from its own pool on a timer; the copies hide themselves again.
#include <memory>

#include "ui/object_pool.h"
#include "ui/ui_widget.h"

namespace Kvo {

// The component of a spawned template.
class SpawnObject : public UIWidget {
 public:
  virtual void Spawned() {}
  // Back to the pool at once.
  virtual void Die();
  virtual void FadeIn(float duration);
  // Fades out, then goes back to the pool.
  virtual void FadeOut(float duration);
  eng::RectTransform* ParentRectT() const;
  bool WantsUpdate() const override { return false; }
};

class ObjectSpawner : public UIWidget {
 public:
  eng::Prefab spawnObjectTemplate;
  float spawnRate = 1;
  std::unique_ptr<ObjectPool> spawnObjectPool;
  float timer = 0;

  void Start() override;
  void Update() override;
  virtual void SpawnObject();
};

}  // namespace Kvo
