/*
 * Builds the game's short visual effects out of plain images and particle emitters, and registers
 * them by name so that other code can spawn them. Each builder makes a root object under the given
 * parent, adds its parts in drawing order and starts their motion at once. The explosion, coin and
 * star bursts are made of layers that remember their first look, so a kept copy can be played
 * again through PlayAgain. The line and the confetti have no such layers and are registered
 * without a replay. Two sprites are computed pixel by pixel here; the others are fetched by name.
 */
#include "art/effect_library.h"

#include <cmath>
#include <vector>

#include "engine/effects.h"
#include "engine/image.h"
#include "engine/particle_emitter.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui_builder.h"

namespace art {
using namespace eng;
namespace {

// Channels run from 0 to 255 but alpha is already 0 to 1, so Rgb(255, 236, 180, 0.9f) gives about
// 1, 0.93, 0.71 and 0.9.
constexpr Color Rgb(int r, int g, int b, float a = 1.f) {
  return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f, static_cast<float>(b) / 255.f, a};
}

// The edges may come in falling order, which turns the curve round: SmoothStep(1, 0.8, 0.9) has t
// = -0.1 / -0.2 = 0.5 and returns 0.5, with 1 below 0.8 and 0 above 1. Equal edges would divide by
// zero.
float SmoothStep(float e0, float e1, float x) {
  const float t = Mathf::Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// A white glow that stretches to any length: a soft bell across, flat along with soft ends.
// The art sprites are drawn square, so a beam needs its own pixels.
Sprite StreakGlow() {
  // The pixels are computed on the first call only; the static keeps the sprite for every later
  // streak.
  static const Sprite sprite = [] {
    Bitmap b;
    b.width = 64;
    b.height = 256;
    b.pixels.resize(static_cast<size_t>(b.width) * b.height);
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) {
        // Sampling at pixel centres keeps the bell symmetric: u goes from -0.984 at x = 0 to 0.984
        // at x = 63.
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(b.width) * 2.f - 1.f;
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(b.height);
        // The bell alone still leaves exp(-5), about 0.007, at the border, so the step takes it
        // down to zero over the last fifth and no edge shows.
        const float across = std::exp(-u * u * 5.f) * SmoothStep(1.f, 0.8f, std::fabs(u));
        // Full strength from v = 0.14 to 0.86, half at 0.07 and 0.93; the flat middle is what lets
        // the sprite stretch without changing its look.
        const float along = SmoothStep(0.f, 0.14f, v) * SmoothStep(0.f, 0.14f, 1.f - v);
        const auto a = static_cast<uint32_t>(std::lround(Mathf::Clamp01(across * along) * 255.f));
        // All four channels hold the same value, which is white already multiplied by its alpha:
        // half cover gives 0x80808080.
        b.pixels[static_cast<size_t>(y) * b.width + x] = (a << 24) | (a << 16) | (a << 8) | a;
      }
    return Sprite::FromBitmap("fx_streak", std::move(b));
  }();
  return sprite;
}

// A spark's streak, drawn along x: a bright head at the right fading into a tail.
Sprite SparkStreak() {
  static const Sprite sprite = [] {
    Bitmap b;
    b.width = 128;
    b.height = 32;
    b.pixels.resize(static_cast<size_t>(b.width) * b.height);
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(b.width);
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(b.height) * 2.f - 1.f;
        // The streak narrows towards the tail.
        const float halfWidth = 0.25f + 0.75f * u;
        // At v = 0.5 the head (halfWidth 1) keeps exp(-0.75), about 0.47, while the tail end
        // (0.25) keeps exp(-12), practically nothing.
        const float across = std::exp(-(v * v) / (halfWidth * halfWidth) * 3.f) * SmoothStep(1.f, 0.85f, std::fabs(v));
        // Brightness climbs over the first three quarters, is full from 0.75 to 0.88 and drops to
        // zero at the tip, so the head is rounded off rather than cut.
        const float along = SmoothStep(0.f, 0.75f, u) * SmoothStep(1.f, 0.88f, u);
        const auto a = static_cast<uint32_t>(std::lround(Mathf::Clamp01(across * along) * 255.f));
        b.pixels[static_cast<size_t>(y) * b.width + x] = (a << 24) | (a << 16) | (a << 8) | a;
      }
    return Sprite::FromBitmap("fx_spark", std::move(b));
  }();
  return sprite;
}

