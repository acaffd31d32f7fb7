#include "board/brick_pool.h"

void BrickPool::Put(NumberedBrick* brick, eng::Transform* owner) {
  if (!brick) return;
  eng::GameObject* go = brick->gameObject();
  if (go->IsDestroyRequested()) return;
  if (!holder_ && owner) {
    eng::GameObject* holder = eng::GameObject::CreateUI("SpareBricks", owner);
    holder->SetActive(false);
    holder_ = holder;
  }
  if (!holder_ || kept_.size() >= kMaxKept) {
    eng::Object::Destroy(go);
    return;
  }
  brick->transform()->SetParent(holder_->transform(), false);
  kept_.emplace_back(brick);
}

NumberedBrick* BrickPool::Take(eng::Transform* parent) {
  while (!kept_.empty()) {
    eng::Ref<NumberedBrick> ref = kept_.back();
    kept_.pop_back();
    NumberedBrick* brick = ref.get();
    if (!brick || brick->gameObject()->IsDestroyRequested()) continue;
    brick->Renew();
    brick->transform()->SetParent(parent, false);
    return brick;
  }
  return nullptr;
}
