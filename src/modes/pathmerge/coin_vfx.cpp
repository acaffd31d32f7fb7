/*
 * Builds a one-shot coin burst out of UI images and leaves the motion to tweens, so no per-frame
 * update is needed. Register puts a prefab under kPath whose factory makes a UI object carrying
 * the component. Start then reads that object's rectangle once and scales the glow, glint and
 * coins from it, so the size has to be set before Start runs.
 */
#include "modes/pathmerge/coin_vfx.h"

#include <algorithm>
#include <cmath>

#include "engine/image.h"
#include "engine/prefab_registry.h"
#include "engine/sprite.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui_builder.h"

namespace {
using UB = eng::UIBuilder;

// The getter and setter share a Ref, so a tween that outlives its image reads 0 and writes
// nothing.
eng::Tween FadeTo(eng::Image* image, float alpha, float duration) {
  eng::Ref<eng::Image> ref(image);
  return eng::Tween::To(
      image, [ref] { return ref ? ref->color.a : 0.f; },
      [ref](float a) {
        if (ref) ref->color.a = a;
      },
      alpha, duration);
}

eng::Image* Layer(eng::Transform* parent, const char* name, const char* sprite, float side, eng::Color color) {
  eng::Image* image = UB::AddImage(name, parent, UB::Anchored({0.5f, 0.5f}, {0, 0}, {side, side}), eng::Sprite::Get(sprite),
                                   color);
  // The layers lie over the board, so they must not catch taps meant for the bricks.
  image->raycastTarget = false;
  image->preserveAspect = true;
  return image;
}
}  // namespace

void CoinVfx::Register() {
  if (eng::PrefabRegistry::Has(kPath)) return;
  eng::PrefabRegistry::Register(kPath, eng::Prefab{kPath, [](eng::Transform* parent) {
                                                     eng::GameObject* go = eng::GameObject::CreateUI(kPath, parent);
                                                     go->AddComponent<CoinVfx>();
                                                     return go;
                                                   }});
}

void CoinVfx::Start() {
  eng::RectTransform* rt = rectTransform();
  if (!rt) return;
  // The shorter side sets the scale, with a floor of 40 so a tiny or unsized rectangle still shows
  // something.
  const float extent = std::max(40.f, std::min(rt->size().x, rt->size().y));

  eng::Image* glow = Layer(transform(), "Glow", "circle_soft", extent * 0.8f, {1.f, 0.86f, 0.35f, 0.85f});
  glow->transform()->SetLocalScale({0.3f, 0.3f, 1.f});
  eng::DOScale(glow->transform(), 1.15f, 0.35f).SetEase(eng::Ease::OutCubic);
  FadeTo(glow, 0.f, 0.5f).SetEase(eng::Ease::InQuad);

  eng::Image* glint = Layer(transform(), "Glint", "sparkle", extent * 0.38f, {1.f, 0.97f, 0.8f, 0.9f});
  glint->transform()->SetLocalScale({0.2f, 0.2f, 1.f});
  eng::DOScale(glint->transform(), 1.f, 0.25f).SetEase(eng::Ease::OutBack);
  eng::DOLocalRotate(glint->transform(), 90.f, 0.7f).SetEase(eng::Ease::OutQuad);
  FadeTo(glint, 0.f, 0.3f).SetEase(eng::Ease::InQuad).SetDelay(0.15f);

  // Coins hop up and out in a fan, then sink a little as they fade.
  const int count = std::max(1, coinCount);
  const float side = extent * 0.3f;
  for (int i = 0; i < count; ++i) {
    // Spread runs evenly from -0.5 to 0.5; four coins get -0.5, -0.17, 0.17 and 0.5. A single coin
    // goes straight up, which also avoids dividing by zero.
    const float spread = count > 1 ? static_cast<float>(i) / (count - 1) - 0.5f : 0.f;
    const float delay = 0.05f * i;
    eng::Image* coin = Layer(transform(), "Coin", "coin", side, eng::Color::white());
    eng::RectTransform* crt = coin->rectTransform();
    crt->SetLocalScale({0.f, 0.f, 1.f});
    // With an extent of 100 an outer coin peaks at 45 sideways and 36 up, an inner one at 15 and
    // 40, which gives the fan its arch.
    const eng::Vector2 peak{spread * extent * 0.9f, extent * (0.42f - 0.12f * std::fabs(spread))};
    eng::DOScale(crt, 1.f, 0.22f).SetEase(eng::Ease::OutBack).SetDelay(delay);
    eng::Sequence hop = eng::Sequence::Create(crt);
    hop.AppendInterval(delay);
    hop.Append(eng::DOAnchorPos(crt, peak, 0.38f).SetEase(eng::Ease::OutCubic));
    hop.Append(eng::DOAnchorPos(crt, {peak.x * 1.1f, peak.y - extent * 0.18f}, 0.5f).SetEase(eng::Ease::InQuad));
    eng::DOLocalRotate(crt, spread * -40.f, 0.8f).SetEase(eng::Ease::OutQuad).SetDelay(delay);
    // The fade begins during the sinking half of the hop and ends 1.0 s after the coin's own
    // delay, so the fourth coin is gone at 1.15 s.
    FadeTo(coin, 0.f, 0.4f).SetEase(eng::Ease::InQuad).SetDelay(0.6f + delay);
  }
}
