#pragma once
#include <cstdint>

namespace eng {

// Frame time, read by the game like the engine's Time class.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();           // scaled seconds since start
  static float unscaledTime();   // real (frame) seconds since start
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static float timeScale();
  static void SetTimeScale(float s);
  static uint64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static float realtimeSinceStartup() { return unscaledTime(); }
};

// The device clock. Milliseconds since the Unix epoch, universal time, plus the
// local offset. Tests and --clock replace it with a fixed start that advances with frames.
class Clock {
 public:
  static int64_t NowUtcMillis();
  static int64_t NowLocalMillis();
  static int UtcOffsetMinutes();
  // Fixes the clock: local time at start, advancing with unscaled frame time.
  static void SetFake(int64_t localMillisAtStart, int utcOffsetMinutes = 0);
  static void UseSystem();
  static bool IsFake();
  // Moves a fake clock forward (tests jump days).
  static void Advance(int64_t millis);
};

}  // namespace eng
