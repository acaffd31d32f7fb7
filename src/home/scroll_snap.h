#pragma once
// A horizontal pager: a scroll view whose content is a row of equal panels, one of which snaps
// to the centre whenever a drag ends or a panel is asked for. Raises "selecting" when the
// panel it heads for changes and "centred" when it comes to rest on one.
#include <vector>

#include "engine/object.h"
#include "engine/scroll_rect.h"
#include "engine/ui_event.h"

class ScrollSnap : public eng::Component {
 public:
  eng::Ref<eng::ScrollRect> scrollRect;  // its content holds the panels side by side
  int panelCount = 0;
  float panelWidth = 1080;
  int startingPanel = 0;
  // A release faster than this (canvas pixels per second) turns one panel in its direction.
  float swipeVelocityThreshold = 500;

  eng::UIEvent<> onPanelSelecting;
  eng::UIEvent<> onPanelCentered;

  // The panel being centred: the target of a turn in progress, else the one at the centre.
  int CenteredPanel() const { return selected_; }
  // Where the content stands, in panels: 2 is panel 2 centred, 2.5 halfway to panel 3.
  float Position() const;
  // Turns to the panel (clamped to the panels there are); on arrival "centred" is raised, also
  // when the pager already stood there.
  void GoToPanel(int index);
  void GoToNextPanel() { GoToPanel(selected_ + 1); }
  void GoToPreviousPanel() { GoToPanel(selected_ - 1); }

  void Awake() override;
  void Update() override;

 private:
  int Clamp(int index) const;
  int Nearest() const;
  eng::Vector2 PanelPosition(int index) const { return {-index * panelWidth, 0}; }

  int selected_ = 0;
  bool turning_ = false;  // a drag or a turn is under way; ends with "centred"
};
