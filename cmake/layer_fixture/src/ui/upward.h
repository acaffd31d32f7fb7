#pragma once
// The layer check must reject this: the popup framework may not reach a board.
#include "board/base_game_controller.h"
