#pragma once
// What a window shows the moment it is mapped, before the store, the scene or any art exists
// (as a phone shows its launch image): the first screen's backdrop, a strip of one colour per
// row stretched over the canvas, drawn straight at window size.
#include <cstdint>
#include <vector>

#include "engine/software_raster.h"
#include "engine/sprite.h"

namespace eng {

// True when every row of `b` is one colour.
bool RowsAreUniform(const Bitmap& b);
// Uniform rows, all opaque: what a launch image may be.
bool IsLaunchStrip(const Bitmap& b);
// The rows of the canvas (w x h) when `strip` is drawn stretched over it, as its sprite draws it.
std::vector<uint32_t> StretchedColumn(const Bitmap& strip, int w, int h);
// The window's rows when that canvas is scaled onto the letterbox rows [by, by + bh) of a window
// `windowH` high (each row one colour inside the box); opaque black outside it. Empty unless
// IsLaunchStrip(strip).
std::vector<uint32_t> LaunchColumn(const Bitmap& strip, int canvasW, int canvasH, int windowH, int by, int bh);
// Writes into `window` exactly what scaling that whole canvas onto the letterbox (bx, by, bw, bh)
// shows, black around it. False, and nothing written, unless IsLaunchStrip(strip).
bool DrawLaunchFrame(const raster::Target& window, int bx, int by, int bw, int bh, const Bitmap& strip, int canvasW,
                     int canvasH);

}  // namespace eng
