#pragma once
// A board that paints with Cairo itself instead of asking the art for a sprite: the layer
// check must refuse it.
#include <cairo.h>