GameObject* Root(const std::string& name, Transform* parent, Vector2 size) {
  GameObject* go = GameObject::CreateUI(name, parent);
  RectTransform* rt = go->rectTransform();
  rt->sizeDelta = size;
  return go;
}

// A layer stretched over the root, `scale` times its size, centred. Its size animates, so it
// draws fixed pixels rather than new art every frame.
Image* Layer(const std::string& name, Transform* parent, const char* sprite, Color color, float scale = 1.f) {
  // A scale of 0.7 insets each side by 0.15 of the root; 1.3 gives -0.15, so the layer reaches
  // past the root on every side.
  const float inset = (1.f - scale) * 0.5f;
  Image* img = UIBuilder::AddImage(name, parent, {{inset, inset}, {1 - inset, 1 - inset}, {0.5f, 0.5f}, {}, {}},
                                   FixedPixelCopy(Sprite::Get(sprite), 256), color);
  // An effect lies over the board and must not catch the touches meant for what is below it.
  img->raycastTarget = false;
  return img;
}

// Common start for an emitter: it stretches over its parent, and the caller fills in count, motion
// and look through the returned pointer. The bursts pass their root's size as the reference; the
// line, whose length is set from outside, passes 0.
ParticleEmitter* Emitter(const std::string& name, Transform* parent, float referenceSize) {
  GameObject* go = UIBuilder::CreateObject(name, parent, UIBuilder::Stretch());
  auto* e = go->AddComponent<ParticleEmitter>();
  e->referenceSize = referenceSize;
  e->duration = 0;
  return e;
}

// A layer's pop, kept on the layer so a kept effect plays it again from its first look: scales
// from `from` to `to`, then (when fadeAfter >= 0) fades the image out.
class PopLayer : public Component {
 public:
  // The colour is stored at build time because the fade drives the image's own alpha to zero, and
  // a replay would otherwise start invisible.
  PopLayer(Color color, float from, float to, float grow, Ease ease, float fadeAfter, float fade, bool unscaled)
      : color_(color), from_(from), to_(to), grow_(grow), fadeAfter_(fadeAfter), fade_(fade), ease_(ease),
        unscaled_(unscaled) {}
  // The tweens do all the moving, so no update per frame is asked for.
  bool WantsUpdate() const override { return false; }

  // Colour and scale are put back before the tweens start, which makes the first play and every
  // replay look the same.
  void Play() {
    Image* img = GetComponent<Image>();
    Transform* t = transform();
    img->color = color_;
    t->SetLocalScale({from_, from_, 1});
    DOScale(t, to_, grow_).SetEase(ease_).SetUpdate(unscaled_);
    // A negative fadeAfter leaves the layer visible after it has grown; 0 is a real value and
    // starts the fade together with the growth.
    if (fadeAfter_ < 0) return;
    // Growth and fade are independent tweens and usually overlap: the explosion's glow grows for
    // 0.18 s, while its fade runs from 0.05 to 0.35 s.
    Tween::To(
        img, [img] { return img->color.a; }, [img](float a) { img->color.a = a; }, 0.f, fade_)
        .SetDelay(fadeAfter_)
        .SetEase(Ease::OutQuad)
        .SetUpdate(unscaled_);
  }

 private:
  Color color_;
  float from_, to_, grow_, fadeAfter_, fade_;
  Ease ease_;
  bool unscaled_;
};

// The image's present colour becomes the one each replay returns to, so it has to be final before
// this call.
void Pop(Image* img, float from, float to, float grow, Ease ease, float fadeAfter, float fade, bool unscaled = false) {
  img->gameObject()->AddComponent<PopLayer>(img->color, from, to, grow, ease, fadeAfter, fade, unscaled)->Play();
}

