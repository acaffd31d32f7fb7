#pragma once
// Sprite handles. Sprites are drawn by the game itself (SpriteArt) on first use at the size they are
// shown, and cached as textures keyed by name and size; bitmap sprites keep their own pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

#if __has_include("engine/sprite_art.h")
#include "engine/sprite_art.h"
#define ENG_HAS_SPRITE_ART 1
#else
namespace eng {
// Premultiplied ARGB32, rows top first (the SpriteArt bitmap).
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};
}  // namespace eng
#define ENG_HAS_SPRITE_ART 0
#endif

namespace eng {

struct Texture;

// Nine-slice border in sprite pixels at the sprite's native size.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

struct SpriteData;

class Sprite {
 public:
  Sprite() = default;
  Sprite(std::nullptr_t) {}
  // An art sprite by name at the art's usual size (128 px square when it has none).
  static Sprite Get(const std::string& name);
  // An art sprite whose native size (aspect, nine-slice base) is given.
  static Sprite Get(const std::string& name, Vector2 nativeSize);
  // A sprite from fixed pixels; it is scaled when drawn at another size.
  static Sprite FromBitmap(const std::string& name, Bitmap bitmap, SpriteBorder border = {});

  explicit operator bool() const { return static_cast<bool>(d_); }
  bool operator==(const Sprite& o) const { return d_ == o.d_; }
  const std::string& name() const;
  Vector2 size() const;           // native size in pixels
  SpriteBorder border() const;    // nine-slice border at the native size
  float pixelsPerUnit() const;    // world sprites: 100 pixels per unit
  bool isArt() const;

  // Which cache entry a caller drew: while nothing left the cache, Touch keeps that texture as a
  // lookup would (drawn this frame, not evicted) without the lookup.
  struct CacheMemo {
    const void* entry = nullptr;
    uint32_t slot = 0;
    uint64_t generation = 0;
  };
  static bool Touch(const CacheMemo& memo);

  // Texture to draw at about w x h target pixels; `settled` false while the size is animating,
  // which uses a nearby cached size instead of drawing new art every frame. Null without a display.
  Texture* TextureFor(int w, int h, bool settled, CacheMemo* memo = nullptr) const;
  // The texture of the native-size image (nine-slice source).
  Texture* NativeTexture(CacheMemo* memo = nullptr) const;
  // The nine-slice image composed once at w x h target pixels, borders in target pixels
  // (left, bottom, right, top). Null without a display or native pixels.
  Texture* SlicedTextureFor(int w, int h, SpriteBorder targetBorder, bool fillCenter, CacheMemo* memo = nullptr) const;

  // Cache statistics and control.
  struct CacheStats { size_t entries = 0, bytes = 0, draws = 0; };
  static CacheStats Stats();
  static void ClearCache();
  static void SetCacheCapacity(size_t bytes);

  const SpriteData* data() const { return d_.get(); }

 private:
  std::shared_ptr<const SpriteData> d_;
};

struct SpriteData {
  uint64_t id = 0;
  std::string name;
  Vector2 size{128, 128};
  SpriteBorder border;
  bool art = true;
  float pixelsPerUnit = 100;
  std::shared_ptr<Bitmap> bitmap;  // bitmap sprites only
};

}  // namespace eng
