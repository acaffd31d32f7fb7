/*
 * Restarts an endless linear turn from angle zero on each enable, killing the earlier tween so
 * that two never turn the object together.
 */
#include "ui/rotate_object.h"

#include "engine/tween_shortcuts.h"

void RotateObject::OnEnable() {
  eng::Tweens::Kill(transform());
  transform()->SetLocalRotation(0);
  eng::DOLocalRotate(transform(), isRight ? -360.f : 360.f, time)
      .SetEase(eng::Ease::Linear)
      .SetLoops(-1, eng::LoopType::Incremental);
}
