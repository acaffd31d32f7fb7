/*
 * Switches toggles on and off and keeps a group's toggles exclusive. Changes pass through
 * Toggle::Set, which may refuse a switch-off, then lets the group turn the others off before
 * raising its own event.
 */
#include "engine/toggle.h"

namespace eng {

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (group_) group_->RegisterToggle(this);
  UpdateGraphic();
}

// Disabling doesn't unregister a toggle; it stays in the group until destroyed or moved.
void Toggle::OnDestroy() {
  if (group_) group_->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (group_.get() == g) return;
  if (group_) group_->UnregisterToggle(this);
  group_ = g;
  if (g) {
    g->RegisterToggle(this);
    // A toggle that joins while on wins over the others, which go off without events.
    if (isOn_) g->NotifyToggleOn(this, false);
  }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  // A group without switch-off keeps one on.
  if (!on && group_ && group_->isActiveAndEnabled() && !group_->allowSwitchOff && isActiveAndEnabled()) {
    // Switching off is allowed only while another toggle of the group is on.
    bool other = false;
    for (Toggle* t : group_->ActiveToggles())
      if (t != this) other = true;
    if (!other) return;
  }
  isOn_ = on;
  // The others' false events are raised before this toggle's true event.
  if (on && group_ && isActiveAndEnabled()) group_->NotifyToggleOn(this, notify);
  UpdateGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.get()) {
    if (toggleTransition == ToggleTransition::None) g->SetEnabled(isOn_);
    else g->color.a = isOn_ ? 1.f : 0.f;
  }
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != InputButton::Left || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void ToggleGroup::RegisterToggle(Toggle* t) {
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  // Also sweeps out references that have become null.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [t](auto& r) { return !r || r.get() == t; }), toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  for (auto& r : toggles_) {
    Toggle* t = r.get();
    if (!t || t == on || !t->isOn_) continue;
    // Written directly, because Set would apply the group's switch-off rule again.
    t->isOn_ = false;
    t->UpdateGraphic();
    if (notify) t->onValueChanged.Invoke(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& r : toggles_)
    if (r && r->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (r && r->isOn()) out.push_back(r.get());
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool keep = allowSwitchOff;
  // Lifted for the loop, since Set would otherwise refuse to switch off the last toggle.
  allowSwitchOff = true;
  for (auto& r : toggles_)
    if (Toggle* t = r.get()) t->Set(false, notify);
  allowSwitchOff = keep;
}

}  // namespace eng
