#pragma once
// The play screen's heads-up display, built over the play scene's canvas: the score header with
// the top score, the information panels and captions, the free-coins offer, the booster tray,
// the booster hints, the comments and bonus banners, the tap-to-play and tutorial screens and the
// screen blocker; and the scene's counters (CtrGame) and combo pool (CtrPool).
#include "engine/object.h"

class CtrUI;

// Builds the HUD under `canvas` (above what the canvas already holds; the background tint goes
// beneath it) and returns the HUD controller, started.
CtrUI* BuildPlayHud(eng::Transform* canvas);
