/*
 * Builds the draggable piece around one ring cell and passes its presses and releases on as
 * events. Init has to succeed before SetState has an effect; until then State reports an empty
 * cell.
 */
#include "modes/rings/next_ring_controller.h"

void NextRingController::Init(const eng::Prefab& ringPrefab) {
  if (!ringPrefab) return;
  eng::GameObject* go = eng::GameObject::Instantiate(ringPrefab, transform());
  auto* cell = go ? go->GetComponent<RingsController>() : nullptr;
  if (!cell) {
    // A prefab without a RingsController is destroyed again, leaving no stray child behind.
    if (go) eng::Object::Destroy(go);
    return;
  }
  if (eng::RectTransform* rt = go->rectTransform()) {
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->anchoredPosition = {0.f, 0.f};
    // With both anchors on one point, sizeDelta is the cell's actual size, so this matches it to
    // the piece.
    if (eng::RectTransform* own = rectTransform()) rt->sizeDelta = own->sizeDelta;
  }
  // the piece's own graphic takes the touches
  for (eng::Graphic* g : go->GetComponentsInChildren<eng::Graphic>(true)) g->raycastTarget = false;
  ringsController = cell;
  bricks = {eng::Ref<Brick>(cell)};
}

void NextRingController::SetState(int index, int value) {
  // The slot must still be empty: a second value for the same index is ignored.
  if (RingsController* cell = ringsController.get()) cell->Merge(index, value);
}

RingsRules::Cell NextRingController::State() const {
  const RingsController* cell = ringsController.get();
  return cell ? cell->ringStates : RingsRules::kEmptyCell;
}

void NextRingController::Clear() { eng::Object::Destroy(gameObject()); }

void NextRingController::OnPressed() { PointerDown.Invoke(this); }

bool NextRingController::OnReleased() {
  PointerUp.Invoke(this);
  return false;
}
