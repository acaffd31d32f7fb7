#pragma once
// The launch image as the window's own background on X11: the server paints it the moment it
// maps the window, before the program has drawn anything.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct SDL_Window;

namespace eng {

// True when `window` (created hidden, not yet shown) is an X11 window whose background can be set.
bool CanSetLaunchBackground(SDL_Window* window);
// Sets the background of the hidden window to rows of one colour each: `column` (one 0xRRGGBB
// value per window row) across [bx, bx + bw), black beside it. False when the server refused.
// Needs CanSetLaunchBackground's answer for this window first.
bool SetLaunchBackground(SDL_Window* window, const std::vector<uint32_t>& column, int bx, int bw);
// Asks the server to map the window with that background, queued before the round trip with
// which SDL_ShowWindow (called next) checks whether it is mapped: the map does not wait for it.
void MapLaunchWindow(SDL_Window* window);
// Back to no background once the program draws the window itself (exposures then keep what is
// drawn instead of repainting the launch image).
void ClearLaunchBackground(SDL_Window* window);

// When SDL's X11 driver opens the input method, libX11 reads the locale's whole compose table
// (half a megabyte of text, about 13 ms, more than a third of a bare window's start) unless it
// finds a compiled copy, which it keeps only where XCOMPOSECACHE points (or in a
// ~/.compose-cache that already exists), and never for root. Before the video driver starts:
// point it at `dir` (created) unless the player set it or libX11 would not use it. True when set.
bool PointComposeCache(const std::filesystem::path& dir);
// With no session bus (no address, no desktop session's socket) libdbus answers SDL's init by
// starting dbus-launch: a fork of the whole game (2 to 3 ms before the window can exist) and,
// where it is installed, a bus daemon that outlives the game. The services SDL asks for
// (screen saver, input methods) live on a desktop's bus, not on a new one, so unless an input
// method reached through D-Bus is configured, the init is told there is no bus; a headless run,
// which reaches no service, is told so always. True when so.
bool SkipSessionBusLaunch(bool headless);
// After the driver started: what the two above set is removed again, so that programs the game
// opens (the URL opener) do not inherit it; a value the player set stays.
void RestoreStartEnvironment();

namespace detail {
// PointComposeCache with libX11's own condition (real and effective ids equal, not root) given.
bool PointComposeCacheFor(const std::filesystem::path& dir, bool cacheable);
}  // namespace detail

}  // namespace eng
