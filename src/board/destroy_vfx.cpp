/*
 * Draws a short burst out of tweened images: a flash, a ring and a circle of shards. The
 * registered templates only create an object carrying the component and its shard look; the images
 * are made in Start from the size the rect has then, so whoever spawns the effect has to size it
 * before Start runs. Nothing here removes the object afterwards.
 */
#include "board/destroy_vfx.h"

#include <algorithm>
#include <cmath>

#include "engine/image.h"
#include "engine/prefab_registry.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"
#include "engine/ui_builder.h"

namespace {
eng::Prefab MakeTemplate(const std::string& name, const std::string& shardSprite, eng::Color shardColor) {
  return eng::Prefab{name, [name, shardSprite, shardColor](eng::Transform* parent) {
                       eng::GameObject* go = eng::GameObject::CreateUI(name, parent);
                       auto* vfx = go->AddComponent<DestroyVfx>();
                       vfx->shard = eng::Sprite::Get(shardSprite);
                       vfx->shardColor = shardColor;
                       return go;
                     }};
}
}  // namespace

void DestroyVfx::Register() {
  if (!eng::PrefabRegistry::Has(kPath))
    eng::PrefabRegistry::Register(kPath, MakeTemplate(kPath, "sparkle", {1.f, 0.78f, 0.35f, 1.f}));
  if (!eng::PrefabRegistry::Has(kHexPath))
    eng::PrefabRegistry::Register(kHexPath, MakeTemplate(kHexPath, "hex_tile", {1.f, 0.72f, 0.45f, 1.f}));
}

void DestroyVfx::Start() {
  eng::RectTransform* rt = rectTransform();
  if (!rt) return;
  const eng::Vector2 size = rt->size();
  // Everything scales with the shorter side, so the burst fits a block that is not square. The
  // floor of 1 keeps the sizes above zero when the rect has none.
  const float extent = std::max(1.f, std::min(size.x, size.y));
  using UB = eng::UIBuilder;

  eng::Image* flash = UB::AddImage("Flash", transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {extent * 0.9f, extent * 0.9f}),
                                   eng::Sprite::Get("circle_soft"), flashColor);
  flash->raycastTarget = false;
  flash->transform()->SetLocalScale({0.3f, 0.3f, 1.f});
  // For an extent of 300 the flash is 270 wide and grows from 81 to 324. Growth ends at 0.3 s
  // while the fade runs to 0.45 s, so it dies away at full size.
  eng::DOScale(flash->transform(), 1.2f, 0.3f).SetEase(eng::Ease::OutCubic);
  eng::DOFade(flash, 0.f, 0.45f).SetEase(eng::Ease::InQuad);

  eng::Image* ring = UB::AddImage("Ring", transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {extent, extent}),
                                  eng::Sprite::Get("ring_thin"), shardColor);
  ring->raycastTarget = false;
  ring->transform()->SetLocalScale({0.2f, 0.2f, 1.f});
  eng::DOScale(ring->transform(), 1.05f, 0.45f).SetEase(eng::Ease::OutCubic);
  eng::DOFade(ring, 0.f, 0.5f).SetEase(eng::Ease::InQuad);

  // Evenly spread shards, every other one a little further and smaller, turned as they fly.
  const int count = std::max(1, shardCount);
  for (int i = 0; i < count; ++i) {
    // With 14 shards the step is about 25.7 degrees, and the shifts of -7 and +11 make the gaps
    // alternate between about 43.7 and 7.7, so the shards fly in close pairs.
    const float angle = (360.f / count) * i + (i % 2 ? 11.f : -7.f);
    const float rad = angle * eng::Mathf::Deg2Rad;
    // For an extent of 300, odd shards travel 168 with a side of 42, and even ones 132 with a side
    // of 60.
    const float reach = extent * (i % 2 ? 0.56f : 0.44f);
    const float side = extent * (i % 2 ? 0.14f : 0.2f);
    eng::Image* piece = UB::AddImage("Shard", transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {side, side}), shard,
                                     shardColor);
    piece->raycastTarget = false;
    eng::RectTransform* prt = piece->rectTransform();
    eng::DOAnchorPos(prt, {std::cos(rad) * reach, std::sin(rad) * reach}, 0.55f).SetEase(eng::Ease::OutCubic);
    eng::DOLocalRotate(prt, angle + (i % 2 ? 120.f : -90.f), 0.55f).SetEase(eng::Ease::OutQuad);
    // The delays let a shard fly out before it shrinks and fades. The fade ends at 0.65 s and this
    // shrink at 0.7 s, the last tween to finish, so the object has to live at least that long.
    eng::DOScale(prt, 0.2f, 0.6f).SetEase(eng::Ease::InQuad).SetDelay(0.1f);
    eng::DOFade(piece, 0.f, 0.45f).SetEase(eng::Ease::InQuad).SetDelay(0.2f);
  }
}
