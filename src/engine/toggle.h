/*
 * Declares a two-state control and the group that makes such controls exclusive. The two refer to
 * each other: a toggle registers with its group, and the group reaches into the toggle's private
 * state to switch it off.
 */
#pragma once
#include <vector>

#include "engine/selectable.h"
#include "engine/ui_event.h"

namespace eng {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  // None enables or disables the graphic; Fade sets its alpha to 1 or 0 at once.
  enum class ToggleTransition { None, Fade };
  ToggleTransition toggleTransition = ToggleTransition::Fade;
  Ref<Graphic> graphic;  // the check mark
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* g);

  void OnEnable() override;
  void OnDestroy() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void UpdateGraphic();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

// At most one toggle of the group is on (none only when allowSwitchOff).
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  bool WantsUpdate() const override { return false; }
  void NotifyToggleOn(Toggle* t, bool notify = true);
  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);

 private:
  // Entries may be null, so each loop over them tests before use.
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace eng
