// Paints every sprite of the game into one PNG contact sheet, to look at them side by side.
// Each cell: the sprite as drawn on a dark backdrop, then tinted (or as is) on a light one.
// usage: sprite_sheet [out.png] [cell size] [name,name,... to show only those]
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/sprite_art.h"
#include "engine/sprite_art.h"

namespace {

// Multipliers for red, green and blue, each kept within 0..1. ToSurface doesn't clamp, so a factor
// above 1 could carry a channel into the bits of its neighbour.
struct Tint {
  double r, g, b;
};

// A few colours the themes use, so tinted sprites are seen the way the player sees them.
const Tint kTints[] = {{1.0, 0.42, 0.42}, {1.0, 0.72, 0.30}, {0.48, 0.83, 0.54},
                       {0.30, 0.76, 1.0}, {0.69, 0.49, 1.0}, {1.0, 0.49, 0.78}};

// Copies the bitmap into a new cairo surface, multiplying the colour channels by the tint when
// there is one; a null tint copies the pixels as they are. The caller owns the result and must
// destroy it.
cairo_surface_t* ToSurface(const eng::Bitmap& bmp, const Tint* tint) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bmp.width, bmp.height);
  unsigned char* data = cairo_image_surface_get_data(s);
  // The stride is in bytes, so the row address is worked out on the byte pointer before the cast
  // to 32-bit pixels.
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < bmp.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < bmp.width; ++x) {
      uint32_t p = bmp.pixels[y * bmp.width + x];
      if (tint) {
        // Alpha is left alone. ARGB32 holds premultiplied colour, and factors up to 1 keep every
        // channel at or below its alpha.
        uint32_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        // Adding 0.5 rounds to nearest: 255 * 0.42 + 0.5 = 107.6, stored as 107.
        r = static_cast<uint32_t>(r * tint->r + 0.5);
        g = static_cast<uint32_t>(g * tint->g + 0.5);
        b = static_cast<uint32_t>(b * tint->b + 0.5);
        p = (a << 24) | (r << 16) | (g << 8) | b;
      }
      row[x] = p;
    }
  }
  // Cairo has to be told that the pixels were written directly, or it may draw from stale cached
  // data.
  cairo_surface_mark_dirty(s);
  return s;
}

void Blit(cairo_t* cr, const eng::Bitmap& bmp, const Tint* tint, double x, double y) {
  cairo_surface_t* s = ToSurface(bmp, tint);
  cairo_set_source_surface(cr, s, x, y);
  cairo_paint(cr);
  cairo_surface_destroy(s);
}

// Leaves its fill colour as the current source, which is why the text below sets a colour of its
// own first.
void Box(cairo_t* cr, double x, double y, double w, double h, double r, double g, double b) {
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_fill(cr);
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = argc > 1 ? argv[1] : "sprite_sheet.png";
  // Text that isn't a number gives 0, which the range check turns away.
  int cell = argc > 2 ? std::atoi(argv[2]) : 128;
  if (cell < 16 || cell > 512) {
    std::fprintf(stderr, "cell size must be 16..512\n");
    return 2;
  }
  art::RegisterSprites();
  std::vector<std::string> names = eng::SpriteArt::Names();
  if (argc > 3) {
    // Commas on both ends make only whole names match: "bar" is looked up as ",bar," and isn't
    // found in ",bar_x,". A space after a comma would stop a match.
    std::string only = std::string(",") + argv[3] + ",";
    std::erase_if(names, [&](const std::string& n) { return only.find("," + n + ",") == std::string::npos; });
    if (names.empty()) {
      std::fprintf(stderr, "no sprite matches %s\n", argv[3]);
      return 2;
    }
  }
  const int pad = 10, label = 18;
  // With 128 pixel cells a column is 2 * 128 + 30 = 286 wide and a row 128 + 20 + 18 = 166 high.
  const int cw = 2 * cell + 3 * pad, ch = cell + 2 * pad + label;
  const int cols = 6;
  // Rounds up, so 13 sprites take (13 + 5) / 6 = 3 rows.
  const int rows = static_cast<int>((names.size() + cols - 1) / cols);
  // an extra band shows the sliced sprites wide, the way buttons and panels are used
  const int wideH = 140, band = wideH + 2 * pad + label;
  const int W = cols * cw, H = rows * ch + band;

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(sheet);
  Box(cr, 0, 0, W, H, 0.95, 0.94, 0.97);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 13);

  for (size_t i = 0; i < names.size(); ++i) {
    int cx = static_cast<int>(i % cols) * cw, cy = static_cast<int>(i / cols) * ch;
    auto bmp = eng::SpriteArt::Draw(names[i], cell, cell);
    if (!bmp) return 1;
    bool tinted = eng::SpriteArt::IsTinted(names[i]);
    Box(cr, cx + pad, cy + pad, cell, cell, 0.18, 0.16, 0.26);
    Blit(cr, *bmp, nullptr, cx + pad, cy + pad);
    Box(cr, cx + 2 * pad + cell, cy + pad, cell, cell, 0.86, 0.84, 0.9);
    // The index counts the filtered list, so a sprite can get another tint when only some names
    // are shown.
    Blit(cr, *bmp, tinted ? &kTints[i % 6] : nullptr, cx + 2 * pad + cell, cy + pad);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
    cairo_move_to(cr, cx + pad, cy + pad + cell + 14);
    cairo_show_text(cr, (names[i] + (tinted ? "" : "  (colour)")).c_str());
  }

  int x = pad, y = rows * ch + pad;
  int k = 0;
  for (const std::string& n : names) {
    // A border of 0 means the sprite isn't sliced. The size here only serves this test; the label
    // asks again with the size drawn.
    if (eng::SpriteArt::SliceBorder(n, 200, 120) == 0) continue;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    int w = n.rfind("bar_", 0) == 0 ? 300 : 220;
    int h = n.rfind("bar_", 0) == 0 ? 44 : (n == "button" ? 100 : wideH);
    auto bmp = eng::SpriteArt::Draw(n, w, h);
    if (!bmp) return 1;
    Blit(cr, *bmp, &kTints[k++ % 6], x, y);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
    // Measured from the band height, not the sprite's own, so all labels share one baseline.
    cairo_move_to(cr, x, y + wideH + 14);
    cairo_show_text(cr, (n + " " + std::to_string(w) + "x" + std::to_string(h) + " border " +
                         std::to_string(eng::SpriteArt::SliceBorder(n, w, h)))
                            .c_str());
    x += w + 3 * pad;
  }

  // The sheet outlives the context because this function still holds its own reference to it.
  cairo_destroy(cr);
  cairo_status_t st = cairo_surface_write_to_png(sheet, out.c_str());
  cairo_surface_destroy(sheet);
  if (st != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), cairo_status_to_string(st));
    return 1;
  }
  std::printf("%s: %zu sprites\n", out.c_str(), names.size());
  return 0;
}
