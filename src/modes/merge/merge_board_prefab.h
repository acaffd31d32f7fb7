#pragma once
// The merge board's object template, "Boards/GameController_Merged": the controller with its
// field (a 5 x 5 grid of rounded empty cells filling the board area), the next piece below the
// board with the goal pills either side of it, and the board's sound players. The launcher
// makes it in the play scene's board area, stretched over it, and names it after the game.
#include <string>

#include "engine/object.h"

class GameController_Merged;

inline const std::string kMergeBoardPrefabPath = "Boards/GameController_Merged";

// Registers the template (and the effect templates the board uses), unless already registered.
void RegisterMergeBoardPrefab();

// The template's build: the board object under `parent`.
eng::GameObject* BuildMergeBoard(eng::Transform* parent);
