/*
 * Remembers the requested sprite and hot spot in one shared state, then turns them into an SDL
 * cursor if a real window is open. SetCursor stores first and ApplyToWindow reads the stored
 * values, so the getters report the request even when nothing could be shown.
 */
#include "engine/cursor.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/display.h"
#include "engine/log.h"

namespace eng {
namespace {
struct State {
  Sprite sprite;
  Vector2 hotspot;
  // Owned here; null while the system's default cursor is in use.
  SDL_Cursor* cursor = nullptr;
};
State& S() {
  static State s;
  return s;
}

// A stored bitmap wins over drawn art. Without either the result is empty, and the caller falls
// back to the default cursor.
std::optional<Bitmap> PixelsOf(const Sprite& sprite) {
  if (const SpriteData* d = sprite.data()) {
    if (d->bitmap) return *d->bitmap;
#if ENG_HAS_SPRITE_ART
    return SpriteArt::Draw(d->name, static_cast<int>(d->size.x), static_cast<int>(d->size.y));
#endif
  }
  return std::nullopt;
}

void ApplyToWindow() {
  State& s = S();
  if (!Display::IsOpen() || Display::IsHeadless() || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Cursor* next = nullptr;
  if (s.sprite) {
    std::optional<Bitmap> bmp = PixelsOf(s.sprite);
    if (!bmp || bmp->width <= 0 || bmp->height <= 0) {
      Debug::LogWarning("[Cursor] No pixels for cursor " + s.sprite.name());
    } else {
      // SDL wants straight alpha; the art is premultiplied.
      std::vector<uint32_t> px(bmp->pixels.size());
      for (size_t i = 0; i < px.size(); ++i) {
        uint32_t p = bmp->pixels[i], a = p >> 24;
        // Divides alpha back out with rounding: at alpha 128 a stored 64 becomes (64 * 255 + 64) /
        // 128 = 128. Alpha 0 gives 0, avoiding a division by zero.
        auto un = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
        px[i] = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
      }
      // The surface borrows the memory of px, so px must outlive it.
      SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), bmp->width, bmp->height, 32, bmp->width * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
      if (surf) {
        next = SDL_CreateColorCursor(surf, std::clamp(static_cast<int>(s.hotspot.x), 0, bmp->width - 1),
                                     std::clamp(static_cast<int>(s.hotspot.y), 0, bmp->height - 1));
        SDL_FreeSurface(surf);
      }
      if (!next) Debug::LogWarning(std::string("[Cursor] The cursor could not be made: ") + SDL_GetError());
    }
  }
  // Switch before freeing, so the old cursor is no longer active when it is destroyed.
  SDL_SetCursor(next ? next : SDL_GetDefaultCursor());
  if (s.cursor) SDL_FreeCursor(s.cursor);
  s.cursor = next;
}
}  // namespace

void Cursor::SetCursor(const Sprite& texture, Vector2 hotspot) {
  S().sprite = texture;
  S().hotspot = hotspot;
  ApplyToWindow();
}

const Sprite& Cursor::Current() { return S().sprite; }
Vector2 Cursor::CurrentHotspot() { return S().hotspot; }

void Cursor::Reset() { SetCursor({}, {}); }

}  // namespace eng
