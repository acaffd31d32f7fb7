#include "play/ctr_pool.h"

#include "play/hud_overlay.h"

namespace {
eng::Ref<CtrPool> cached;
}  // namespace

CtrPool* CtrPool::instance() {
  if (!cached) cached = eng::Object::FindObjectOfType<CtrPool>();
  return cached.get();
}

void CtrPool::Awake() {
  if (pComboEffect) ComboPool::CreatePool(pComboEffect);
}
