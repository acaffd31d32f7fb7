/*
 * Counts a timer down each frame and takes a copy from a pool that starts empty and grows on
 * demand. A copy goes back through Die at once, or through FadeOut when its animation ends.
 */
#include "ui/object_spawner.h"

#include "engine/canvas.h"
#include "engine/time.h"
#include "ui/ui_animation.h"

namespace Kvo {

void SpawnObject::Die() { ObjectPool::ReturnObjectToPool(gameObject()); }

void SpawnObject::FadeIn(float duration) {
  CG()->alpha = 0;
  if (UIAnimation* a = UIAnimation::Alpha(CG(), 0, 1, duration)) a->Play();
}

void SpawnObject::FadeOut(float duration) {
  UIAnimation* a = UIAnimation::Alpha(CG(), 1, 0, duration);
  if (!a) return;
  eng::Ref<SpawnObject> self(this);
  // The copy may be destroyed during the fade, so the callback holds a ref instead of a bare this.
  a->OnAnimationFinished.push_back([self](eng::GameObject*) {
    if (self) ObjectPool::ReturnObjectToPool(self->gameObject());
  });
  a->Play();
}

eng::RectTransform* SpawnObject::ParentRectT() const {
  eng::Transform* p = transform()->parent();
  return p ? dynamic_cast<eng::RectTransform*>(p) : nullptr;
}

void ObjectSpawner::Start() {
  spawnObjectPool = std::make_unique<ObjectPool>(spawnObjectTemplate, 0, transform(), ObjectPool::PoolBehaviour::HideGroup);
}

void ObjectSpawner::Update() {
  timer -= eng::Time::deltaTime();
  // The timer starts at 0, so the first update spawns at once.
  if (timer <= 0) {
    SpawnObject();
    timer = spawnRate;
  }
}

void ObjectSpawner::SpawnObject() {
  if (!spawnObjectPool) return;
  if (auto* s = spawnObjectPool->GetObject<Kvo::SpawnObject>()) s->Spawned();
}

}  // namespace Kvo
