/*
 * Drives vibration through SDL's haptic interface and passes checked https links to the system.
 * The haptic device is looked up on first use and the outcome, good or bad, is kept in one shared
 * state until Shutdown clears it. A link must pass the URL check before it reaches either the
 * replacement opener or SDL.
 */
#include "engine/device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/display.h"
#include "engine/log.h"

namespace eng {
namespace {

constexpr int kMaxVibrationMs = 5000;
constexpr size_t kMaxUrlLength = 2048;

// The two logging flags limit each kind of message to one until Shutdown. An effect of -1 means no
// effect is uploaded to the device.
struct Haptics {
  bool probed = false;
  bool warned = false;
  bool failedOnce = false;
  bool subsystem = false;
  SDL_Haptic* device = nullptr;
  bool leftRight = false;
  bool rumble = false;
  int effect = -1;
};

Haptics& H() {
  static Haptics h;
  return h;
}

void Probe() {
  Haptics& h = H();
  if (h.probed) return;
  // Set before the early returns, so a failed or headless probe is not repeated on every
  // vibration.
  h.probed = true;
  if (Display::IsHeadless()) return;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
  h.subsystem = true;
  if (SDL_NumHaptics() <= 0) return;
  h.device = SDL_HapticOpen(0);
  if (!h.device) return;
  h.leftRight = (SDL_HapticQuery(h.device) & SDL_HAPTIC_LEFTRIGHT) != 0;
  h.rumble = SDL_HapticRumbleSupported(h.device) == SDL_TRUE && SDL_HapticRumbleInit(h.device) == 0;
  // A device that can do neither is closed again, so a non-null device means at least one method
  // works.
  if (!h.leftRight && !h.rumble) {
    SDL_HapticClose(h.device);
    h.device = nullptr;
  }
}

// Works byte by byte, so a line break cannot split the log line and a two-byte UTF-8 letter
// becomes two question marks.
std::string Printable(std::string_view s) {
  std::string out;
  for (char ch : s.substr(0, 200)) {
    auto u = static_cast<unsigned char>(ch);
    out += (u < 0x20 || u >= 0x7f) ? '?' : ch;
  }
  if (s.size() > 200) out += "...";
  return out;
}

Device::UrlOpener& Opener() {
  static Device::UrlOpener opener;
  return opener;
}

}  // namespace

bool Device::HasHaptics() {
  Probe();
  return H().device != nullptr;
}

bool Device::Vibrate(float amplitude, float frequency, int durationMs) {
  if (!std::isfinite(amplitude) || amplitude <= 0 || durationMs <= 0) return false;
  amplitude = std::min(1.f, amplitude);
  frequency = std::isfinite(frequency) ? std::clamp(frequency, 0.f, 1.f) : 0.f;
  durationMs = std::min(durationMs, kMaxVibrationMs);
  Probe();
  Haptics& h = H();
  if (!h.device) {
    if (!h.warned) {
      h.warned = true;
      Debug::Log("[Device] No haptic device; vibration is off");
    }
    return false;
  }
  bool ok = false;
  if (h.leftRight) {
    SDL_HapticEffect e{};
    e.type = SDL_HAPTIC_LEFTRIGHT;
    e.leftright.length = static_cast<Uint32>(durationMs);
    // The frequency divides the strength between the motors: amplitude 0.8 at frequency 0.25 gives
    // 39321 to the large one and 13107 to the small one.
    e.leftright.large_magnitude = static_cast<Uint16>(std::lround(amplitude * (1.f - frequency) * 0xffff));
    e.leftright.small_magnitude = static_cast<Uint16>(std::lround(amplitude * frequency * 0xffff));
    // One uploaded effect is reused. If updating it fails, this call falls back to rumble and the
    // next one uploads a new effect.
    if (h.effect < 0)
      h.effect = SDL_HapticNewEffect(h.device, &e);
    else if (SDL_HapticUpdateEffect(h.device, h.effect, &e) < 0)
      h.effect = -1;
    ok = h.effect >= 0 && SDL_HapticRunEffect(h.device, h.effect, 1) == 0;
  }
  if (!ok && h.rumble) ok = SDL_HapticRumblePlay(h.device, amplitude, static_cast<Uint32>(durationMs)) == 0;
  if (!ok && !h.failedOnce) {
    h.failedOnce = true;
    Debug::LogWarning(std::string("[Device] Vibration failed: ") + SDL_GetError());
  }
  return ok;
}

void Device::Shutdown() {
  Haptics& h = H();
  if (h.device) SDL_HapticClose(h.device);
  if (h.subsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  // Also clears the probe flag, so a later vibration looks for a device again.
  h = Haptics{};
}

bool Device::IsOpenableUrl(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  // The length test comes first because the loop below reads eight characters unchecked.
  if (url.size() <= kScheme.size() || url.size() > kMaxUrlLength) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  for (char ch : url) {
    auto u = static_cast<unsigned char>(ch);
    if (u <= 0x20 || u >= 0x7f) return false;
    if (std::string_view("\"'`<>\\{}|^").find(ch) != std::string_view::npos) return false;
  }
  std::string_view rest = url.substr(kScheme.size());
  std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  if (host.empty()) return false;
  for (char ch : host)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '.' && ch != '-' && ch != ':') return false;
  return host.front() != '.' && host.front() != '-' && host.front() != ':';
}

bool Device::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Debug::LogWarning("[Device] Refused to open link '" + Printable(url) + "': only https links are opened");
    return false;
  }
  // Placed before the display test, so a replacement opener also works headless.
  if (Opener()) return Opener()(url);
  if (!Display::IsOpen() || Display::IsHeadless()) {
    Debug::Log("[Device] No display; link not opened: " + url);
    return false;
  }
  // SDL starts the desktop's opener as a program with the link as its one argument.
  if (SDL_OpenURL(url.c_str()) != 0) {
    Debug::LogWarning(std::string("[Device] Could not open link: ") + SDL_GetError());
    return false;
  }
  return true;
}

void Device::SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

}  // namespace eng
