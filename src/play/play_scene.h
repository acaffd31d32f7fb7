#pragma once
// "3_Play": the board of the current play type, made by the launcher from its game preset, on
// a rounded board panel in the middle of the screen, with the booster buttons along the bottom.
// The HUD (BuildPlayHud) adds its own objects to the scene's canvas ("Canvas"), and the
// scene's popups have a canvas of their own.
#include "engine/math.h"

namespace PlayScene {
// Where the board panel and the booster row sit (canvas pixels, centre from the top-left).
inline constexpr eng::Vector2 kBoardCentre{540, 900};
inline constexpr float kBoardSize = 980;     // the rounded panel
inline constexpr float kBoardInset = 44;     // from the panel's edge to the board
inline constexpr float kBoardLift = 10;      // the board sits this much above the panel's centre
inline constexpr float kBoostersRowY = 1640;  // centre of the booster buttons
inline constexpr float kBoosterSpacing = 300;  // centre to centre
inline constexpr float kBoosterSize = 200;
// A row of more than three buttons closes up to fit this width, its buttons a little smaller.
inline constexpr float kBoostersRowWidth = 860;
inline constexpr float kLongRowScale = 0.85f;

// Where a row of `count` booster buttons goes: the first button's centre (its own slot) and the
// rest's row (its centre, in x from the screen's middle; its width and the spacing between its
// buttons, unscaled), and the buttons' scale. Up to three keep the standard places.
struct BoosterRow {
  float firstX;
  float restX;
  float restWidth;
  float spacing;
  float scale;
};
BoosterRow BoosterRowFor(int count);
// Sorting order of lifted booster targets; the booster blocker draws just below it.
inline constexpr int kHighlightSortingOrder = 10;
// The scene's popups draw above the HUD and the lifted targets, below the shared overlay.
inline constexpr int kPopupSortingOrder = 50;
}  // namespace PlayScene

void BuildPlayScene();
// Registers "3_Play" with the engine (the game registers it in RegisterGameScenes too).
void RegisterPlayScene();
