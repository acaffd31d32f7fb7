#pragma once
// The game's sprites, painted in code with Cairo at whatever size the renderer asks for.
// Shapes and UI glyphs come out white/greyscale so the renderer can tint them by multiplying;
// items with fixed colours (coins, chests, trophies, boosters, avatars) come out in colour.
// Nothing is cached here: the renderer keeps the textures.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Premultiplied ARGB32, row-major, top row first (Cairo's CAIRO_FORMAT_ARGB32 in native byte order).
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

struct SpriteSpec {
  std::string name;
  int width = 0;
  int height = 0;
  int border = 0;  // nine-slice border in px, 0 when the sprite is not sliced
};

class SpriteArt {
 public:
  static constexpr int kMaxSize = 4096;

  static bool Has(std::string_view name);
  // Null (and one log line) for an unknown name or a size outside 1..kMaxSize.
  static std::optional<Bitmap> Draw(std::string_view name, int width, int height);
  // Nine-slice border for this sprite drawn at this size; 0 when it is not sliced.
  static int SliceBorder(std::string_view name, int width, int height);
  // True when the sprite is drawn in greyscale for the renderer to tint.
  static bool IsTinted(std::string_view name);
  // The size the game normally uses for the sprite on the 1080 x 1920 canvas, with its border.
  static std::optional<SpriteSpec> DefaultSpec(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace eng
