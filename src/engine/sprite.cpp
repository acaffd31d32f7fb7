#include "engine/sprite.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <type_traits>
#include <set>
#include <string_view>
#include <unordered_map>

#include "engine/launch_image.h"
#include "engine/log.h"
#include "engine/render_context.h"
#include "engine/software_raster.h"
#include "engine/time.h"

namespace eng {
namespace {

uint64_t g_nextSpriteId = 1;

struct Key {
  uint64_t id;
  int w, h;
  uint64_t variant = 0;  // 1: a bitmap resampled; 2/3: nine-slice without/with its centre
  uint64_t borders = 0;  // nine-slice borders, a quarter pixel each in 16 bits
  bool operator==(const Key& o) const { return id == o.id && w == o.w && h == o.h && variant == o.variant && borders == o.borders; }
};
struct KeyHash {
  size_t operator()(const Key& k) const {
    return std::hash<uint64_t>()(k.id * 1000003u ^ (uint64_t(k.w) << 20) ^ uint64_t(k.h) ^ (k.variant * 0x9e3779b97f4a7c15ull) ^
                                 (k.borders * 0xc2b2ae3d27d4eb4full));
  }
};

constexpr uint32_t kNoSlot = UINT32_MAX;

struct Entry {
  std::unique_ptr<Texture> tex;
  std::list<Key>::iterator lru;
  uint32_t slot = kNoSlot;  // in Cache::drawnIn
};

struct Cache {
  std::unordered_map<Key, Entry, KeyHash> map;
  std::list<Key> lru;  // front = most recent
  size_t bytes = 0;
  size_t capacity = 8u << 20;
  size_t draws = 0;
  RenderContext* context = nullptr;  // textures belong to this context
  std::set<std::string> warned;
  std::set<uint64_t> failed;  // art that could not be drawn: not retried every frame
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::shared_ptr<const SpriteData>, NameHash, std::equal_to<>> artByName;
  std::unordered_map<uint64_t, std::shared_ptr<Bitmap>> nativeArt;  // CPU copies for composing
  uint64_t generation = 1;  // moves whenever an entry goes: memos are then stale
  // Per entry (by slot), the frame it was last drawn in. Kept together rather than in the
  // entries: an image drawn again as before touches one word among its neighbours' instead of
  // its entry.
  std::vector<uint64_t> drawnIn;
  std::vector<uint32_t> freeSlots;

  uint32_t NewSlot() {
    if (freeSlots.empty()) {
      drawnIn.push_back(0);
      return uint32_t(drawnIn.size() - 1);
    }
    const uint32_t s = freeSlots.back();
    freeSlots.pop_back();
    return s;
  }
  void DropEntries() {
    map.clear();
    lru.clear();
    drawnIn.clear();
    freeSlots.clear();
  }

