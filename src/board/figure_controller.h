#pragma once
// A draggable piece of several bricks (the block modes' figures): a press lifts it above the
// finger and draws it above the other figures, a drag moves it, a release reports PointerUp
// and glides it home; the mode tests the landing cells and takes the bricks or leaves them.
#include "board/draggable_piece.h"
#include "core/event.h"

class FigureController : public DraggablePiece {
 public:
  FigureController() : DraggablePiece(LiftOn::Press) {}

  Event<FigureController*> PointerUp;
  Event<FigureController*> PointerClick;

  // The figure turns by `rotation` degrees and its bricks back, so the numbers stay upright.
  void Rotate(float rotation);

 protected:
  void OnLifted() override;
  bool OnReleased() override;
  void OnClicked() override;
};