// A kept burst's layers pop again, in the order they were built (their emitters play again as
// the burst is shown).
void PopAgain(GameObject* root) {
  // Only direct children are looked at, so a popping layer must sit right under the root. Children
  // without a PopLayer, such as the emitters, are skipped.
  for (Transform* child : root->transform()->children())
    if (PopLayer* pop = child->gameObject()->GetComponent<PopLayer>()) pop->Play();
}

// Only the start radius follows ref (450 gives 22.5); speeds and sizes are given in the same units
// as the reference and do not scale with it.
void Sparks(Transform* parent, float ref, int count, float speedMin, float speedMax, std::vector<Color> palette,
            Color fadeTo) {
  ParticleEmitter* e = Emitter("Sparks", parent, ref);
  e->burstCount = count;
  // The cap equals the burst, so the whole burst fits.
  e->maxParticles = count;
  e->lifetime = {0.3f, 0.55f};
  e->speed = {speedMin, speedMax};
  e->shapeRadius = ref * 0.05f;
  e->radial = true;
  e->drag = 5.f;
  // SparkStreak has its bright head at the right end of x, so turning it along the velocity puts
  // the head in front and the tail behind.
  e->alignToVelocity = true;
  e->stretch = 0.06f;
  e->sprite = SparkStreak();
  e->startSize = {18, 26};
  e->endSize = {6, 8};
  e->startColor = Color::white();
  e->endColor = fadeTo;
  e->colorEase = Ease::InQuad;
  e->palette = std::move(palette);
}

// The slowest twinkle has a fifth of speedMax and the smallest half of sizeMax: 460 and 72 give
// speeds of 92 to 460 and sizes of 36 to 72, all shrinking to nothing.
void Twinkles(Transform* parent, float ref, int count, float speedMax, Color from, Color to, float sizeMax) {
  ParticleEmitter* e = Emitter("Twinkles", parent, ref);
  e->burstCount = count;
  e->maxParticles = count;
  e->lifetime = {0.45f, 0.95f};
  e->speed = {speedMax * 0.2f, speedMax};
  e->shapeRadius = ref * 0.12f;
  e->radial = true;
  e->drag = 2.5f;
  e->rotationSpeed = {90, 300};
  e->startRotation = {0, 90};
  e->SetSprite("sparkle");
  e->startSize = {sizeMax * 0.5f, sizeMax};
  e->endSize = 0.f;
  e->sizeEase = Ease::InQuad;
  e->startColor = from;
  e->endColor = to;
  e->colorEase = Ease::InQuad;
}

}  // namespace

// Works for roots whose layers were started with Pop; on a line or confetti root it would find
// nothing to restart.
void EffectLibrary::PlayAgain(GameObject* root) { PopAgain(root); }