  void DropAllIfContextChanged() {
    if (context == RenderContext::Current()) return;
    DropEntries();
    bytes = 0;
    ++generation;
    context = RenderContext::Current();
  }
  static void Remember(Sprite::CacheMemo* memo, const Entry& e, uint64_t generation) {
    if (memo) *memo = {&e, e.slot, generation};
  }
  Texture* Find(const Key& k, Sprite::CacheMemo* memo) {
    auto it = map.find(k);
    if (it == map.end()) return nullptr;
    lru.splice(lru.begin(), lru, it->second.lru);
    drawnIn[it->second.slot] = Time::frameCount();
    Remember(memo, it->second, generation);
    return it->second.tex.get();
  }
  Texture* Insert(const Key& k, Texture* t, Sprite::CacheMemo* memo) {
    if (!t) return nullptr;
    lru.push_front(k);
    const uint64_t frame = Time::frameCount();
    Entry& e = map[k];
    if (e.slot == kNoSlot) e.slot = NewSlot();
    e.tex.reset(t);
    e.lru = lru.begin();
    drawnIn[e.slot] = frame;
    bytes += t->bytes;
    // Evict least recently used, never what this frame or the last one drew: a screen that
    // needs more than the capacity keeps it rather than making its art again every frame.
    // Entries touched through a memo were not moved to the front: they go there now.
    size_t spared = 0;
    while (bytes > capacity && lru.size() > 1 && spared < lru.size()) {
      auto it = map.find(lru.back());
      if (it != map.end() && drawnIn[it->second.slot] + 1 >= frame) {
        lru.splice(lru.begin(), lru, it->second.lru);
        ++spared;
        continue;
      }
      lru.pop_back();
      if (it != map.end()) {
        bytes -= it->second.tex->bytes;
        RenderContext::Retire(std::move(it->second.tex));  // a recorded frame may still draw it
        freeSlots.push_back(it->second.slot);
        map.erase(it);
        ++generation;
      }
    }
    Remember(memo, e, generation);  // drawn this frame: never the one evicted
    return t;
  }
};

Cache& C() {
  static Cache c;
  return c;
}

// Sizes while animating snap to ~6% steps so a scale tween reuses a handful of rasters.
int Quantize(int s) {
  if (s <= 16) return std::max(1, s);
  double k = std::round(std::log(s / 16.0) / std::log(1.06));
  return std::max(1, static_cast<int>(std::lround(16.0 * std::pow(1.06, k))));
}

std::optional<Bitmap> DrawArt(const std::string& name, int w, int h) {
#if ENG_HAS_SPRITE_ART
  return SpriteArt::Draw(name, w, h);
#else
  (void)name; (void)w; (void)h;
  return std::nullopt;
#endif
}

#if ENG_HAS_SPRITE_ART
// The art module's border type is read field by field so either common layout works.
template <class B>
SpriteBorder ToBorder(const B& b) {
  if constexpr (std::is_arithmetic_v<B>)
    return {float(b), float(b), float(b), float(b)};
  else if constexpr (requires { b.left; b.bottom; b.right; b.top; })
    return {float(b.left), float(b.bottom), float(b.right), float(b.top)};
  else if constexpr (requires { b.x; b.y; b.z; b.w; })
    return {float(b.x), float(b.y), float(b.z), float(b.w)};
  else
    return {};
}
template <class B>
SpriteBorder ToBorderAny(const B& b) {
  if constexpr (requires { b.has_value(); *b; }) {
    if (!b) return {};
    return ToBorder(*b);
  } else {
    return ToBorder(b);
  }
}
#endif

SpriteBorder ArtBorder(const std::string& name, int w, int h) {
#if ENG_HAS_SPRITE_ART
  return ToBorderAny(SpriteArt::SliceBorder(name, w, h));
#else
  (void)name; (void)w; (void)h;
  return {};
#endif
}

Texture* Rasterize(const SpriteData& d, int w, int h) {
  Cache& c = C();
  if (!d.art) {
    if (!d.bitmap) return nullptr;
    return CreateTextureFromPremultiplied(d.bitmap->pixels.data(), d.bitmap->width, d.bitmap->height);
  }
  std::optional<Bitmap> bmp = DrawArt(d.name, w, h);
  ++c.draws;
  if (!bmp || bmp->width <= 0 || bmp->height <= 0 ||
      bmp->pixels.size() < static_cast<size_t>(bmp->width) * static_cast<size_t>(bmp->height)) {
    if (c.warned.insert(d.name).second) Debug::LogWarning("[Sprite] No art for sprite '" + d.name + "'; drawn as a plain rectangle");
    return nullptr;
  }
  return CreateTextureFromPremultiplied(bmp->pixels.data(), bmp->width, bmp->height);
}

// Native-size premultiplied pixels of a sprite (art is drawn once and kept).
const Bitmap* NativePixels(const SpriteData& d) {
  if (!d.art) return d.bitmap && !d.bitmap->pixels.empty() ? d.bitmap.get() : nullptr;
  Cache& c = C();
  auto it = c.nativeArt.find(d.id);
  if (it != c.nativeArt.end()) return it->second.get();
  std::optional<Bitmap> bmp = DrawArt(d.name, int(d.size.x), int(d.size.y));
  ++c.draws;
  if (!bmp || bmp->width <= 0 || bmp->height <= 0 ||
      bmp->pixels.size() < static_cast<size_t>(bmp->width) * static_cast<size_t>(bmp->height)) {
    c.nativeArt[d.id] = nullptr;
    return nullptr;
  }
  auto p = std::make_shared<Bitmap>(std::move(*bmp));
  c.nativeArt[d.id] = p;
  return p.get();
}

}  // namespace

Sprite Sprite::Get(const std::string& name) {
#if ENG_HAS_SPRITE_ART
  // The art's own usual size on the canvas is the native size.
  if (auto spec = SpriteArt::DefaultSpec(name))
    if (spec->width > 0 && spec->height > 0) return Get(name, {float(spec->width), float(spec->height)});
#endif
  return Get(name, {128, 128});
}

Sprite Sprite::Get(const std::string& name, Vector2 nativeSize) {
  Cache& c = C();
  // "name@WxH", written in place: a sprite asked for again finds its entry without allocating.
  thread_local std::string keyRoom;
  keyRoom.assign(name);
  char num[32];
  keyRoom += '@';
  keyRoom.append(num, size_t(std::to_chars(num, num + sizeof num, int(nativeSize.x)).ptr - num));
  keyRoom += 'x';
  keyRoom.append(num, size_t(std::to_chars(num, num + sizeof num, int(nativeSize.y)).ptr - num));
  const std::string& key = keyRoom;
  auto it = c.artByName.find(std::string_view(key));
  Sprite s;
  if (it != c.artByName.end()) {
    s.d_ = it->second;
    return s;
  }
  const std::string missKey = key;
  auto d = std::make_shared<SpriteData>();
  d->id = g_nextSpriteId++;
  d->name = name;
  d->size = {std::max(1.f, nativeSize.x), std::max(1.f, nativeSize.y)};
  d->art = true;
  d->border = ArtBorder(name, int(d->size.x), int(d->size.y));
  c.artByName[missKey] = d;
  s.d_ = d;
  return s;
}

Sprite Sprite::FromBitmap(const std::string& name, Bitmap bitmap, SpriteBorder border) {
  auto d = std::make_shared<SpriteData>();
  d->id = g_nextSpriteId++;
  d->name = name;
  d->art = false;
  d->size = {float(std::max(1, bitmap.width)), float(std::max(1, bitmap.height))};
  d->border = border;
  if (bitmap.pixels.size() < static_cast<size_t>(std::max(0, bitmap.width)) * std::max(0, bitmap.height)) {
    Debug::LogWarning("[Sprite] Bitmap for '" + name + "' is shorter than its size; drawn as a plain rectangle");
    bitmap.pixels.clear();
    bitmap.width = bitmap.height = 0;
  }
  d->bitmap = std::make_shared<Bitmap>(std::move(bitmap));
  Sprite s;
  s.d_ = d;
  return s;
}

const std::string& Sprite::name() const {
  static const std::string none;
  return d_ ? d_->name : none;
}
Vector2 Sprite::size() const { return d_ ? d_->size : Vector2{0, 0}; }
SpriteBorder Sprite::border() const { return d_ ? d_->border : SpriteBorder{}; }
float Sprite::pixelsPerUnit() const { return d_ ? d_->pixelsPerUnit : 100.f; }
bool Sprite::isArt() const { return d_ && d_->art; }

bool Sprite::Touch(const CacheMemo& memo) {
  Cache& c = C();
  if (!memo.entry || memo.generation != c.generation || c.context != RenderContext::Current() || !c.context) return false;
  c.drawnIn[memo.slot] = Time::frameCount();
  return true;
}

Texture* Sprite::TextureFor(int w, int h, bool settled, CacheMemo* memo) const {
  if (!d_ || !RenderContext::Current()) return nullptr;
  Cache& c = C();
  c.DropAllIfContextChanged();
  w = std::clamp(w, 1, 4096);
  h = std::clamp(h, 1, 4096);
  if (!d_->art) {
    // A bitmap shown at another size is resampled once, when the size has settled.
    const Bitmap* b = NativePixels(*d_);
    if (!b || !settled || (w == b->width && h == b->height) || size_t(w) * h > (4u << 20)) return NativeTexture(memo);
    Key k{d_->id, w, h, 1};
    if (Texture* t = c.Find(k, memo)) return t;
    std::vector<uint32_t> out(size_t(w) * h, 0);
    if (RowsAreUniform(*b)) {
      // A strip of one colour per row (a gradient stretched over the screen) resamples to one
      // value per row: one column is resampled on the full-width mapping and spread, the same
      // pixels for a fraction of the work.
      const std::vector<uint32_t> column = StretchedColumn(*b, w, h);
      for (int y = 0; y < h; ++y) std::fill_n(out.begin() + std::ptrdiff_t(y) * w, w, column[size_t(y)]);
    } else {
      raster::Resample(out.data(), w, h, b->pixels.data(), b->width, b->height, 0, 0, float(b->width), float(b->height), 0, 0,
                       float(w), float(h));
    }
    return c.Insert(k, CreateTextureFromPremultiplied(out.data(), w, h), memo);
  }
  h = std::clamp(h, 1, 4096);
  if (!settled) {
    w = Quantize(w);
    h = Quantize(h);
  }
  if (c.failed.count(d_->id)) return nullptr;
  Key k{d_->id, w, h};
  if (Texture* t = c.Find(k, memo)) return t;
  Texture* t = c.Insert(k, Rasterize(*d_, w, h), memo);
  if (!t) c.failed.insert(d_->id);
  return t;
}

Texture* Sprite::NativeTexture(CacheMemo* memo) const {
  if (!d_ || !RenderContext::Current()) return nullptr;
  Cache& c = C();
  c.DropAllIfContextChanged();
  if (c.failed.count(d_->id)) return nullptr;
  Key k{d_->id, -1, -1};
  if (Texture* t = c.Find(k, memo)) return t;
  Texture* t = c.Insert(k, Rasterize(*d_, int(d_->size.x), int(d_->size.y)), memo);
  if (!t) c.failed.insert(d_->id);
  return t;
}

Texture* Sprite::SlicedTextureFor(int w, int h, SpriteBorder tb, bool fillCenter, CacheMemo* memo) const {
  if (!d_ || !RenderContext::Current()) return nullptr;
  Cache& c = C();
  c.DropAllIfContextChanged();
  w = std::clamp(w, 1, 4096);
  h = std::clamp(h, 1, 4096);
  if (size_t(w) * h > (4u << 20)) return nullptr;
  auto q = [](float v) { return uint64_t(std::clamp(std::lround(v * 4), 0L, 65535L)); };
  Key k{d_->id, w, h, 2u + uint64_t(fillCenter), q(tb.left) | (q(tb.bottom) << 16) | (q(tb.right) << 32) | (q(tb.top) << 48)};
  if (Texture* t = c.Find(k, memo)) return t;
  const Bitmap* b = NativePixels(*d_);
  if (!b) return nullptr;
  SpriteBorder sb = d_->border;
  float kx = b->width / std::max(1.f, d_->size.x), ky = b->height / std::max(1.f, d_->size.y);
  float tw = float(b->width), th = float(b->height);
  float xs[4] = {0, tb.left, w - tb.right, float(w)};
  float ys[4] = {0, tb.top, h - tb.bottom, float(h)};  // rows top-down here
  float us[4] = {0, sb.left * kx, tw - sb.right * kx, tw};
  float vs[4] = {0, sb.top * ky, th - sb.bottom * ky, th};
  std::vector<uint32_t> out(size_t(w) * h, 0);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0 || us[i + 1] - us[i] <= 0 || vs[j + 1] - vs[j] <= 0) continue;
      raster::Resample(out.data(), w, h, b->pixels.data(), b->width, b->height, us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j],
                       xs[i], ys[j], xs[i + 1], ys[j + 1]);
    }
  return c.Insert(k, CreateTextureFromPremultiplied(out.data(), w, h), memo);
}

Sprite::CacheStats Sprite::Stats() {
  Cache& c = C();
  return {c.map.size(), c.bytes, c.draws};
}

void Sprite::ClearCache() {
  Cache& c = C();
  c.nativeArt.clear();
  c.DropEntries();
  c.bytes = 0;
  ++c.generation;
}

void Sprite::SetCacheCapacity(size_t bytes) { C().capacity = bytes; }

}  // namespace eng
