/*
 * Links the button's click to the row's callback and logs an error when either the button or the
 * callback is missing.
 */
#include "ui/clickable_list_item.h"

#include "engine/log.h"

namespace Kvo {

eng::Button* ClickableListItem::Btn() {
  if (!looked_) {
    // Set before the lookup, so a miss is remembered too and a button added later is not found.
    looked_ = true;
    button_ = GetComponent<eng::Button>();
  }
  return button_.get();
}

void ClickableListItem::Start() {
  eng::Button* b = Btn();
  if (!b) {
    eng::Debug::LogError("[ClickableListItem] There is no Button component on object " + gameObject()->name);
    return;
  }
  eng::Ref<ClickableListItem> self(this);
  b->onClick.AddListener([self] {
    if (self) self->OnButtonClicked();
  });
}

void ClickableListItem::OnButtonClicked() {
  // Checked at the click, so the callback may be set after Start.
  if (!OnListItemClicked) {
    eng::Debug::LogError("[ClickableListItem] OnListItemClicked has not been set on object " + gameObject()->name);
    return;
  }
  OnListItemClicked(Index, Data);
}

}  // namespace Kvo
