/*
 * Adds a second undo stack beside the base's, holding the current and next brick of each snapshot.
 * Saving, undoing and clearing run the base step first and then the same step here, which keeps
 * the two stacks paired.
 */
#include "board/game_state_2048_bricks.h"

void GameState2048Bricks::SaveGameState() {
  GameState::SaveGameState();
  saves.push_back({currentBrick, nextBrick});
}

bool GameState2048Bricks::UndoGameState() {
  if (!GameState::UndoGameState()) return false;
  // a record whose two lists were cut apart keeps its bricks rather than take wrong ones
  if (saves.empty()) return true;
  const Save2048Bricks last = saves.back();
  saves.pop_back();
  currentBrick = last.currentBrick;
  nextBrick = last.nextBrick;
  return true;
}

// The base's Reset calls ClearSave virtually, so it lands here and empties both lists; clearing
// one alone would pair later snapshots with the wrong bricks.
void GameState2048Bricks::ClearSave() {
  GameState::ClearSave();
  saves.clear();
}

bool GameState2048Bricks::SameRecord(const GameState2048Bricks& o) const {
  return GameState::SameRecord(o) && saves == o.saves && currentBrickCoordsCoords == o.currentBrickCoordsCoords &&
         currentBrick == o.currentBrick && nextBrick == o.nextBrick &&
         currentBrickCoordsCoords_1 == o.currentBrickCoordsCoords_1 && currentBrick_1 == o.currentBrick_1 &&
         nextBrick_1 == o.nextBrick_1 && currentBrickCoordsCoords_2 == o.currentBrickCoordsCoords_2 &&
         currentBrick_2 == o.currentBrick_2 && nextBrick_2 == o.nextBrick_2 &&
         numberOfCurrentBricks == o.numberOfCurrentBricks && numberOfNextBricks == o.numberOfNextBricks &&
         progressBooster_0 == o.progressBooster_0 && ownCountContinue == o.ownCountContinue &&
         ownStars == o.ownStars;
}
