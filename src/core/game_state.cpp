/*
 * Changes one board's scores and its undo stack. Held-back points lower only what the counters
 * show; score itself already includes them, and StateUpdate tells listeners to read again.
 */
#include "core/game_state.h"

void GameState::SetScore(int value) {
  score = value;
  if (score > topScore) topScore = score;
  StateUpdate.Invoke();
}

// With score 120, a value of 100 stores 120.
void GameState::SetTopScore(int value) {
  topScore = value > score ? value : score;
  StateUpdate.Invoke();
}

void GameState::HoldBackScore(int amount, int shownTopBefore) {
  if (amount <= 0) return;
  // Only the first hold notes the top; later holds before everything is shown keep it.
  if (heldBack_ == 0) topShown_ = shownTopBefore;
  heldBack_ += amount;
  StateUpdate.Invoke();
}

void GameState::ShowHeldScore(int amount) {
  if (amount <= 0 || heldBack_ == 0) return;
  // an undo or a new game may have shown everything already
  heldBack_ = std::max(0, heldBack_ - amount);
  StateUpdate.Invoke();
}

void GameState::ShowAllScore() {
  if (heldBack_ == 0) return;
  heldBack_ = 0;
  StateUpdate.Invoke();
}

void GameState::SaveGameState() { fieldSaves.push_back(GameSave{score, field, nextBricks}); }

bool GameState::UndoGameState() {
  if (fieldSaves.empty()) return false;
  GameSave top = std::move(fieldSaves.back());
  fieldSaves.pop_back();
  // Written directly, so no listener is called; topScore is not rolled back.
  score = top.score;
  heldBack_ = 0;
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
