/*
 * Each base undo snapshot gets a matching ring snapshot, so the two stacks grow, shrink and empty
 * together.
 */
#include "modes/rings/game_state_rings.h"

void GameStateRings::SaveGameState() {
  GameState::SaveGameState();
  saves.push_back({rings, nextRing});
}

bool GameStateRings::UndoGameState() {
  // The empty test comes first, so a missing ring half never costs the base its snapshot.
  if (saves.empty() || !GameState::UndoGameState()) return false;
  RingSave last = std::move(saves.back());
  saves.pop_back();
  rings = std::move(last.rings);
  nextRing = std::move(last.nextRing);
  return true;
}

void GameStateRings::ClearSave() {
  GameState::ClearSave();
  saves.clear();
}
