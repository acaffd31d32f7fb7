#pragma once
// The device around the game: vibration and the system's link opener.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class Device {
 public:
  // amplitude 0..1; frequency 0..1 leans from the heavy, low motor (0) to the light, high one
  // (1) where the device has both. Through the first haptic device that can rumble; without
  // one (or headless) nothing happens and one line is logged. False when nothing vibrated.
  static bool Vibrate(float amplitude, float frequency, int durationMs);
  static bool HasHaptics();
  // Closes the haptic device (at exit).
  static void Shutdown();

  // Opens an https link in the system's browser, started directly, never through a shell.
  // Anything else is refused with a log line. Headless (no display) nothing is opened.
  // Which links the game may open at all is decided by the caller's own list.
  static bool OpenURL(const std::string& url);
  // https://host[...], printable ASCII only, no quotes, no user part before the host.
  static bool IsOpenableUrl(std::string_view url);
  // Replaces the system opener (tests, stand-ins); empty restores it.
  using UrlOpener = std::function<bool(const std::string& url)>;
  static void SetUrlOpener(UrlOpener opener);
};

}  // namespace eng
