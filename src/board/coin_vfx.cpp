/*
 * Registers the coin burst as a timed effect and spawns it at a world point, resized to the cell.
 * SpawnAt looks the effect up by kPath, so a template has to be registered there first.
 */
#include "board/coin_vfx.h"

#include <algorithm>

#include "art/effect_library.h"
#include "engine/effects.h"
#include "engine/prefab_registry.h"

void CoinVfx::Register() {
  if (eng::PrefabRegistry::Has(kPath)) return;
  eng::Effects::Register(kPath, eng::Prefab{kPath, [](eng::Transform* parent) {
                                              return art::EffectLibrary::CoinBurst(parent);
                                            }},
                         kLifetime, false, art::EffectLibrary::PlayAgain);
}

eng::GameObject* CoinVfx::SpawnAt(eng::Transform* parent, eng::Vector3 worldPosition, eng::Vector2 cellSize) {
  if (!parent) return nullptr;
  eng::GameObject* vfx = eng::Effects::SpawnAt(kPath, parent, worldPosition);
  if (vfx)
    if (eng::RectTransform* rt = vfx->rectTransform()) {
      // The burst is a square based on the cell's longer side: a cell of 100 by 80 gives a side of
      // 170.
      const float side = std::max(cellSize.x, cellSize.y) * 1.7f;
      rt->sizeDelta = {side, side};
      vfx->transform()->SetPosition(worldPosition);
    }
  // a template registered without a lifetime still goes after its time
  if (vfx && eng::Effects::Lifetime(kPath) <= 0.f) eng::Object::Destroy(vfx, kLifetime);
  return vfx;
}
