#pragma once
// Sprites painted in code with Cairo at whatever size the renderer asks for. The engine paints
// what the game registers by name (src/art); it knows no sprite of its own. Shapes and UI glyphs
// come out white/greyscale so the renderer can tint them by multiplying; items with fixed
// colours come out in colour. Nothing is cached here: the renderer keeps the textures.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _cairo;  // cairo_t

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

// One registered sprite and how it is painted.
struct SpriteDrawing {
  std::string name;
  bool tinted = true;   // drawn in greyscale for the renderer to tint
  bool square = true;   // painted in a 100 x 100 box, centred and scaled to the bitmap's smaller side
  int defaultWidth = 0;  // the size the game normally uses on the 1080 x 1920 canvas
  int defaultHeight = 0;
  double border = 0;  // nine-slice border as a fraction of min(w, h); 0 = not sliced
  std::function<void(_cairo*, double width, double height)> draw;
  bool plain = false;  // one colour edge to edge at every size: painted once, at 1 x 1
};

class SpriteArt {
 public:
  static constexpr int kMaxSize = 4096;

  // Adds a sprite; a second one under a known name replaces the first (one log line), so a
  // game can restyle a sprite. False (logged) for an empty name or no painter.
  static bool Register(SpriteDrawing drawing);

  static bool Has(std::string_view name);
  // Null (and one log line) for an unknown name or a size outside 1..kMaxSize.
  static std::optional<Bitmap> Draw(std::string_view name, int width, int height);
  // Nine-slice border for this sprite drawn at this size; 0 when it is not sliced.
  static int SliceBorder(std::string_view name, int width, int height);
  // True when the sprite is drawn in greyscale for the renderer to tint.
  static bool IsTinted(std::string_view name);
  // True when every pixel of the sprite is one colour at any size (SpriteDrawing::plain).
  static bool IsPlain(std::string_view name);
  // The size the game normally uses for the sprite on the 1080 x 1920 canvas, with its border.
  static std::optional<SpriteSpec> DefaultSpec(std::string_view name);
  // In the order they were registered.
  static std::vector<std::string> Names();
};

}  // namespace eng
