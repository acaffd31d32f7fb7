#pragma once
// Callbacks of the outside services reach the game on the frame loop, never inside the call
// that asked for them, the way the real clients answer.
#include <functional>

namespace platform {

class FrameLoop {
 public:
  // Runs `fn` in the next frame's update step. Without a running engine there is no frame
  // loop to wait for: `fn` runs at once and a warning says so.
  static void Post(std::function<void()> fn);
  // Runs `fn` once `seconds` of real time have passed (frame-stepped, so tests stay exact).
  static void PostAfterRealtime(float seconds, std::function<void()> fn);
  // Drops everything posted and not yet run (tests, between cases).
  static void CancelAll();
};

}  // namespace platform
