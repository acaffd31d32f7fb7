/*
 * Decides once, at the start of a drag, who owns it: a drag more sideways than vertical is passed
 * to the nearest horizontal scroll above, and the rest stays with the list. The routing flag lasts
 * until the drag ends, when the list's vertical setting is put back.
 */
#include "home/lists/nested_drag.h"

#include <cmath>

namespace lists {
namespace {
eng::ScrollRect* ParentScroll(eng::Transform* from, const eng::ScrollRect* own) {
  for (eng::Transform* t = from ? from->parent() : nullptr; t; t = t->parent())
    for (eng::ScrollRect* s : t->gameObject()->GetComponents<eng::ScrollRect>())
      if (s != own && s->horizontal) return s;
  return nullptr;
}
}  // namespace

void NestedDragToParent::OnBeginDrag(eng::PointerEventData& e) {
  const eng::Vector2 moved = e.position - e.pressPosition;
  routing_ = std::fabs(moved.x) > std::fabs(moved.y);
  if (!routing_) return;
  parent_ = ParentScroll(transform(), own.get());
  // With no horizontal scroll above, routing is dropped before the list is touched, so it scrolls
  // as usual.
  if (!parent_) {
    routing_ = false;
    return;
  }
  // The list holds still while the pager follows the finger.
  if (own) {
    ownVertical_ = own->vertical;
    own->vertical = false;
    own->StopMovement();
  }
  parent_->OnInitializePotentialDrag(e);
  parent_->OnBeginDrag(e);
}

void NestedDragToParent::OnDrag(eng::PointerEventData& e) {
  if (routing_ && parent_) parent_->OnDrag(e);
}

void NestedDragToParent::OnEndDrag(eng::PointerEventData& e) {
  if (!routing_) return;
  routing_ = false;
  if (parent_) parent_->OnEndDrag(e);
  if (own) own->vertical = ownVertical_;
}

}  // namespace lists
