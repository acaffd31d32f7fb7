/*
 * Caches the rect in Awake and hands each tap, with the brick itself, to the subscribers of
 * PointerClick.
 */
#include "board/brick.h"

void Brick::Awake() { rect_ = rectTransform(); }

void Brick::Destroy() { eng::Object::Destroy(gameObject()); }

void Brick::OnPointerClick(eng::PointerEventData&) {
  if (PointerClick.Count() > 0) PointerClick.Invoke(this);
}
