#pragma once
// The saved game of the two falling boards (the countdown dice and the powers-of-two bricks): the
// base record, then the falling piece, the preview and an undo list of its own.
//
// The base already stores a continue count and stars that these boards never use. The record's
// own two are stored under keys of their own, so reading one never overwrites the other and a
// resumed game gets back the count and stars it was saved with.
#include <string>
#include <vector>

#include "board/game_state.h"
#include "board/vector2_int.h"

// A grid cell as it is stored: {"x":..,"y":..}.
struct SavedCell {
  int x = 0;
  int y = 0;

  SavedCell() = default;
  SavedCell(Vector2Int c) : x(c.x), y(c.y) {}
  operator Vector2Int() const { return {x, y}; }

  template <class V>
  void Visit(V& v) {
    v("x", x);
    v("y", y);
  }
  bool operator==(const SavedCell&) const = default;
};

// The record's own half of one undo snapshot.
struct Save2048Bricks {
  int currentBrick = 0;
  int nextBrick = 0;

  template <class V>
  void Visit(V& v) {
    v("currentBrick", currentBrick);
    v("nextBrick", nextBrick);
  }
  bool operator==(const Save2048Bricks&) const = default;
};

class GameState2048Bricks : public GameState {
 public:
  // The stored keys of the record's own continue count and stars.
  static inline const std::string kCountContinueKey = "countContinue_2048Bricks";
  static inline const std::string kStarsKey = "stars_2048Bricks";

  std::vector<Save2048Bricks> saves;  // one per fieldSaves entry, oldest first
  SavedCell currentBrickCoordsCoords;  // the falling piece's bottom die (the falling brick)
  int currentBrick = 0;
  int nextBrick = 0;
  SavedCell currentBrickCoordsCoords_1;
  int currentBrick_1 = 0;
  int nextBrick_1 = 0;
  SavedCell currentBrickCoordsCoords_2;
  int currentBrick_2 = 0;
  int nextBrick_2 = 0;
  int numberOfCurrentBricks = 0;
  int numberOfNextBricks = 0;
  int progressBooster_0 = 0;
  int ownCountContinue = 0;
  int ownStars = 0;

  template <class V>
  void Visit(V& v) {
    GameState::Visit(v);
    v("saves", saves);
    v("currentBrickCoordsCoords", currentBrickCoordsCoords);
    v("currentBrick", currentBrick);
    v("nextBrick", nextBrick);
    v("currentBrickCoordsCoords_1", currentBrickCoordsCoords_1);
    v("currentBrick_1", currentBrick_1);
    v("nextBrick_1", nextBrick_1);
    v("currentBrickCoordsCoords_2", currentBrickCoordsCoords_2);
    v("currentBrick_2", currentBrick_2);
    v("nextBrick_2", nextBrick_2);
    v("numberOfCurrentBricks", numberOfCurrentBricks);
    v("numberOfNextBricks", numberOfNextBricks);
    v("progressBooster_0", progressBooster_0);
    v(kCountContinueKey, ownCountContinue);
    v(kStarsKey, ownStars);
  }

  Vector2Int CurrentBrickCoords() const { return currentBrickCoordsCoords; }
  void SetCurrentBrickCoords(Vector2Int c) { currentBrickCoordsCoords = c; }
  int CurrentBrick() const { return currentBrick; }
  void SetCurrentBrick(int v) { currentBrick = v; }
  int NextBrick() const { return nextBrick; }
  void SetNextBrick(int v) { nextBrick = v; }
  Vector2Int CurrentBrickCoords_1() const { return currentBrickCoordsCoords_1; }
  void SetCurrentBrickCoords_1(Vector2Int c) { currentBrickCoordsCoords_1 = c; }
  int CurrentBrick_1() const { return currentBrick_1; }
  void SetCurrentBrick_1(int v) { currentBrick_1 = v; }
  int NextBrick_1() const { return nextBrick_1; }
  void SetNextBrick_1(int v) { nextBrick_1 = v; }
  Vector2Int CurrentBrickCoords_2() const { return currentBrickCoordsCoords_2; }
  void SetCurrentBrickCoords_2(Vector2Int c) { currentBrickCoordsCoords_2 = c; }
  int CurrentBrick_2() const { return currentBrick_2; }
  void SetCurrentBrick_2(int v) { currentBrick_2 = v; }
  int NextBrick_2() const { return nextBrick_2; }
  void SetNextBrick_2(int v) { nextBrick_2 = v; }
  int NumberOfCurrentBricks() const { return numberOfCurrentBricks; }
  void SetNumberOfCurrentBricks(int v) { numberOfCurrentBricks = v; }
  int NumberOfNextBricks() const { return numberOfNextBricks; }
  void SetNumberOfNextBricks(int v) { numberOfNextBricks = v; }
  int ProgressBooster_0() const { return progressBooster_0; }
  void SetProgressBooster_0(int v) { progressBooster_0 = v; }
  // The record's own count and stars; the base's stay as they were read.
  int CountContinue() const { return ownCountContinue; }
  void SetCountContinue(int v) { ownCountContinue = v; }
  int Stars() const { return ownStars; }
  void SetStars(int v) { ownStars = v; }

  // The base snapshot, then {currentBrick, nextBrick}.
  void SaveGameState() override;
  // The base undo; only when it succeeds, the newest own snapshot too.
  bool UndoGameState() override;
  void ClearSave() override;

  bool SameRecord(const GameState2048Bricks& o) const;
};
