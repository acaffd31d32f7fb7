/*
 * Tells a tap from a drag and turns the piece on a tap. A press sets isRotating, a drag start
 * clears it, and the release reads it: still set means a quarter turn and PointerClick, cleared
 * means PointerUp. While a turn runs, isAnimating is set and cachedRotation holds the holder's
 * target angle.
 */
#include "board/next_brick_controller.h"

#include "board/merged_brick.h"
#include "board/move_helper.h"

void NextBrickController::TakeHome() {
  DraggablePiece::TakeHome();
  cachedRotation = transform()->localRotation();
  bricksCachedRotation = 0.f;
}

void NextBrickController::StopRoutines() {
  DraggablePiece::StopRoutines();
  // The stopped turn's completion will not run, so the angle and the flag are settled here.
  if (isAnimating) {
    transform()->SetLocalRotation(cachedRotation);
    isAnimating = false;
  }
}

// a press is a tap until the finger moves
void NextBrickController::OnPressed() { isRotating = true; }

void NextBrickController::OnDragStarted() { isRotating = false; }

bool NextBrickController::OnReleased() {
  if (HasBricks() && isRotating) {
    // A tap during a turn is used up without a second turn or an event.
    if (isAnimating) return true;
    DoRotate();
    PointerClick.Invoke(this);
    return true;
  }
  isRotating = false;
  if (HasBricks()) PointerUp.Invoke(this);
  return false;
}

void NextBrickController::OnClicked() {
  if (HasBricks()) PointerClick.Invoke(this);
}

void NextBrickController::DoRotate() {
  isAnimating = true;
  // Holder and bricks turn opposite ways: from 0, the holder goes to -90 and the bricks to 90, so
  // the numbers stay upright.
  cachedRotation = transform()->localRotation() - kTurn;
  Brick* first = nullptr;
  for (const eng::Ref<Brick>& b : bricks)
    if ((first = b.get())) break;
  bricksCachedRotation = (first ? first->transform()->localRotation() : 0.f) + kTurn;
  for (const eng::Ref<Brick>& b : bricks) {
    if (auto* merged = dynamic_cast<MergedBrick*>(b.get()))
      merged->DoRotate(bricksCachedRotation);
    else if (Brick* brick = b.get())
      MoveHelper::DoRotation(brick->transform(), bricksCachedRotation);
  }
  eng::Ref<NextBrickController> self(this);
  MoveHelper::DoRotation(transform(), cachedRotation, [self] {
    if (NextBrickController* h = self.get()) {
      h->isAnimating = false;
      h->isRotating = false;
    }
  });
}

void NextBrickController::ResetPosition() {
  DraggablePiece::ResetPosition();
  cachedRotation = 0.f;
  isRotating = false;
  transform()->SetLocalRotation(0.f);
}

void NextBrickController::ResetBricksRotation() {
  for (const eng::Ref<Brick>& b : bricks)
    if (Brick* brick = b.get()) {
      // A turn still running would overwrite the zero angle.
      MoveHelper::Stop(brick->transform());
      brick->transform()->SetLocalRotation(0.f);
    }
}
