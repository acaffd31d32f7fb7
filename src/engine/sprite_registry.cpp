/*
 * Keeps the registered sprites and paints one into a bitmap when asked. A vector holds the
 * drawings in registration order and a hash map turns a name into a position in it, so the two
 * must change together. Draw looks up the name, lets the sprite's own painter work on a fresh
 * Cairo surface, then copies the rows out.
 */
#include "engine/late_cairo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "engine/log.h"
#include "engine/sprite_art.h"

namespace eng {
namespace {

// Built on first call, so a registration made from another file's static initialiser finds it
// constructed.
std::vector<SpriteDrawing>& Registry() {
  static std::vector<SpriteDrawing> all;
  return all;
}

// The transparent hash lets a string_view be looked up without building a std::string; it hashes
// the same characters to the same value.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// Where each name sits in the registry: every new image asks for its sprite by name.
std::unordered_map<std::string, size_t, NameHash, std::equal_to<>>& Index() {
  static std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> index;
  return index;
}

// The result points into the vector, so it must not be kept across a Register call that may grow
// it.
const SpriteDrawing* Find(std::string_view name) {
  auto it = Index().find(name);
  return it == Index().end() ? nullptr : &Registry()[it->second];
}

int BorderFor(const SpriteDrawing& d, int w, int h) {
  if (d.border <= 0) return 0;
  int m = std::min(w, h);
  // The cap keeps the two borders from meeting. At 64 x 32 with a fraction of 0.25, m is 32 and
  // the border 8; with 0.5 the wanted 16 is cut to 15, leaving 2 px between them.
  return std::max(0, std::min(static_cast<int>(std::ceil(d.border * m)), (m - 1) / 2));
}

}  // namespace

bool SpriteArt::Register(SpriteDrawing drawing) {
  if (drawing.name.empty() || !drawing.draw) {
    Debug::LogWarning("[SpriteArt] A sprite without a name or a painter is not registered");
    return false;
  }
  if (auto it = Index().find(drawing.name); it != Index().end()) {
    // Replacing in place keeps the position, so the index stays valid and the order of Names does
    // not change.
    Registry()[it->second] = std::move(drawing);
    return true;
  }
  // The size before the push is the new element's position, and the name is copied here before the
  // drawing is moved away.
  Index().emplace(drawing.name, Registry().size());
  Registry().push_back(std::move(drawing));
  return true;
}

bool SpriteArt::Has(std::string_view name) { return Find(name) != nullptr; }

bool SpriteArt::IsTinted(std::string_view name) {
  const SpriteDrawing* d = Find(name);
  return d && d->tinted;
}

int SpriteArt::SliceBorder(std::string_view name, int width, int height) {
  const SpriteDrawing* d = Find(name);
  if (!d || width <= 0 || height <= 0) return 0;
  return BorderFor(*d, width, height);
}

std::optional<SpriteSpec> SpriteArt::DefaultSpec(std::string_view name) {
  const SpriteDrawing* d = Find(name);
  if (!d) return std::nullopt;
  return SpriteSpec{d->name, d->defaultWidth, d->defaultHeight, BorderFor(*d, d->defaultWidth, d->defaultHeight)};
}

std::vector<std::string> SpriteArt::Names() {
  std::vector<std::string> out;
  for (const SpriteDrawing& d : Registry()) out.push_back(d.name);
  return out;
}

std::optional<Bitmap> SpriteArt::Draw(std::string_view name, int width, int height) {
  const SpriteDrawing* d = Find(name);
  if (!d) {
    Debug::LogWarning("[SpriteArt] Unknown sprite '" + std::string(name) + "'");
    return std::nullopt;
  }
  if (width <= 0 || height <= 0 || width > kMaxSize || height > kMaxSize) {
    Debug::LogWarning("[SpriteArt] Bad size " + std::to_string(width) + "x" + std::to_string(height) +
                      " for sprite '" + std::string(name) + "'");
    return std::nullopt;
  }
  if (!late::Cairo()) return std::nullopt;  // the loader said why, once
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    Debug::LogError("[SpriteArt] Cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                    " surface for '" + std::string(name) + "'");
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
  if (d->square) {
    // At 300 x 200 the side is 200: the origin moves 50 px right and the scale is 2, so painter
    // coordinates 0..100 fill the centred square. The painter still receives the full bitmap size.
    double s = std::min(width, height);
    cairo_translate(cr, (width - s) / 2, (height - s) / 2);
    cairo_scale(cr, s / 100, s / 100);
  }
  d->draw(cr, width, height);
  cairo_destroy(cr);
  cairo_surface_flush(surface);

  Bitmap bmp;
  bmp.width = width;
  bmp.height = height;
  bmp.pixels.resize(static_cast<size_t>(width) * height);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  // Rows are copied one by one because the stride is Cairo's and need not equal width * 4. The
  // data belongs to the surface, which is therefore destroyed only afterwards.
  for (int y = 0; y < height; ++y)
    std::memcpy(&bmp.pixels[static_cast<size_t>(y) * width], data + static_cast<size_t>(y) * stride,
                static_cast<size_t>(width) * 4);
  cairo_surface_destroy(surface);
  return bmp;
}

}  // namespace eng
