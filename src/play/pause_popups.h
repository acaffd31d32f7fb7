#pragma once
// The play scene's pause popups: the template-popup manager with the pause popup and the older
// continue offer, the plain pause panel, and the new-block popup "game_start".
#include "engine/object.h"

void BuildPausePopups(eng::Transform* canvas);
