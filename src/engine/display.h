#pragma once
// The window (portrait, 540 x 960 by default, resizable) showing the 1080 x 1920 canvas scaled to
// fit with letterboxing, or headless: no display, the same drawing into an off-screen 1080 x 1920
// surface. Windowed frames are recorded in every Render phase and drawn only when they differ
// from the frame on screen; they are paced by vsync while presenting is seen to wait for it,
// else by a sleep to Time::targetFrameRate. Headless frames are drawn only when asked (SavePng,
// RenderFrame, or every frame after SetRenderEveryFrame), so headless play runs as fast as the
// game logic allows.
#include <cstdint>
#include <string>

#include "engine/math.h"

namespace eng {

struct Bitmap;

class Display {
 public:
  // Shown by the next windowed Init the moment the window is mapped: an opaque strip of one
  // colour per row stretched over the canvas (the first screen's backdrop). Kept until then.
  static void SetLaunchImage(const Bitmap& strip);
  // False, with one log line, when no window (or off-screen surface) can be made.
  static bool Init(bool headless);
  static void Shutdown();
  static bool IsOpen();
  static bool IsHeadless();
  static int width() { return 1080; }
  static int height() { return 1920; }

  // Draws the current state of the scene now.
  static bool RenderFrame();
  // Draws the current state and writes it as a PNG file (1080 x 1920).
  static bool SavePng(const std::string& path);
  // Colour of a pixel of the last drawn frame, canvas pixels (top-left origin); tests probe with it.
  static Color ReadPixel(int x, int y);
  static void SetRenderEveryFrame(bool on);
  static int lastDrawCalls();
  // Windowed frames drawn, and frames kept because they drew the same as the one on screen.
  static uint64_t framesDrawn();
  static uint64_t framesKept();

  // Window pixels -> canvas pixels through the letterbox.
  static Vector2 WindowToCanvas(Vector2 windowPx);
  // Frame loop hooks (installed by the engine's UI system).
  static void PumpEvents();
  static void OnRenderPhase();
};

}  // namespace eng
