#pragma once
// The merge mode's holder of the next piece (one or two bricks). It follows the finger with a
// lift so that the piece stays visible above it, glides home when released, and turns a
// quarter turn on a tap, keeping the numbers upright. The mode places the piece on PointerUp
// and treats PointerClick as a tap (a tap on an unblocked holder raises it twice: on release
// and on the engine's click). The home position, turn and scale are taken when the holder
// starts (or is first touched), so the scene builder lays it out and sets verticalOffset first.
// The bricks of the holder take no raycasts of their own: the holder's graphic gets the touches.
#include <vector>

#include "board/brick.h"
#include "core/event.h"
#include "engine/event_system.h"
#include "engine/object.h"

class NextBrickController : public eng::Component,
                            public eng::IPointerDownHandler,
                            public eng::IBeginDragHandler,
                            public eng::IDragHandler,
                            public eng::IPointerUpHandler,
                            public eng::IPointerClickHandler {
 public:
  static constexpr float kTurn = 90.f;

  float verticalOffset = 0.f;
  std::vector<eng::Ref<Brick>> bricks;
  Event<NextBrickController*> PointerClick;
  Event<NextBrickController*> PointerUp;

  bool IsBlocked() const { return isBlocked; }
  void SetIsBlocked(bool value) { isBlocked = value; }
  // Back home at once: no move, no turn, home scale.
  void ResetPosition();
  void ResetBricksRotation();

  void Start() override;
  void Update() override;
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
  void OnPointerClick(eng::PointerEventData& e) override;

  // State, readable by the mode and the tests.
  eng::Vector2 offset;
  eng::Vector2 cachedPosition;
  eng::Vector3 cachedScale{1, 1, 1};
  float cachedRotation = 0.f;
  float bricksCachedRotation = 0.f;
  eng::Vector2 targetPosition;
  eng::Vector2 currentOffset;
  bool isAnimating = false;
  bool isRotating = false;
  bool isBlocked = false;

 private:
  bool HasBricks() const;
  // Takes the home place from the laid-out rectangle and the editor fields, once.
  void Cache();
  bool cached_ = false;
  eng::Vector2 ScreenPointToAnchoredPosition(const eng::PointerEventData& e) const;
  void DoRotate();
  // Stops the holder's moves; a turn that was running ends at its target.
  void StopRoutines();

  eng::Ref<eng::RectTransform> rect_;
};
