#pragma once
// The merge mode's holder of the next piece (one or two bricks). It lifts when a drag starts,
// glides home when released, and turns a quarter turn on a tap, keeping the numbers upright.
// The mode places the piece on PointerUp and treats PointerClick as a tap (a tap on an
// unblocked holder raises it twice: on release and on the engine's click).
#include "board/draggable_piece.h"
#include "core/event.h"

class NextBrickController : public DraggablePiece {
 public:
  static constexpr float kTurn = 90.f;

  NextBrickController() : DraggablePiece(LiftOn::DragStart) {}

  Event<NextBrickController*> PointerClick;
  Event<NextBrickController*> PointerUp;

  // Back home at once: no move, no turn, home scale.
  void ResetPosition() override;
  void ResetBricksRotation();

  // State, readable by the mode and the tests.
  float cachedRotation = 0.f;
  float bricksCachedRotation = 0.f;
  bool isAnimating = false;
  bool isRotating = false;

 protected:
  void OnPressed() override;
  void OnDragStarted() override;
  bool OnReleased() override;
  void OnClicked() override;
  void TakeHome() override;
  // A turn that was running ends at its target.
  void StopRoutines() override;

 private:
  void DoRotate();
};
