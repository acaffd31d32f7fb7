#pragma once
// A draggable piece of several bricks (the block modes' figures): a press lifts it above the
// finger and draws it above the other figures, a drag moves it, a release reports PointerUp
// and glides it home; the mode tests the landing cells and takes the bricks or leaves them.
// Home position and scale are taken when it starts (or is first touched). Its bricks take no raycasts
// of their own: the figure's own graphic receives the touches.
#include <vector>

#include "board/brick.h"
#include "core/event.h"
#include "engine/event_system.h"
#include "engine/object.h"

class FigureController : public eng::Component,
                         public eng::IPointerDownHandler,
                         public eng::IDragHandler,
                         public eng::IPointerUpHandler,
                         public eng::IPointerClickHandler {
 public:
  float verticalOffset = 0.f;
  std::vector<eng::Ref<Brick>> bricks;
  Event<FigureController*> PointerUp;
  Event<FigureController*> PointerClick;

  bool IsBlocked() const { return isBlocked; }
  void SetIsBlocked(bool value) { isBlocked = value; }
  // The figure turns by `rotation` degrees and its bricks back, so the numbers stay upright.
  void Rotate(float rotation);
  void ResetPosition();

  void Start() override;
  void Update() override;
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
  void OnPointerClick(eng::PointerEventData& e) override;

  eng::Vector2 offset;
  eng::Vector2 cachedPosition;
  eng::Vector3 cachedScale{1, 1, 1};
  bool isBlocked = false;
  eng::Vector2 targetPosition;
  eng::Vector2 currentOffset;

 private:
  bool HasBricks() const;
  // Takes the home place from the laid-out rectangle and the editor fields, once.
  void Cache();
  bool cached_ = false;
  eng::Vector2 FingerPoint(const eng::PointerEventData& e) const;
  eng::Ref<eng::RectTransform> rect_;
};
