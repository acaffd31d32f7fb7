/*
 * Builds a one-second star burst out of UI images and tweens. Register puts a prefab under kPath
 * whose factory adds this component; Start then creates a glow, a star and a ring of twinkles as
 * children and launches all their tweens at once. The layers are staggered only by delays, and
 * their fades end at 0.75, 1.0 and 0.85 seconds. Start reads size, starColor and twinkleCount as
 * it builds, so they must be set before it runs.
 */
#include "modes/merge/star_vfx.h"

#include <cmath>

#include "engine/image.h"
#include "engine/prefab_registry.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui_builder.h"

namespace {
// Tweens alpha alone, leaving the tint as it was. The callbacks hold a Ref and test it on each
// call, so a tween that outlives its image reads 0 and writes nothing.
eng::Tween FadeTo(eng::Image* image, float alpha, float duration) {
  eng::Ref<eng::Image> ref(image);
  return eng::Tween::To(
      image, [ref] { return ref ? ref->color.a : 0.f; },
      [ref](float a) {
        if (ref) ref->color.a = a;
      },
      alpha, duration);
}
}  // namespace

void StarVfx::Register() {
  // Repeated calls keep the first registration.
  if (eng::PrefabRegistry::Has(kPath)) return;
  eng::PrefabRegistry::Register(kPath, eng::Prefab{kPath, [](eng::Transform* parent) {
                                                     eng::GameObject* go = eng::GameObject::CreateUI(kPath, parent);
                                                     go->AddComponent<StarVfx>();
                                                     return go;
                                                   }});
}

void StarVfx::Start() {
  using UB = eng::UIBuilder;
  eng::Image* glow = UB::AddImage("Glow", transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {size * 1.3f, size * 1.3f}),
                                  eng::Sprite::Get("circle_soft"), eng::Color(1.f, 0.93f, 0.6f, 0.8f));
  // None of the images takes raycasts, so the effect doesn't block input to what lies beneath it.
  glow->raycastTarget = false;
  glow->transform()->SetLocalScale({0.2f, 0.2f, 1.f});
  eng::DOScale(glow->transform(), 1.1f, 0.35f).SetEase(eng::Ease::OutCubic);
  FadeTo(glow, 0.f, 0.6f).SetEase(eng::Ease::InQuad).SetDelay(0.15f);

  eng::Image* star = UB::AddImage("Star", transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {size * 0.7f, size * 0.7f}),
                                  eng::Sprite::Get("star_gold"), eng::Color::white());
  star->raycastTarget = false;
  star->preserveAspect = true;
  star->transform()->SetLocalScale({0.f, 0.f, 1.f});
  eng::Sequence pop = eng::Sequence::Create(star->transform());
  // OutBack overshoots 1.15 before settling, which gives the pop; the slower shrink follows in
  // sequence.
  pop.Append(eng::DOScale(star->transform(), 1.15f, 0.28f).SetEase(eng::Ease::OutBack));
  pop.Append(eng::DOScale(star->transform(), 0.9f, 0.5f).SetEase(eng::Ease::InOutSine));
  eng::DOLocalRotate(star->transform(), -25.f, 0.8f).SetEase(eng::Ease::OutCubic);
  // Starts at 0.65 s, while the shrink (until 0.78 s) and the turn (until 0.8 s) are still
  // running, so the star vanishes in motion.
  FadeTo(star, 0.f, 0.35f).SetEase(eng::Ease::InQuad).SetDelay(0.65f);

  // twinkles thrown out evenly, every other one further and smaller
  for (int i = 0; i < twinkleCount; ++i) {
    // With 8 twinkles the step is 45 degrees, giving 22.5, 67.5 and so on; the offset keeps the
    // first one off the horizontal axis. A count of 0 never reaches this division.
    const float angle = (360.f / twinkleCount) * i + 22.5f;
    const float rad = angle * eng::Mathf::Deg2Rad;
    const float reach = size * (i % 2 ? 0.75f : 0.58f);
    const float side = size * (i % 2 ? 0.14f : 0.2f);
    eng::Image* twinkle = UB::AddImage("Twinkle", transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {side, side}),
                                       eng::Sprite::Get("sparkle"), starColor);
    twinkle->raycastTarget = false;
    eng::RectTransform* rt = twinkle->rectTransform();
    rt->SetLocalScale({0.3f, 0.3f, 1.f});
    // Cosine and sine turn the angle into an offset from the centre anchor, so each twinkle flies
    // straight outward.
    eng::DOAnchorPos(rt, {std::cos(rad) * reach, std::sin(rad) * reach}, 0.6f).SetEase(eng::Ease::OutCubic);
    eng::DOScale(rt, 1.f, 0.25f).SetEase(eng::Ease::OutBack);
    eng::DOLocalRotate(rt, i % 2 ? 90.f : -90.f, 0.8f).SetEase(eng::Ease::OutQuad);
    FadeTo(twinkle, 0.f, 0.4f).SetEase(eng::Ease::InQuad).SetDelay(0.45f);
  }
}
