#pragma once
// The launch image as the window's own background on X11: the server paints it the moment it
// maps the window, before the program has drawn anything.
#include <cstdint>
#include <vector>

struct SDL_Window;

namespace eng {

// True when `window` (created hidden, not yet shown) is an X11 window whose background can be set.
bool CanSetLaunchBackground(SDL_Window* window);
// Sets the background of the hidden window to rows of one colour each: `column` (one 0xRRGGBB
// value per window row) across [bx, bx + bw), black beside it. False when the server refused.
bool SetLaunchBackground(SDL_Window* window, const std::vector<uint32_t>& column, int bx, int bw);
// Back to no background once the program draws the window itself (exposures then keep what is
// drawn instead of repainting the launch image).
void ClearLaunchBackground(SDL_Window* window);

}  // namespace eng
