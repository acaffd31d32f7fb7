/*
 * Reduces the interactable, pressed and hovered flags to one state and shows it as a tint or a
 * scale on the target graphic. Pointer handlers and SetInteractable change a flag and call
 * ApplyState at once. Canvas groups send no notice here, so Update compares the state last shown
 * with the present one each time, and also advances the colour fade that ApplyState set up.
 */
#include "engine/selectable.h"

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/time.h"
#include "engine/ui_system.h"

namespace eng {

void Selectable::Awake() {
  detail::EnsureUISystem();
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  // The list holds raw pointers, so it must be rebuilt before use whenever the epoch has moved.
  if (groupsEpoch_ != Engine::sceneEpoch()) {
    groups_.clear();
    for (Transform* t = transform(); t; t = t->parent())
      if (auto* g = static_cast<CanvasGroup*>(t->gameObject()->FirstWithRole(kCanvasGroup))) groups_.push_back(g);
    groupsEpoch_ = Engine::sceneEpoch();
  }
  // Runs from the nearest group outwards, and that order matters: a group that ignores its parents
  // ends the walk, so a block further up no longer counts. Disabled groups have no say.
  for (CanvasGroup* g : groups_)
    if (g->enabled()) {
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) break;
    }
  return true;
}

void Selectable::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  // Otherwise the widget would look pressed when switched on again.
  if (!on) pressed_ = false;
  ApplyState(false);
}

Selectable::State Selectable::CurrentState() const { return StateFor(IsInteractable()); }

Selectable::State Selectable::StateFor(bool interactable) const {
  // The order is the priority: disabled hides a press, and a press hides hovering.
  if (!interactable) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

void Selectable::ApplyState(bool instant) {
  State st = CurrentState();
  shown_ = st;
  shownInteractable_ = IsInteractable();
  if (transition == Transition::ColorTint) {
    Color c = st == State::Disabled ? colors.disabledColor
            : st == State::Pressed ? colors.pressedColor
            : st == State::Highlighted ? colors.highlightedColor : colors.normalColor;
    c = c * Color(colors.colorMultiplier, colors.colorMultiplier, colors.colorMultiplier, colors.colorMultiplier);
    if (Graphic* g = targetGraphic.get()) {
      if (instant || colors.fadeDuration <= 0) {
        g->tintColor = c;
        // A zero duration also stops a fade under way, which would overwrite this colour in the
        // next Update.
        fadeT_ = fadeDur_ = 0;
        fadeTo_ = c;
      } else {
        // Starts from the tint on screen, so interrupting a fade causes no jump.
        fadeFrom_ = g->tintColor;
        fadeTo_ = c;
        fadeT_ = 0;
        fadeDur_ = colors.fadeDuration;
      }
    }
  } else if (transition == Transition::Scale) {
    Transform* t = targetGraphic ? targetGraphic->transform() : transform();
    // scaled_ lets the base scale be taken only once per press. A second pass would shrink the
    // shrunken size: 0.95, then 0.9025.
    if (st == State::Pressed && !scaled_) {
      baseScale_ = t->localScale();
      t->SetLocalScale(baseScale_ * pressedScale);
      scaled_ = true;
    } else if (st != State::Pressed && scaled_) {
      t->SetLocalScale(baseScale_);
      scaled_ = false;
    }
  }
}

void Selectable::OnEnable() {
  pressed_ = false;
  hovered_ = false;
  ApplyState(true);
}

void Selectable::OnDisable() {
  pressed_ = false;
  hovered_ = false;
  // Puts the full size back now, so the graphic isn't left shrunk while this component is
  // disabled.
  if (transition == Transition::Scale && scaled_) {
    Transform* t = targetGraphic ? targetGraphic->transform() : transform();
    t->SetLocalScale(baseScale_);
    scaled_ = false;
  }
  if (transition == Transition::ColorTint)
    if (Graphic* g = targetGraphic.get()) g->tintColor = colors.normalColor;
}

void Selectable::Update() {
  // Follow canvas-group changes and run the colour fade.
  const bool on = IsInteractable();
  if (shownInteractable_ != on || shown_ != StateFor(on)) ApplyState(false);
  if (fadeDur_ > 0 && fadeT_ < fadeDur_) {
    fadeT_ += Time::unscaledDeltaTime();
    // The last step can overshoot: 0.11 s of a 0.1 s fade is held at 1, the exact end colour.
    if (Graphic* g = targetGraphic.get()) g->tintColor = Color::Lerp(fadeFrom_, fadeTo_, Mathf::Clamp01(fadeT_ / fadeDur_));
  }
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  pressed_ = true;
  ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  // Hovering is kept, so a release over the widget goes to Highlighted, not Normal.
  pressed_ = false;
  ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  // A held press is left alone: the widget still looks pressed with the pointer outside, until the
  // release.
  hovered_ = false;
  ApplyState(false);
}

}  // namespace eng
