#pragma once
// The play scene's game popups: the continue offer registered as "game_continue" with the
// scene's popup manager, and the HUD's restart panel.
#include "engine/object.h"

// Creates them under the play canvas. Call after the scene's PopupManager and CtrUI exist: the
// continue popup joins the manager's list and the restart panel becomes CtrUI's
// Popup_Game_Restart (each step is skipped, with a log line, when its owner is missing).
void BuildPlayPopups(eng::Transform* canvas);
