#pragma once
// A panel opened by a toggle: the toggle on shows the content, off hides it, and every hide
// button turns the toggle off.
#include <vector>

#include "engine/button.h"
#include "engine/object.h"
#include "engine/toggle.h"

class Panel : public eng::Component {
 public:
  eng::Ref<eng::Toggle> showToggle;
  std::vector<eng::Ref<eng::Button>> hideButtons;
  eng::Ref<eng::GameObject> content;

  virtual void Show();
  virtual void Hide();
  void OnOptionsToggleClick(bool value);

  // The toggle and buttons are set by the scene after the panel is made, so they are bound here.
  void Start() override;
  bool WantsUpdate() const override { return false; }
};
