/*
 * Small stateless helpers, mostly for turning colours into hex text and back. HexToColor strips
 * prefixes, reads each channel through HexByte and needs all of them to parse; ColorToHex rounds
 * with ToByte and writes with AppendHexByte. The rest wrap a number format, a sprite search, a
 * camera projection and a reachability query.
 */
#include "core/utility.h"

#include <cmath>
#include <optional>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/format.h"
#include "engine/log.h"
#include "platform/rating_prompt.h"

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two characters as one hex byte; blanks around the digits are allowed, as the parser did.
std::optional<int> HexByte(std::string_view pair) {
  // Trimming comes first, so " 5" reads as 5, while two blanks give no value.
  size_t b = 0, e = pair.size();
  while (b < e && pair[b] == ' ') ++b;
  while (e > b && pair[e - 1] == ' ') --e;
  if (b == e) return std::nullopt;
  int value = 0;
  for (size_t i = b; i < e; ++i) {
    const int d = HexDigit(pair[i]);
    if (d < 0) return std::nullopt;
    value = value * 16 + d;
  }
  return value;
}

std::string RemoveAll(std::string text, std::string_view what) {
  for (size_t pos; (pos = text.find(what)) != std::string::npos;) text.erase(pos, what.size());
  return text;
}

void AppendHexByte(std::string& out, int value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += kDigits[(value >> 4) & 0xF];
  out += kDigits[value & 0xF];
}

int ToByte(float channel) {
  // Clamping keeps the result within 0..255; a channel of 0.5 becomes 127.5 and then 128, the even
  // neighbour, under the default rounding mode.
  return static_cast<int>(std::nearbyint(std::clamp(channel, 0.f, 1.f) * 255.f));
}
}  // namespace

std::string Utility::ChangeThousandsSeparator(int value) { return eng::Format::N0(value); }

eng::Color Utility::HexToColor(std::string_view hex) {
  const std::string digits = RemoveAll(RemoveAll(std::string(hex), "0x"), "#");
  // Alpha starts at 255 and the others start empty, so six or seven digits give an opaque colour
  // and fewer than six end in the error below.
  std::optional<int> r, g, b, a = 255;
  if (digits.size() >= 6) {
    r = HexByte(std::string_view(digits).substr(0, 2));
    g = HexByte(std::string_view(digits).substr(2, 2));
    b = HexByte(std::string_view(digits).substr(4, 2));
    if (digits.size() == 8) a = HexByte(std::string_view(digits).substr(6, 2));
  }
  if (!r || !g || !b || !a) {
    eng::Debug::LogError("[Utility] \"" + std::string(hex) + "\" is not a hex colour");
    return eng::Color::white();
  }
  return {*r / 255.f, *g / 255.f, *b / 255.f, *a / 255.f};
}

std::string Utility::ColorToHex(eng::Color color) {
  std::string out;
  out.reserve(8);
  AppendHexByte(out, ToByte(color.r));
  AppendHexByte(out, ToByte(color.g));
  AppendHexByte(out, ToByte(color.b));
  AppendHexByte(out, ToByte(color.a));
  return out;
}

eng::Sprite Utility::GetItemSprite(const std::vector<eng::Sprite>& sprites, std::string_view name) {
  for (const eng::Sprite& sprite : sprites)
    if (sprite && sprite.name() == name) return sprite;
  return eng::Sprite();
}

eng::Vector3 Utility::GetScreenToWorldPosition(const eng::Canvas* canvas, eng::Vector2 screenPoint) {
  // The main camera stands in when the canvas is null or has no camera of its own; without either
  // the result is the zero vector.
  const eng::Camera* cam = canvas && canvas->worldCamera ? canvas->worldCamera.get() : eng::Camera::main();
  if (!cam) return eng::Vector3::zero();
  return cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 100.f});
}

bool Utility::CheckInternet() { return platform::WebReachability::IsReachable(); }
