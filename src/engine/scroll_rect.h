#pragma once
#include <functional>
#include <optional>

#include "engine/event_system.h"
#include "engine/object.h"
#include "engine/ui_event.h"

namespace eng {

// Drags its content inside the viewport, with inertia after release and an elastic pull back
// past the edges. Positions move with real time (unaffected by the time scale).
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: this object's rect
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 40;
  Vector2 velocity;
  UIEvent<Vector2> onValueChanged;
  // Snapping: called when a drag ends with the content position and velocity; a returned anchored
  // position is glided to (inertia stops) in about snapTime seconds.
  std::function<std::optional<Vector2>(Vector2 position, Vector2 velocity)> snap;
  float snapTime = 0.15f;

  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 v);
  float horizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float v);
  void StopMovement();
  // Moves the content to an anchored position, gliding when `animate`.
  void ScrollTo(Vector2 anchoredPosition, bool animate);
  bool isDragging() const { return dragging_; }
  bool isMoving() const { return velocity.x != 0 || velocity.y != 0 || glide_.has_value(); }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  bool WantsUpdate() const override { return true; }
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    bool operator==(const Bounds&) const = default;
  };
  RectTransform* viewRect() const;
  void UpdateBounds();
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  void SetNormalized(float v, int axis);
  float GetNormalized(int axis);
  bool LocalCursor(PointerEventData& e, Vector2& out) const;

  Bounds viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
  Vector2 pointerStart_, contentStart_, prevPosition_;
  bool dragging_ = false;
  bool scrolling_ = false;
  std::optional<Vector2> glide_;
  Vector2 glideVelocity_;
  float glideTime_ = 0.15f;
  bool hasPrev_ = false;
};

}  // namespace eng
