#include "modes/make10/game_state_make10.h"

void GameStateMake10::SaveGameState() {
  GameState::SaveGameState();
  saves.push_back({figureRotations, figures, figureStates});
}

bool GameStateMake10::UndoGameState() {
  if (!GameState::UndoGameState()) return false;
  // a record whose two stacks were cut apart keeps its figures rather than take wrong ones
  if (saves.empty()) return true;
  Make10Save last = std::move(saves.back());
  saves.pop_back();
  figures = std::move(last.figures);
  figureRotations = std::move(last.figureRotations);
  figureStates = std::move(last.figureStates);
  return true;
}

void GameStateMake10::ClearSave() {
  GameState::ClearSave();
  saves.clear();
}
