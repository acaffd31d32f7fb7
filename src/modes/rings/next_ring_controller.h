#pragma once
// The next ring piece: a cell-shaped object holding one or two rings. A press raises PointerDown
// (the board lights the cells it fits), then lifts it to the finger (held above it by
// verticalOffset, at the size of a cell); a drag moves it, a release reports PointerUp (the board
// tries the drop) and glides it home to its resting size.
#include "board/draggable_piece.h"
#include "core/event.h"
#include "modes/rings/rings_controller.h"

class NextRingController : public DraggablePiece {
 public:
  NextRingController() : DraggablePiece(LiftOn::Press) {}

  Event<NextRingController*> PointerUp;
  Event<NextRingController*> PointerDown;

  eng::Ref<RingsController> ringsController;

  // A copy of the cell template, centred in the piece, with empty slots: the piece's one brick.
  void Init(const eng::Prefab& ringPrefab);
  void SetState(int index, int value);
  RingsRules::Cell State() const;
  // Destroys the piece's object (at the end of the frame).
  void Clear();

 protected:
  void OnPressed() override;
  bool OnReleased() override;
};
