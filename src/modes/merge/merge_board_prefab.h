#pragma once
// The merge board's object template, "Boards/GameController_Merged": the controller on a
// 1000 x 1400 rectangle with its goal strip on top, the field (a 5 x 5 grid of rounded empty
// cells on a soft panel), the next-piece tray below it, and the board's sound players. The
// launcher makes it under the play scene's board area, names it after the game and places it.
#include <string>

#include "engine/object.h"

class GameController_Merged;

inline const std::string kMergeBoardPrefabPath = "Boards/GameController_Merged";

// Registers the template (and the effect templates the board uses), unless already registered.
void RegisterMergeBoardPrefab();

// The template's build: the board object under `parent`.
eng::GameObject* BuildMergeBoard(eng::Transform* parent);
