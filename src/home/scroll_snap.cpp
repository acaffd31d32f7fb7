/*
 * Turns a horizontal scroll view into pages. Dragging, the release callback and GoToPanel each
 * update selected_ and raise onPanelSelecting when it changes. They also set turning_, which lets
 * Update raise onPanelCentered once when movement stops.
 */
#include "home/scroll_snap.h"

#include <algorithm>
#include <cmath>

// With no panels the upper bound would be -1, below the lower one, which std::clamp doesn't allow;
// max keeps it at 0.
int ScrollSnap::Clamp(int index) const { return std::clamp(index, 0, std::max(0, panelCount - 1)); }

float ScrollSnap::Position() const {
  if (!scrollRect || !scrollRect->content || panelWidth <= 0) return static_cast<float>(selected_);
  return -scrollRect->content->anchoredPosition.x / panelWidth;
}

int ScrollSnap::Nearest() const { return Clamp(static_cast<int>(std::lround(Position()))); }

void ScrollSnap::Awake() {
  selected_ = Clamp(startingPanel);
  if (!scrollRect) return;
  scrollRect->horizontal = true;
  scrollRect->vertical = false;
  if (scrollRect->content) scrollRect->content->anchoredPosition = PanelPosition(selected_);
  eng::Ref<ScrollSnap> self(this);
  // A flick turns one panel its way; a slow release settles on the nearest.
  scrollRect->snap = [self](eng::Vector2 position, eng::Vector2 velocity) -> std::optional<eng::Vector2> {
    ScrollSnap* snap = self.get();
    if (!snap || snap->panelWidth <= 0) return std::nullopt;
    const float p = -position.x / snap->panelWidth;
    int target = static_cast<int>(std::lround(p));
    // From position 1.2, a fast leftward flick gives 2 and a fast rightward one gives 1; a slow
    // release rounds to 1.
    if (velocity.x < -snap->swipeVelocityThreshold)
      target = static_cast<int>(std::floor(p)) + 1;
    else if (velocity.x > snap->swipeVelocityThreshold)
      target = static_cast<int>(std::ceil(p)) - 1;
    target = snap->Clamp(target);
    if (target != snap->selected_) {
      snap->selected_ = target;
      snap->onPanelSelecting.Invoke();
    }
    snap->turning_ = true;
    return snap->PanelPosition(target);
  };
}

void ScrollSnap::GoToPanel(int index) {
  const int target = Clamp(index);
  // Set even if the panel is already selected, so onPanelCentered still follows.
  turning_ = true;
  if (target != selected_) {
    selected_ = target;
    onPanelSelecting.Invoke();
  }
  if (scrollRect) scrollRect->ScrollTo(PanelPosition(target), true);
}

void ScrollSnap::Update() {
  if (!scrollRect) return;
  if (scrollRect->isDragging()) {
    turning_ = true;
    const int nearest = Nearest();
    if (nearest != selected_) {
      selected_ = nearest;
      onPanelSelecting.Invoke();
    }
    return;
  }
  if (scrollRect->isMoving() || !turning_) return;
  turning_ = false;
  selected_ = Nearest();
  onPanelCentered.Invoke();
}
