/*
 * Lifting uses the object's own canvas or adds one, and lowering undoes exactly that. The earlier
 * values are saved only by the first lift, so a second SetSortingOrder before Hide cannot
 * overwrite them with the lifted ones.
 */
#include "board/sorting_order_applier.h"

void SortingOrderApplier::Awake() { canvas_ = GetComponent<eng::Canvas>(); }

void SortingOrderApplier::SetSortingOrder(int order) {
  if (!lifted_) {
    if (eng::Canvas* existing = canvas_.get()) {
      savedOverride_ = existing->overrideSorting;
      savedOrder_ = existing->sortingOrder;
      ownCanvas_ = false;
    } else {
      canvas_ = gameObject()->AddComponent<eng::Canvas>();
      ownCanvas_ = true;
    }
    lifted_ = true;
  }
  if (eng::Canvas* c = canvas_.get()) {
    c->overrideSorting = true;
    c->sortingOrder = order;
  }
}

void SortingOrderApplier::Hide() {
  if (!lifted_) return;
  lifted_ = false;
  eng::Canvas* c = canvas_.get();
  if (!c) return;
  if (ownCanvas_) {
    eng::Object::DestroyImmediate(c);
    // Clearing the reference makes the next lift add a canvas again.
    canvas_.reset();
  } else {
    c->overrideSorting = savedOverride_;
    c->sortingOrder = savedOrder_;
  }
}
