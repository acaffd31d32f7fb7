/*
 * Registers the controller with the manager, or does nothing without one.
 */
#include "core/ctr_base.h"

#include "core/play_manager.h"

void CtrBase::Awake() {
  if (PlayManager* manager = PlayManager::Instance()) manager->SetCurrentBase(this);
}
