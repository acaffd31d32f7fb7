#pragma once
// The art paints with Cairo: allowed.
#include <cairo.h>
