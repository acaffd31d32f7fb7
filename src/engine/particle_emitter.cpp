/*
 * Simulates particles as plain records and shows each through a pooled child object, a
 * ParticleImage under a RectTransform or a SpriteRenderer otherwise. Play only raises flags; the
 * next Simulate seeds the generator, then handles the start delay, burst and steady rate. Each
 * step moves the particles already out, emits new ones through Emit, and lets ApplyView copy every
 * particle's state to its object. A particle holds an index into pool_, and freeViews_ lists the
 * indices ready for reuse, so pool_ entries must keep their places.
 */
#include "engine/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "engine/random.h"
#include "engine/sprite_art.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"

namespace eng {
namespace {

// Advances the caller's state through the reference, so repeated calls spread one seed over
// several different words.
uint64_t SplitMix(uint64_t& s) {
  uint64_t z = (s += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// k must lie between 1 and 63, since shifting a 64-bit value by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

// Doubles the pixel size from 16 until it covers largestSize, stopping at 512: 100 gives 128, and
// 600 gives 512. Results are kept by name and size; when drawing fails the original sprite is
// stored, so the attempt is not repeated.
Sprite FixedPixelCopy(const Sprite& art, float largestSize) {
  if (!art.isArt()) return art;
  int px = 16;
  while (px < largestSize && px < 512) px *= 2;
  static std::map<std::pair<std::string, int>, Sprite> cache;
  auto key = std::make_pair(art.name(), px);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::optional<Bitmap> bmp = SpriteArt::Draw(art.name(), px, px);
  Sprite out = bmp ? Sprite::FromBitmap("fixed:" + art.name(), std::move(*bmp)) : art;
  cache.emplace(key, out);
  return out;
}

namespace {

}  // namespace

void ParticleImage::Awake() {
  Graphic::Awake();
  raycastTarget = false;  // particles never catch a tap meant for the board
}

void ParticleImage::Draw(RenderContext& rc, const DrawState& st) {
  const Color c = FinalColor(st);
  const RectTransform* rt = rectTransform();
  if (c.a <= 0.002f || !rt) return;
  const Rect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return;
  // Corners run bottom-left, top-left, top-right, bottom-right, each taken through the full
  // transform so that a rotated particle draws correctly.
  const Vector2 q[4] = {st.toTarget.Apply({r.x, r.y}), st.toTarget.Apply({r.x, r.yMax()}),
                        st.toTarget.Apply({r.xMax(), r.yMax()}), st.toTarget.Apply({r.xMax(), r.y})};
  Texture* tex = sprite ? sprite.NativeTexture() : nullptr;
  if (!tex) {
    rc.FillQuad(q, c);
    return;
  }
  rc.DrawTexture(tex, {0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)}, q, c);
}

void ParticleEmitter::SetSprite(const std::string& name) { sprite = Sprite::Get(name); }

void ParticleEmitter::ResolveSprite() {
  if (!sprite) sprite = Sprite::Get("particle_dot");
  // The copy is redrawn only when the source sprite changes, which keeps repeated Emit calls
  // cheap.
  if (drawSprite_ && drawSource_ == sprite) return;
  drawSource_ = sprite;
  // World sizes are units of 100 pixels.
  const float toPixels = rectTransform() ? LengthScale() : 100.f;
  drawSprite_ = FixedPixelCopy(sprite, std::max({startSize.min, startSize.max, endSize.min, endSize.max}) * toPixels);
}

// xoshiro256**, as eng::Random, on the emitter's own state.
uint64_t ParticleEmitter::NextRandom() {
  uint64_t* s = rng_;
  const uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

// Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but never reaches 1.
float ParticleEmitter::Uniform() { return static_cast<float>(NextRandom() >> 40) / static_cast<float>(1u << 24); }

void ParticleEmitter::OnEnable() {
  if (!playOnEnable) return;
  // Particles left from before the disable are dropped first; otherwise they would resume beside
  // the new ones.
  Clear();
  Play();
}

void ParticleEmitter::Play() {
  // The seed, burst and delay are read on the first step, so they may be set after this call.
  playPending_ = true;
  playing_ = true;
}

// A zero randomSeed takes a fresh seed from the shared generator; any other value repeats the same
// sequence on every play.
void ParticleEmitter::BeginPlay() {
  playPending_ = false;
  uint64_t seed = randomSeed ? randomSeed : Random::Next();
  for (uint64_t& v : rng_) v = SplitMix(seed);
  burstPending_ = true;
  delayLeft_ = std::max(0.f, startDelay);
  emitTime_ = 0;
  emitCarry_ = 0;
}

// Ends emission only: particles already out keep flying until their lifetime runs out.
void ParticleEmitter::Stop() {
  playing_ = false;
  playPending_ = false;
  burstPending_ = false;
}

void ParticleEmitter::Clear() {
  for (const Particle& p : particles_) ReleaseView(p.view);
  particles_.clear();
  // The next play takes the views in the order they were made, so it draws its particles one
  // over another as the first play did.
  std::sort(freeViews_.begin(), freeViews_.end(), std::greater<>());
}

// Ratio of the rectangle's height to referenceSize: a height of 100 against 200 halves lengths and
// speeds. Without a usable rectangle or reference it is 1.
float ParticleEmitter::LengthScale() const {
  if (referenceSize <= 0) return 1.f;
  const RectTransform* rt = rectTransform();
  if (!rt) return 1.f;
  const float h = rt->rect().height;
  return h > 0 ? h / referenceSize : 1.f;
}

int ParticleEmitter::AcquireView() {
  if (!freeViews_.empty()) {
    int v = freeViews_.back();
    freeViews_.pop_back();
    // If the pooled object has been destroyed, its index is abandoned and a new object is made
    // below.
    if (GameObject* g = pool_[static_cast<size_t>(v)].get()) {
      g->SetActive(true);
      if (auto* img = g->GetComponent<ParticleImage>()) img->sprite = drawSprite_;
      if (auto* sr = g->GetComponent<SpriteRenderer>()) sr->sprite = drawSprite_;
      return v;
    }
  }
  const bool ui = rectTransform() != nullptr;
  GameObject* g = ui ? GameObject::CreateUI("Particle", transform()) : GameObject::Create("Particle", transform());
  if (ui) {
    g->AddComponent<ParticleImage>()->sprite = drawSprite_;
  } else {
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = drawSprite_;
    sr->sortingOrder = sortingOrder;
  }
  pool_.emplace_back(g);
  return static_cast<int>(pool_.size()) - 1;
}

void ParticleEmitter::ReleaseView(int view) {
  if (view < 0 || view >= static_cast<int>(pool_.size())) return;
  if (GameObject* g = pool_[static_cast<size_t>(view)].get()) g->SetActive(false);
  freeViews_.push_back(view);
}

// Returns how many were made, which is fewer than count once maxParticles is reached. The order of
// the Uniform calls is part of what a seed means: adding or moving one changes every later
// particle.
int ParticleEmitter::Emit(int count) {
  if (count <= 0) return 0;
  ResolveSprite();
  const float k = LengthScale();
  const RectTransform* rt = rectTransform();
  int made = 0;
  for (; made < count && static_cast<int>(particles_.size()) < maxParticles; ++made) {
    Particle p;
    p.lifetime = lifetime.At(Uniform());
    const float sp = speed.At(Uniform()) * k;
    const float angle = (direction + (Uniform() - 0.5f) * spread) * Mathf::Deg2Rad;
    // Where it starts.
    const float u1 = Uniform(), u2 = Uniform();
    Vector2 offset;
    if (shape == Shape::Circle) {
      // The square root spreads points evenly over the disc: u1 = 0.25 gives half the radius,
      // which encloses a quarter of the area.
      const float r = shapeRadius * k * std::sqrt(u1);
      const float a = u2 * 2.f * Mathf::PI;
      offset = {r * std::cos(a), r * std::sin(a)};
    } else {
      Vector2 box = shapeSize;
      if (rt) box = rt->size();
      offset = {(u1 - 0.5f) * box.x, (u2 - 0.5f) * box.y};
    }
    p.position = offset;
    Vector2 dir{std::cos(angle), std::sin(angle)};
    // Near the centre there is no dependable outward direction, so the angle chosen above stays
    // and a division by zero is avoided.
    if (radial && shape == Shape::Circle && offset.Magnitude() > 1e-3f) dir = offset / offset.Magnitude();
    p.velocity = dir * sp;
    p.rotation = startRotation.At(Uniform());
    p.rotationSpeed = rotationSpeed.At(Uniform());
    if (randomRotationSign && Uniform() < 0.5f) p.rotationSpeed = -p.rotationSpeed;
    // One draw serves both sizes, so a particle picked at the large end of one range is also at
    // the large end of the other.
    const float us = Uniform();
    p.startSize = startSize.At(us) * k;
    p.endSize = endSize.At(us) * k;
    const float up = Uniform();
    // With four colours, 0.6 gives 2.4 and so index 2; the min holds the index within the palette.
    if (!palette.empty()) p.tint = palette[std::min(palette.size() - 1, static_cast<size_t>(up * palette.size()))];
    p.flipSpeed = flipSpeed.At(Uniform());
    p.flipPhase = Uniform();
    p.view = AcquireView();
    particles_.push_back(p);
    ApplyView(particles_.back());
  }
  return made;
}

void ParticleEmitter::Update() { Simulate(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleEmitter::Simulate(float dt) {
  // Written as a negation so that NaN, as well as a negative step, becomes zero.
  if (!(dt >= 0)) dt = 0;
  const float k = LengthScale();
  // Flight of the particles already out.
  size_t keep = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    // Survivors are packed towards the front in order; keep never passes i, so no unread particle
    // is overwritten.
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      ReleaseView(p.view);
      continue;
    }
    p.velocity += gravity * (k * dt);
    // Dividing slows the particle without ever reversing it, however long the step: drag 2 over
    // 0.5 s halves the velocity.
    if (drag > 0) p.velocity = p.velocity * (1.f / (1.f + drag * dt));
    p.position += p.velocity * dt;
    p.rotation += p.rotationSpeed * dt;
    p.flipPhase += p.flipSpeed * dt;
    particles_[keep++] = p;
  }
  particles_.resize(keep);

  // Emission.
  if (playPending_) BeginPlay();
  if (playing_) {
    float step = dt;  // of emission time; negative while the start delay runs
    if (delayLeft_ > 0) {
      if (dt < delayLeft_) {
        delayLeft_ -= dt;
        step = -1;
      } else {
        // Only the time beyond the delay counts: 0.1 s left and a 0.25 s step leave 0.15 s of
        // emission.
        step = dt - delayLeft_;
        delayLeft_ = 0;
      }
    }
    if (step >= 0) {
      if (burstPending_) {
        burstPending_ = false;
        Emit(burstCount);
      }
      const float len = std::max(0.f, duration);
      const float before = emitTime_;
      emitTime_ += step;
      if (rateOverTime > 0) {
        // Only time inside the duration earns particles: going from 0.95 to 1.05 s with a duration
        // of 1 at rate 100 adds 5.
        emitCarry_ += (std::min(emitTime_, len) - std::min(before, len)) * rateOverTime;
        // The small margin lets a sum such as 0.99999 count as one. The fraction carries over, but
        // particles refused by maxParticles are not owed later.
        const int n = static_cast<int>(std::floor(emitCarry_ + 1e-4f));
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
      }
      if (emitTime_ >= len) {
        // A zero duration cannot loop, which also keeps fmod from dividing by zero.
        if (looping && len > 0) {
          emitTime_ = std::fmod(emitTime_, len);
          Emit(burstCount);
        } else {
          playing_ = false;
        }
      }
    }
  }
  for (const Particle& p : particles_) ApplyView(p);
}

void ParticleEmitter::ApplyView(const Particle& p) {
  if (p.view < 0) return;
  GameObject* g = pool_[static_cast<size_t>(p.view)].get();
  if (!g) return;
  const float t = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1.f;
  // The unclamped blend lets an ease overshoot the end size; the max stops it from going negative.
  const float size = std::max(0.f, Mathf::LerpUnclamped(p.startSize, p.endSize, Evaluate(sizeEase, t)));
  Color c = Color::Lerp(startColor, endColor, Evaluate(colorEase, t)) * p.tint;
  float w = size, h = size;
  float rot = p.rotation;
  if (alignToVelocity) {
    const float v = p.velocity.Magnitude();
    if (v > 1e-3f) rot += std::atan2(p.velocity.y, p.velocity.x) * Mathf::Rad2Deg;
    // Width lies along the direction of travel, so size 10 at speed 100 with stretch 0.05 becomes
    // 15 wide.
    w += v * stretch;
  }
  // flipPhase counts whole turns: at 0.25 the cosine is zero, and the width is held at 8% so the
  // particle doesn't vanish edge-on.
  if (p.flipSpeed != 0) w *= std::max(0.08f, std::fabs(std::cos(p.flipPhase * 2.f * Mathf::PI)));
  if (auto* rt = g->rectTransform()) {
    rt->anchoredPosition = p.position;
    rt->sizeDelta = {w, h};
    rt->SetLocalRotation(rot);
    if (auto* img = g->GetComponent<ParticleImage>()) img->color = c;
  } else {
    Transform* tr = g->transform();
    tr->SetLocalPosition(p.position);
    tr->SetLocalRotation(rot);
    if (auto* sr = g->GetComponent<SpriteRenderer>()) {
      sr->color = c;
      Vector2 native = sr->sprite ? sr->sprite.size() / std::max(1.f, sr->sprite.pixelsPerUnit()) : Vector2{1, 1};
      // Scale is the wanted size over the sprite's own size in world units: 0.5 wanted from a 0.25
      // sprite gives 2.
      tr->SetLocalScale({native.x > 0 ? w / native.x : 0, native.y > 0 ? h / native.y : 0, 1});
    }
  }
}

}  // namespace eng
