/*
 * Declares a slider whose range, value and grab offset are private, so value changes pass through
 * one clamping setter. The public fields are plain data: changing the direction or a rect shows
 * only at the next UpdateVisuals, and wholeNumbers applies at the next set.
 */
#pragma once
#include "engine/selectable.h"
#include "engine/ui_event.h"

namespace eng {

// The fill and handle follow the value through their anchors; dragging moves the value.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  bool wholeNumbers = false;
  UIEvent<float> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float v);

  void OnEnable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  // Without the threshold, even a small movement counts as a drag.
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void UpdateVisuals();

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void UpdateDrag(PointerEventData& e);
  // 0 is x and 1 is y.
  int axis() const { return (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  float min_ = 0, max_ = 1, value_ = 0;
  // Pointer minus handle centre, set on press and subtracted during the drag, so a grabbed handle
  // does not jump.
  Vector2 offset_;
};

}  // namespace eng
