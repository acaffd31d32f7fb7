#pragma once
// The play scene's game popups: the continue offer registered as "game_continue" with the
// scene's popup manager, the HUD's restart panel and its level-complete popup.
#include "engine/object.h"

// Creates them under the play canvas. Call after the scene's PopupManager and CtrUI exist: the
// continue popup joins the manager's list, the restart panel becomes CtrUI's
// Popup_Game_Restart and the level-complete popup its Popup_Game_Complete (each step is skipped,
// with a log line, when its owner is missing).
void BuildPlayPopups(eng::Transform* canvas);
