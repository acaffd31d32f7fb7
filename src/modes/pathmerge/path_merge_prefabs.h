#pragma once
// The object templates of the path-merge boards, registered by resource path so that a game
// preset can name them: "Boards/GameController" (square cells, rounded tiles) and
// "Boards/GameControllerHexagonal" (hexagon tiles). A template builds the controller with its
// board rectangle, the strip of announced bricks above it, its sounds and its no-path notice,
// stretched over the parent it is made under; the board fits itself into that room for
// whatever bricksCount it has when it starts.
#include <string>

#include "engine/object.h"

class PathMergePrefabs {
 public:
  static inline const std::string kSquarePath = "Boards/GameController";
  static inline const std::string kHexagonalPath = "Boards/GameControllerHexagonal";

  static eng::Prefab Board(bool hexagonal);
  // A numbered brick and an empty cell of the variant, each one cell in size.
  static eng::Prefab NumberedBrick(bool hexagonal);
  static eng::Prefab EmptyBrick(bool hexagonal);
  // The notice shown when a brick has no way to the tapped cell; `board` is followed.
  static eng::GameObject* BuildNoPathWarning(eng::Transform* parent, class GameController* board);
};

// Registers both board templates and, when the game has none, the coin effect "CoinVFX".
void RegisterPathMergePrefabs();
