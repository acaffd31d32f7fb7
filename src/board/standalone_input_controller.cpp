/*
 * The checks are separate, not a chain, so two arrows pressed in one frame both report.
 */
#include "board/standalone_input_controller.h"

#include "engine/input.h"

void StandaloneInputController::Update() {
  if (eng::Input::GetKeyDown(eng::KeyCode::LeftArrow)) OnLeft();
  if (eng::Input::GetKeyDown(eng::KeyCode::RightArrow)) OnRight();
  if (eng::Input::GetKeyDown(eng::KeyCode::DownArrow)) OnDown();
}
