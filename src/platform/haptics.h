#pragma once
// Short emphasis taps. Every tap is recorded; the device itself is driven through an
// injectable hook that the engine sets where the machine has a haptic device.
#include <functional>
#include <vector>

namespace platform {

struct HapticTap {
  float amplitude = 0;  // 0 .. 1
  float frequency = 0;  // 0 .. 1
};

class Haptics {
 public:
  // Values outside 0 .. 1 are clamped (with a warning).
  static void PlayEmphasis(float amplitude, float frequency);
  static void SetDevice(std::function<void(const HapticTap&)> device);
  // The global switch (the player's haptics setting): while off, taps are neither played nor
  // recorded.
  static void SetEnabled(bool enabled);
  static bool Enabled();
  static const std::vector<HapticTap>& Played();
  static void Reset();
};

}  // namespace platform
