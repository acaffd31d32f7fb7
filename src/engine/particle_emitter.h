#pragma once
// Particles: a burst and/or a stream of small sprites that fly, fall, spin, shrink and fade.
// On a UI object they are pooled child ParticleImages (drawn in hierarchy order under the
// canvas); on a world object pooled child SpriteRenderers. Positions are in the emitter's own
// space, centred on its rectangle (UI) or its origin (world), so they move with it.
// Each play draws its own random stream from one seed, so a seeded run looks the same every
// time and the effects take only one draw from the game's eng::Random per play.
//   auto* e = go->AddComponent<eng::ParticleEmitter>();
//   e->burstCount = 24; e->lifetime = {0.4f, 0.7f}; e->speed = {400, 900}; e->drag = 3;
//   e->startSize = {20, 28}; e->endSize = 0; e->SetSprite("sparkle");
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphic.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/tween.h"

namespace eng {

// A fixed-pixel copy of a square art sprite, about `largestSize` pixels (a power of two up to
// 512), cached. Art keeps its aspect inside any rectangle and is drawn anew for each size it
// passes through; a copy squashes and stretches (a flipping coin, a streak) and just scales,
// which suits anything whose size animates every frame. Other sprites come back as they are.
Sprite FixedPixelCopy(const Sprite& art, float largestSize);

// How a UI particle is drawn: its sprite's own pixels scaled onto its rectangle, never
// resampled for a size (a particle's size changes every frame), and never hit by a pointer.
class ParticleImage : public Graphic {
 public:
  Sprite sprite;
  void Awake() override;
  void Draw(RenderContext& rc, const DrawState& st) override;
};

// A value drawn uniformly between min and max for each particle.
struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}  // a constant is a range of one
  constexpr FloatRange(float a, float b) : min(a), max(b) {}
  constexpr float At(float u) const { return min + (max - min) * u; }
};

class ParticleEmitter : public Component {
 public:
  enum class Shape { Circle, Rect };

  // --- emission ---
  // Plays from the start whenever the component is enabled (also when added).
  bool playOnEnable = true;
  int burstCount = 0;       // emitted at once when a play (or a loop) starts
  float rateOverTime = 0;   // particles per second while emitting
  float duration = 1;       // seconds of emission
  bool looping = false;     // the emission starts over after `duration`, burst included
  float startDelay = 0;
  int maxParticles = 64;    // alive at once; the pool never grows past it
  // Circle: within shapeRadius of the centre (0: from the centre). Rect: anywhere in the
  // emitter's rectangle (UI) or in a shapeSize box around the origin (world).
  Shape shape = Shape::Circle;
  float shapeRadius = 0;
  Vector2 shapeSize;

  // --- motion (lengths in the emitter's units: canvas pixels on UI) ---
  FloatRange lifetime{1.f};
  FloatRange speed{100.f};
  float direction = 90;     // degrees: 0 right, 90 up
  float spread = 360;       // full width of the cone around `direction`
  bool radial = false;      // Circle shape: fly out from the centre through the spawn point
  Vector2 gravity;          // acceleration, units per second squared
  float drag = 0;           // velocity *= 1 / (1 + drag * dt) every step
  FloatRange startRotation; // degrees
  FloatRange rotationSpeed; // degrees per second, either way when randomRotationSign
  bool randomRotationSign = true;
  // Turned along the flight, and drawn longer by the distance it covers in `stretch` seconds
  // (a streak). The sprite's width is its length.
  bool alignToVelocity = false;
  float stretch = 0;
  // Turns per second of a flip about the particle's vertical axis (paper, coins); 0: none.
  FloatRange flipSpeed;

  // --- look ---
  Sprite sprite;            // "particle_dot" when none is set
  FloatRange startSize{20.f};
  FloatRange endSize{20.f}; // drawn with the same random position as startSize
  Ease sizeEase = Ease::Linear;
  Color startColor = Color::white();
  Color endColor = Color::white();
  Ease colorEase = Ease::Linear;
  // Each particle's colour is also multiplied by one of these, picked at random.
  std::vector<Color> palette;
  int sortingOrder = 0;     // world emitters

  // --- clock ---
  bool unscaledTime = false;
  // UI: lengths are given for a rectangle this high and scale with the actual one, so an
  // effect sized to three cells or to a whole screen keeps its look. 0: as given.
  float referenceSize = 0;
  uint64_t randomSeed = 0;  // 0: drawn from eng::Random when the play starts

  struct Particle {
    Vector2 position, velocity;
    float age = 0, lifetime = 1;
    float startSize = 0, endSize = 0;
    float rotation = 0, rotationSpeed = 0;
    float flipSpeed = 0, flipPhase = 0;
    Color tint = Color::white();
    int view = -1;  // index into the pool
  };

  void SetSprite(const std::string& name);
  // Starts a play: emission from the start on the next step (burst first).
  void Play();
  // Ends the emission; particles in flight live out their time.
  void Stop();
  // Removes every particle at once.
  void Clear();
  // Emits now, within maxParticles; returns how many came out.
  int Emit(int count);
  bool isEmitting() const { return playing_; }
  // Emitting, about to, or particles still in flight.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Advances the particles and the emission by dt seconds (the frame loop does it in Update).
  void Simulate(float dt);

  void OnEnable() override;
  void Update() override;

 private:
  uint64_t NextRandom();
  float Uniform();  // [0, 1)
  float LengthScale() const;
  void BeginPlay();
  void ResolveSprite();
  int AcquireView();
  void ReleaseView(int view);
  void ApplyView(const Particle& p);

  Sprite drawSource_, drawSprite_;
  std::vector<Particle> particles_;
  std::vector<Ref<GameObject>> pool_;
  std::vector<int> freeViews_;
  uint64_t rng_[4] = {1, 2, 3, 4};
  bool playing_ = false;
  bool playPending_ = false;
  bool burstPending_ = false;
  float delayLeft_ = 0;
  float emitTime_ = 0;
  float emitCarry_ = 0;
};

}  // namespace eng
