#include "modes/block1010/game_state_1010.h"

void GameState1010::SaveGameState() {
  GameState::SaveGameState();
  saves.push_back({figures, figureRotations, figureIndexes});
}

bool GameState1010::UndoGameState() {
  if (!GameState::UndoGameState()) return false;
  // a record whose two stacks were cut apart keeps its figures rather than take wrong ones
  if (saves.empty()) return true;
  Save1010 last = std::move(saves.back());
  saves.pop_back();
  figures = std::move(last.figures);
  figureRotations = std::move(last.figureRotations);
  figureIndexes = std::move(last.figureIndexes);
  return true;
}

void GameState1010::ClearSave() {
  GameState::ClearSave();
  saves.clear();
}