// The hex flag changes the name, the colours and the chunk sprite; timing and motion are shared by
// both forms.
GameObject* EffectLibrary::Explosion(Transform* parent, bool hex) {
  constexpr float kRef = 450;
  GameObject* root = Root(hex ? "DestroyVFX_Hex" : "DestroyVFX", parent, {kRef, kRef});
  Transform* t = root->transform();
  const Color glow = hex ? Rgb(205, 240, 255, 0.9f) : Rgb(255, 236, 180, 0.9f);
  const Color ring = hex ? Rgb(215, 245, 255) : Rgb(255, 246, 215);
  // Alpha is zero, so the sparks turn to this tint and vanish in one blend.
  const Color fade = hex ? Rgb(90, 190, 255, 0) : Rgb(255, 140, 30, 0);

  Pop(Layer("Glow", t, "circle_soft", glow, 1.f), 0.5f, 1.f, 0.18f, Ease::OutCubic, 0.05f, 0.3f);
  // Growth takes 0.3 s and the fade ends at 0.03 + 0.27 = 0.3 s, so the ring is gone just as it
  // reaches full size.
  Pop(Layer("Shockwave", t, "ring_thin", ring, 1.f), 0.25f, 1.1f, 0.3f, Ease::OutCubic, 0.03f, 0.27f);

  ParticleEmitter* chunks = Emitter("Chunks", t, kRef);
  chunks->burstCount = 7;
  chunks->maxParticles = 7;
  chunks->lifetime = {0.55f, 0.85f};
  chunks->speed = {420, 820};
  chunks->shapeRadius = 60;
  chunks->radial = true;
  // Strong enough to turn the chunks within their life: even one going straight up at 820 stops
  // after about 0.32 s, and the shortest life is 0.55 s.
  chunks->gravity = {0, -2600};
  chunks->drag = 0.8f;
  chunks->startRotation = {0, 360};
  chunks->rotationSpeed = {220, 620};
  chunks->SetSprite(hex ? "hex_tile" : "rounded_tile");
  chunks->startSize = {24, 38};
  chunks->endSize = {12, 18};
  chunks->startColor = Color::white();
  chunks->endColor = Color::white().WithAlpha(0);
  chunks->colorEase = Ease::InCubic;
  chunks->palette = hex ? std::vector<Color>{Rgb(235, 250, 255), Rgb(190, 232, 255), Rgb(160, 215, 255)}
                        : std::vector<Color>{Rgb(255, 252, 242), Rgb(255, 238, 200), Rgb(255, 222, 165)};

  Sparks(t, kRef, 26, 900, 1800,
         hex ? std::vector<Color>{Color::white(), Rgb(200, 240, 255), Rgb(140, 220, 255)}
             : std::vector<Color>{Color::white(), Rgb(255, 235, 150), Rgb(255, 200, 90)},
         fade);
  Twinkles(t, kRef, 12, 460, Color::white(), hex ? Rgb(150, 225, 255, 0) : Rgb(255, 215, 100, 0), 72);

  // The hot core last, on top of everything.
  Image* core = Layer("Core", t, "circle_soft", Color::white(), 0.7f);
  // The layer is 0.7 of 450, or 315 wide; it jumps from 126 to 315 in 0.08 s and is gone after
  // 0.25 s, before the chunks are.
  Pop(core, 0.4f, 1.f, 0.08f, Ease::OutQuad, 0.05f, 0.2f);
  return root;
}

GameObject* EffectLibrary::CoinBurst(Transform* parent) {
  constexpr float kRef = 220;
  GameObject* root = Root("CoinVFX", parent, {kRef, kRef});
  Transform* t = root->transform();
  Pop(Layer("Glow", t, "circle_soft", Rgb(255, 214, 90, 0.85f), 1.3f), 0.3f, 1.f, 0.3f, Ease::OutCubic, 0.1f, 0.5f);
  Pop(Layer("Ring", t, "ring_thin", Rgb(255, 236, 150), 1.f), 0.25f, 1.25f, 0.4f, Ease::OutCubic, 0.f, 0.4f);

  ParticleEmitter* coins = Emitter("Coins", t, kRef);
  coins->burstCount = 6;
  coins->maxParticles = 6;
  coins->lifetime = {0.85f, 1.15f};
  coins->speed = {520, 880};
  // Upwards, with a wide fan to both sides; gravity then brings the coins down again.
  coins->direction = 90;
  coins->spread = 110;
  coins->gravity = {0, -2600};
  coins->startRotation = {-15, 15};
  coins->rotationSpeed = {0, 60};
  coins->flipSpeed = {1.2f, 2.4f};
  coins->SetSprite("coin");
  coins->startSize = {62, 80};
  coins->endSize = {54, 70};
  coins->startColor = Color::white();
  coins->endColor = Color::white().WithAlpha(0);
  // Keeps the coins solid for most of their flight: at half their life only 1/32 of the alpha is
  // lost.
  coins->colorEase = Ease::InQuint;

  Twinkles(t, kRef, 14, 380, Rgb(255, 252, 225), Rgb(255, 205, 60, 0), 46);
  return root;
}

