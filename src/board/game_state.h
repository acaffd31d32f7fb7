#pragma once
// The saved board record lives with the other records in core/.
#include "core/game_state.h"
