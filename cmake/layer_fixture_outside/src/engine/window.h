#pragma once
// The engine stands for SDL: allowed.
#include <SDL.h>