GameObject* EffectLibrary::StarBurst(Transform* parent) {
  constexpr float kRef = 260;
  GameObject* root = Root("StarVFX_3", parent, {kRef, kRef});
  Transform* t = root->transform();
  Pop(Layer("Glow", t, "circle_soft", Rgb(255, 220, 110, 0.9f), 1.4f), 0.3f, 1.f, 0.3f, Ease::OutCubic, 0.1f, 0.55f);
  // Layer scale and pop scale multiply: 260 x 1.1 x 1.3 is a ring about 372 wide at the end.
  Pop(Layer("Ring", t, "ring_thin", Rgb(255, 240, 170), 1.1f), 0.2f, 1.3f, 0.45f, Ease::OutCubic, 0.f, 0.45f);

  ParticleEmitter* stars = Emitter("Stars", t, kRef);
  stars->burstCount = 8;
  stars->maxParticles = 8;
  stars->lifetime = {0.75f, 1.1f};
  stars->speed = {380, 720};
  stars->shapeRadius = 20;
  stars->radial = true;
  stars->drag = 2.4f;
  stars->gravity = {0, -300};
  stars->startRotation = {0, 72};
  stars->rotationSpeed = {120, 360};
  stars->SetSprite("star_gold");
  stars->startSize = {58, 84};
  stars->endSize = {22, 32};
  stars->sizeEase = Ease::InQuad;
  stars->startColor = Color::white();
  stars->endColor = Color::white().WithAlpha(0);
  stars->colorEase = Ease::InCubic;

  Twinkles(t, kRef, 14, 460, Rgb(255, 252, 220), Rgb(255, 200, 60, 0), 50);
  // Added after the emitters so that it draws over the stars.
  Pop(Layer("Core", t, "circle_soft", Rgb(255, 255, 240), 0.55f), 0.3f, 1.f, 0.1f, Ease::OutQuad, 0.05f, 0.25f);
  return root;
}

GameObject* EffectLibrary::LineStreak(Transform* parent) {
  GameObject* root = Root("LineVFX", parent, {90, 1200});
  // The beam image sits on the root itself, so a size or colour set on the root changes the beam
  // directly. The core and the sparkles are anchored in fractions of the root and follow its size,
  // but the core keeps its own white.
  auto* beam = root->AddComponent<Image>();
  beam->sprite = StreakGlow();
  beam->raycastTarget = false;
  RectTransform* rt = root->rectTransform();
  Transform* t = root->transform();

  Image* core = UIBuilder::AddImage("Core", t, {{0.3f, 0.02f}, {0.7f, 0.98f}, {0.5f, 0.5f}, {}, {}}, StreakGlow(),
                                    Color::white());
  core->raycastTarget = false;

  ParticleEmitter* dust = Emitter("Sparkles", t, 0);
  dust->shape = ParticleEmitter::Shape::Rect;
  dust->burstCount = 18;
  dust->maxParticles = 18;
  dust->lifetime = {0.35f, 0.7f};
  dust->speed = {60, 240};
  dust->direction = 0;
  dust->spread = 360;
  dust->drag = 2.f;
  dust->rotationSpeed = {90, 270};
  dust->SetSprite("sparkle");
  dust->startSize = {22, 38};
  dust->endSize = 0.f;
  dust->sizeEase = Ease::InQuad;
  dust->startColor = Color::white();
  dust->endColor = Color::white().WithAlpha(0);

  // The width opens fast and closes slowly; the game sets the length and the colour.
  const float width = rt->sizeDelta.x;
  // Starts at 13.5 of 90. The full width had to be read before this line, and the tweens below
  // write the width from then on, so a width set from outside would be overwritten; the length is
  // never touched.
  rt->sizeDelta.x = width * 0.15f;
  // Opening, hold and closing take 0.12 + 0.3 + 0.4 = 0.82 s and end at zero width.
  auto sequence = Sequence::Create(rt);
  sequence.Append(Tween::To(
                      rt, [rt] { return rt->sizeDelta.x; }, [rt](float w) { rt->sizeDelta.x = w; }, width, 0.12f)
                      .SetEase(Ease::OutCubic));
  sequence.AppendInterval(0.3f);
  sequence.Append(Tween::To(
                      rt, [rt] { return rt->sizeDelta.x; }, [rt](float w) { rt->sizeDelta.x = w; }, 0.f, 0.4f)
                      .SetEase(Ease::InCubic));
  // Only alpha is written, so the beam keeps the red, green and blue it was given. The fade runs
  // from 0.45 to 0.8 s, inside the closing that starts at 0.42 s.
  Tween::To(
      beam, [beam] { return beam->color.a; }, [beam](float a) { beam->color.a = a; }, 0.f, 0.35f)
      .SetDelay(0.45f)
      .SetEase(Ease::InQuad);
  // The white core goes first, from 0.4 to 0.7 s, leaving the coloured beam for the last moment.
  Tween::To(
      core, [core] { return core->color.a; }, [core](float a) { core->color.a = a; }, 0.f, 0.3f)
      .SetDelay(0.4f)
      .SetEase(Ease::InQuad);
  return root;
}

