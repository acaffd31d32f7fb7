#pragma once
// A vertical list inside the home's horizontal pager: a drag that starts mostly sideways belongs
// to the pager, so the pages still turn with a swipe over a list.
#include "engine/event_system.h"
#include "engine/object.h"
#include "engine/scroll_rect.h"

namespace lists {

class NestedDragToParent : public eng::Component,
                           public eng::IBeginDragHandler,
                           public eng::IDragHandler,
                           public eng::IEndDragHandler {
 public:
  eng::Ref<eng::ScrollRect> own;

  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;

 private:
  eng::Ref<eng::ScrollRect> parent_;
  bool routing_ = false;
  bool ownVertical_ = true;
};

}  // namespace lists
