/*
 * Clamps each tap, records it and then passes it to the device hook if one is set, all through one
 * process-wide state.
 */
#include "platform/haptics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"

namespace platform {
namespace {

struct State {
  std::function<void(const HapticTap&)> device;
  std::vector<HapticTap> played;
  bool enabled = true;
};

State& S() {
  static State s;
  return s;
}

float Clamp01(float v, const char* what) {
  // NaN and both infinities become 0, while a finite 1.4 becomes 1. NaN differs even from itself,
  // so it warns as well.
  float c = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
  if (c != v) eng::Debug::LogWarning(std::string("[Haptics] ") + what + " " + std::to_string(v) + " is outside 0..1; " + std::to_string(c) + " is used");
  return c;
}

}  // namespace

void Haptics::PlayEmphasis(float amplitude, float frequency) {
  if (!S().enabled) return;
  HapticTap tap{Clamp01(amplitude, "Amplitude"), Clamp01(frequency, "Frequency")};
  S().played.push_back(tap);
  if (S().device) S().device(tap);
}

void Haptics::SetEnabled(bool enabled) { S().enabled = enabled; }

bool Haptics::Enabled() { return S().enabled; }

void Haptics::SetDevice(std::function<void(const HapticTap&)> device) { S().device = std::move(device); }

const std::vector<HapticTap>& Haptics::Played() { return S().played; }

// Also switches haptics back on and drops the device hook.
void Haptics::Reset() { S() = State{}; }

}  // namespace platform
