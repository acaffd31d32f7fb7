/*
 * Turns pointer positions into a value and the value into anchor positions. A press or drag is
 * measured along the track as a fraction from 0 to 1, mapped to the range, then clamped and stored
 * by Set, which redraws and tells the listeners.
 */
#include "engine/slider.h"

#include <cmath>

#include "engine/canvas.h"

namespace eng {

// Ordering the bounds first lets min_ exceed max_, which Clamp alone is not asked to handle.
float Slider::ClampValue(float v) const {
  v = Mathf::Clamp(v, std::min(min_, max_), std::max(min_, max_));
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetMinValue(float v) {
  min_ = v;
  // Storing the current value again pulls it into the new range, and listeners hear of it if it
  // moved.
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  float nv = ClampValue(v);
  bool changed = nv != value_;
  value_ = nv;
  UpdateVisuals();
  // Runs last, so a listener that reads the slider sees the new value and anchors.
  if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero below. Otherwise 15 in 10..20 gives 0.5.
  if (std::fabs(max_ - min_) < 1e-9f) return 0;
  return Mathf::Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float v) { SetValue(min_ + (max_ - min_) * Mathf::Clamp01(v)); }

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int ax = axis();
  if (RectTransform* f = fillRect.get()) {
    Vector2 amin{0, 0}, amax{1, 1};
    // With n = 0.25 a reversed fill spans 0.75 to 1, a normal one 0 to 0.25.
    if (reversed()) (ax == 0 ? amin.x : amin.y) = 1 - n;
    else (ax == 0 ? amax.x : amax.y) = n;
    f->anchorMin = amin;
    f->anchorMax = amax;
  }
  if (RectTransform* h = handleRect.get()) {
    float p = reversed() ? 1 - n : n;
    Vector2 amin{0, 0}, amax{1, 1};
    (ax == 0 ? amin.x : amin.y) = p;
    (ax == 0 ? amax.x : amax.y) = p;
    h->anchorMin = amin;
    h->anchorMax = amax;
  }
}

void Slider::UpdateDrag(PointerEventData& e) {
  // The handle's (else the fill's) parent is the track the value runs along.
  RectTransform* track = nullptr;
  if (handleRect && handleRect->parent()) track = dynamic_cast<RectTransform*>(handleRect->parent());
  if (!track && fillRect && fillRect->parent()) track = dynamic_cast<RectTransform*>(fillRect->parent());
  if (!track) track = rectTransform();
  if (!track) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, e.position, e.pressEventCamera(), local)) return;
  Rect r = track->rect();
  local -= offset_;
  int ax = axis();
  float len = ax == 0 ? r.width : r.height;
  if (len <= 0) return;
  // r.x is the track's low edge in its own space: with r.x = -100 and width 200, local.x = 50
  // gives 0.75.
  float t = Mathf::Clamp01(((ax == 0 ? local.x - r.x : local.y - r.y)) / len);
  SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != InputButton::Left || !IsInteractable()) return;
  // Clears the offset of an earlier grab, which would otherwise shift this press.
  offset_ = {};
  // Grabbing the handle keeps the finger's offset from its centre; elsewhere the value jumps.
  if (RectTransform* h = handleRect.get()) {
    if (RectTransformUtility::RectangleContainsScreenPoint(h, e.position, e.enterEventCamera())) {
      Vector2 local;
      if (RectTransformUtility::ScreenPointToLocalPointInRectangle(h, e.position, e.pressEventCamera(), local))
        offset_ = local - h->rect().center();
      return;
    }
  }
  UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button != InputButton::Left || !IsInteractable()) return;
  UpdateDrag(e);
}

}  // namespace eng
