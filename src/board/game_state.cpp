/*
 * Keeps the best score from falling below the score, and undoes moves from a stack of snapshots
 * taken by SaveGameState.
 */
#include "board/game_state.h"

void GameState::SetScore(int value) {
  score = value;
  if (score > topScore) topScore = score;
  StateUpdate.Invoke();
}

// A best below the current score is raised to it: with score 120, 90 becomes 120.
void GameState::SetTopScore(int value) {
  topScore = value > score ? value : score;
  StateUpdate.Invoke();
}

void GameState::SaveGameState() { fieldSaves.push_back(GameSave{score, field, nextBricks}); }

bool GameState::UndoGameState() {
  if (fieldSaves.empty()) return false;
  GameSave top = std::move(fieldSaves.back());
  fieldSaves.pop_back();
  score = top.score;
  field = std::move(top.field);
  nextBricks = std::move(top.nextBricks);
  isGameOver = false;
  return true;
}

void GameState::ClearSave() { fieldSaves.clear(); }

void GameState::Reset() {
  isGameOver = true;
  ClearSave();
}
