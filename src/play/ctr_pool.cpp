#include "play/ctr_pool.h"

#include "ui/pool_manager.h"

namespace {
eng::Ref<CtrPool> cached;
}  // namespace

CtrPool* CtrPool::instance() {
  if (!cached) cached = eng::Object::FindObjectOfType<CtrPool>();
  return cached.get();
}

void CtrPool::Awake() {
  if (pComboEffect) PoolManager::CreatePool(pComboEffect, 10, false, 0);  // no cap: more are made on demand
}