GameObject* EffectLibrary::Confetti(Transform* parent) {
  // Stretched over the parent, so the cannons' anchors are fractions of the whole area whatever
  // its shape.
  GameObject* root = UIBuilder::CreateObject("ConfettiVFX", parent, UIBuilder::Stretch());
  Transform* t = root->transform();
  const std::vector<Color> palette = {Rgb(255, 82, 82),  Rgb(255, 183, 3),  Rgb(255, 235, 59), Rgb(76, 217, 100),
                                      Rgb(41, 182, 246), Rgb(124, 77, 255), Rgb(255, 64, 160)};
  auto cannon = [&](const char* name, Vector2 anchor, float direction) {
    GameObject* go = UIBuilder::CreateObject(name, t, UIBuilder::Anchored(anchor, {0, 0}, {10, 10}));
    auto* e = go->AddComponent<ParticleEmitter>();
    // The confetti keeps flying when game time is slowed or stopped.
    e->unscaledTime = true;
    e->burstCount = 64;
    e->maxParticles = 64;
    e->duration = 0;
    e->lifetime = {2.8f, 3.6f};
    e->speed = {2600, 4300};
    e->direction = direction;
    e->spread = 40;
    e->shapeRadius = 30;
    e->gravity = {0, -900};
    e->drag = 2.2f;
    e->startRotation = {0, 360};
    e->rotationSpeed = {180, 720};
    e->flipSpeed = {0.8f, 2.6f};
    e->SetSprite("confetti");
    e->startSize = {32, 50};
    e->endSize = {28, 46};
    e->startColor = Color::white();
    e->endColor = Color::white().WithAlpha(0);
    e->colorEase = Ease::InQuart;
    e->palette = palette;
  };
  cannon("LeftCannon", {0.f, 0.22f}, 64);
  // Mirrors the left cannon: 64 and 116 lie 26 degrees to either side of straight up, so both fire
  // inwards.
  cannon("RightCannon", {1.f, 0.22f}, 116);
  return root;
}

void EffectLibrary::RegisterStandardEffects() {
  // The bursts spawned on moves are kept for the next one; they are only layers that pop and
  // emitters.
  Effects::Register("DestroyVFX", {"DestroyVFX", [](Transform* p) { return Explosion(p, false); }}, 1.f, false,
                    PlayAgain);
  Effects::Register("DestroyVFX_Hex", {"DestroyVFX_Hex", [](Transform* p) { return Explosion(p, true); }}, 1.f,
                    false, PlayAgain);
  Effects::Register("CoinVFX", {"CoinVFX", [](Transform* p) { return CoinBurst(p); }}, 1.5f, false, PlayAgain);
  Effects::Register("StarVFX_3", {"StarVFX_3", [](Transform* p) { return StarBurst(p); }}, 1.5f, false, PlayAgain);
  // No replay is given here: the line's tweens are started by its builder and leave the beam
  // closed and transparent, so each line has to be built anew.
  Effects::Register("LineVFX", {"LineVFX", [](Transform* p) { return LineStreak(p); }}, 1.f);
  Effects::Register("ConfettiVFX", {"ConfettiVFX", [](Transform* p) { return Confetti(p); }}, 3.8f, true);
}

}  // namespace art
