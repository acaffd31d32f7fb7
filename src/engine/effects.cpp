#include "engine/effects.h"

#include <map>

#include "engine/log.h"
#include "engine/prefab_registry.h"

namespace eng {
namespace {

struct EffectInfo {
  float lifetime = 0;
  bool unscaled = false;
};

std::map<std::string, EffectInfo, std::less<>>& Table() {
  static std::map<std::string, EffectInfo, std::less<>> t;
  return t;
}

}  // namespace

void AutoDestroy::Awake() { RunTask(Countdown()); }

Task AutoDestroy::Countdown() {
  if (unscaled_)
    co_await DelayRealtime(seconds_);
  else
    co_await Delay(seconds_);
  Object::Destroy(gameObject());
}

void Effects::Register(const std::string& path, Prefab prefab, float lifetime, bool unscaledTime) {
  PrefabRegistry::Register(path, std::move(prefab));
  Table()[path] = {lifetime > 0 ? lifetime : 0.f, unscaledTime};
}

bool Effects::Has(std::string_view path) { return PrefabRegistry::Has(path); }

float Effects::Lifetime(std::string_view path) {
  auto it = Table().find(path);
  return it == Table().end() ? 0.f : it->second.lifetime;
}

GameObject* Effects::Spawn(std::string_view path, Transform* parent) {
  GameObject* go = PrefabRegistry::Instantiate(path, parent);  // an unknown path is logged there
  if (!go) {
    if (PrefabRegistry::Has(path)) Debug::LogWarning("[Effects] The template at '" + std::string(path) + "' built nothing");
    return nullptr;
  }
  go->name = std::string(path);
  auto it = Table().find(path);
  if (it != Table().end() && it->second.lifetime > 0 && !go->GetComponent<AutoDestroy>())
    go->AddComponent<AutoDestroy>(it->second.lifetime, it->second.unscaled);
  return go;
}

GameObject* Effects::Spawn(std::string_view path, Transform* parent, Vector2 anchoredPosition, Vector2 size,
                           Vector2 anchor) {
  GameObject* go = Spawn(path, parent);
  if (!go) return nullptr;
  if (RectTransform* rt = go->rectTransform()) {
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = anchoredPosition;
    rt->sizeDelta = size;
  } else {
    go->transform()->SetLocalPosition(anchoredPosition);
  }
  return go;
}

GameObject* Effects::SpawnAt(std::string_view path, Transform* parent, Vector3 worldPosition) {
  GameObject* go = Spawn(path, parent);
  if (go) go->transform()->SetPosition(worldPosition);
  return go;
}

}  // namespace eng
