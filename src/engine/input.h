#pragma once
// Keys, the mouse (the finger) and injected input. Injected pointer positions are CANVAS pixels:
// 1080 x 1920, origin at the top-left, y down (the script coordinate system). Input::mousePosition
// and pointer event positions are screen pixels: the same 1080 x 1920 area, origin bottom-left, y up.
#include <string>

#include "engine/math.h"

namespace eng {

enum class KeyCode {
  None, Escape, Return, KeypadEnter, Space, Backspace, Delete, Tab,
  LeftArrow, RightArrow, UpArrow, DownArrow, Home, End,
};

class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKeyDown();
  // Button 0 is the finger (left mouse button).
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();        // screen pixels, origin bottom-left
  static Vector2 mouseCanvasPosition();  // canvas pixels, origin top-left
  static Vector2 mouseScrollDelta();
  // Text typed this frame (UTF-8).
  static const std::string& inputString();

  // Injection, delivered at the start of the next frame in the order given.
  static void InjectPointerDown(Vector2 canvasPos, int button = 0);
  static void InjectPointerMove(Vector2 canvasPos);
  static void InjectPointerUp(Vector2 canvasPos, int button = 0);
  static void InjectKeyDown(KeyCode key);
  static void InjectKeyUp(KeyCode key);
  static void InjectText(const std::string& utf8);
  static void InjectScroll(Vector2 canvasPos, Vector2 delta);

  // Gestures played across frames, one after another: a tap is a press on one frame and the
  // release on the next; a drag presses at `from`, moves every frame and releases at `to` after
  // `seconds` of real time; a key press is down on one frame and up on the next.
  static void QueueTap(Vector2 canvasPos);
  static void QueueDrag(Vector2 from, Vector2 to, float seconds);
  static void QueueKey(KeyCode key);
  // True when every queued gesture has been played.
  static bool QueueIdle();

  static Vector2 CanvasToScreen(Vector2 canvasPos) { return {canvasPos.x, 1920.f - canvasPos.y}; }
  static Vector2 ScreenToCanvas(Vector2 screenPos) { return {screenPos.x, 1920.f - screenPos.y}; }

  // Forgets every key, button and queued event (a new engine starts clean).
  static void Reset();
  // Called by the frame loop (BeginFrame) and the display.
  static void BeginFrame();
  static void SetTextInputActive(bool active);
  static bool textInputActive();
};

}  // namespace eng
