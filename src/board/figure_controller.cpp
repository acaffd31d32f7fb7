/*
 * Turns a figure and passes its releases and clicks to the mode, but only while it holds bricks.
 */
#include "board/figure_controller.h"

#include "board/figures.h"

void FigureController::Rotate(float rotation) {
  transform()->SetLocalRotation(rotation);
  for (const eng::Ref<Brick>& b : bricks)
    if (Brick* brick = b.get()) brick->transform()->SetLocalRotation(Figures::BrickRotation(rotation));
}

void FigureController::OnLifted() { transform()->SetAsLastSibling(); }

bool FigureController::OnReleased() {
  if (HasBricks()) PointerUp.Invoke(this);
  // False lets the base glide the figure home once the mode has handled the drop.
  return false;
}

void FigureController::OnClicked() {
  if (HasBricks()) PointerClick.Invoke(this);
}
