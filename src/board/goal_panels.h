#pragma once
// The goal panels every board with play types shows, the board's four sounds and its states. A mode's
// prefab calls these so that its Classic bar, daily, journey and tutorial goals look and work
// like every other board's.
#include "engine/math.h"
#include "engine/object.h"

class BaseGameController;
class ProgressionGameController;

// Two pills anchored at the bottom centre of `root`, at `leftAt` and `rightAt`: the left holds
// the star-number badge and the Classic stage caption, the right one goal panel per play type
// (the stage bar and gift, the daily latches, the star goal), each hidden until its set-up
// shows it. Fills the board's goal-panel fields.
void BuildGoalPanels(ProgressionGameController* board, eng::Transform* root, eng::Vector2 leftAt, eng::Vector2 rightAt);

// The board's sound collection: Click, Landing, Merging and Destroying.
void BuildBoardSounds(BaseGameController* board, eng::Transform* root);

// The launchers' board states on the board's root: "Big" playing, "Middle" shown but locked,
// "Small" minimised. Fills the board's field animator.
void BuildFieldAnimator(BaseGameController* board, eng::GameObject* root);
