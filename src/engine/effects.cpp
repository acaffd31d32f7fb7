#include "engine/effects.h"

#include <map>
#include <vector>

#include "engine/log.h"
#include "engine/prefab_registry.h"
#include "engine/tween.h"

namespace eng {
namespace {

struct EffectInfo {
  float lifetime = 0;
  bool unscaled = false;
  Effects::Renew renew;
  std::vector<Ref<GameObject>> kept;
};

std::map<std::string, EffectInfo, std::less<>>& Table() {
  static std::map<std::string, EffectInfo, std::less<>> t;
  return t;
}

// Kept copies wait under this inactive root, so a board that goes takes none of them along.
Ref<GameObject>& Holder() {
  static Ref<GameObject> holder;
  return holder;
}

// The root of a copy of a path with a renew hook: its lifetime, and its place and size as the
// template built it, to start again from.
class KeptEffect : public Component {
 public:
  KeptEffect(EffectInfo* info, std::string_view path) : info_(info), path_(path) {}
  bool WantsUpdate() const override { return false; }

  void Snapshot() {
    Transform* t = transform();
    position_ = t->localPosition();
    rotation_ = t->localRotation();
    scale_ = t->localScale();
    if (RectTransform* rt = rectTransform()) {
      rect_ = true;
      anchorMin_ = rt->anchorMin;
      anchorMax_ = rt->anchorMax;
      pivot_ = rt->pivot;
      anchoredPosition_ = rt->anchoredPosition;
      sizeDelta_ = rt->sizeDelta;
      posZ_ = rt->posZ;
    }
  }

  void StartLife() { RunTask(Countdown()); }

  // Under `parent`, as the template built it.
  void Renew(Transform* parent) {
    GameObject* go = gameObject();
    Transform* t = transform();
    // from the hidden holder: it comes last among the parent's children, and its emitters play
    // from the start as it is shown
    t->SetParent(parent, false);
    go->name = path_;
    if (RectTransform* rt = rectTransform(); rt && rect_) {
      rt->anchorMin = anchorMin_;
      rt->anchorMax = anchorMax_;
      rt->pivot = pivot_;
      rt->anchoredPosition = anchoredPosition_;
      rt->sizeDelta = sizeDelta_;
      rt->posZ = posZ_;
    } else {
      t->SetLocalPosition(position_);
    }
    t->SetLocalRotation(rotation_);
    t->SetLocalScale(scale_);
    info_->renew(go);
    StartLife();
  }

 private:
  Task Countdown() {
    if (info_->unscaled)
      co_await DelayRealtime(info_->lifetime);
    else
      co_await Delay(info_->lifetime);
    Keep();
  }

  void Keep() {
    GameObject* go = gameObject();
    auto& kept = info_->kept;
    std::erase_if(kept, [](const Ref<GameObject>& r) { return !r || r->IsDestroyRequested(); });
    if (!info_->renew || static_cast<int>(kept.size()) >= Effects::kMaxKept || go->IsDestroyRequested()) {
      Object::Destroy(go);
      return;
    }
    if (!Holder()) {
      GameObject* h = GameObject::Create("KeptEffects");
      h->SetActive(false);
      Holder() = Ref<GameObject>(h);
    }
    // someone else's tweens on the root stop as they would with a destroyed copy
    Tweens::Kill(go);
    Tweens::Kill(transform());
    transform()->SetParent(Holder()->transform(), false);
    kept.emplace_back(go);
  }

  EffectInfo* info_;
  std::string path_;
  bool rect_ = false;
  Vector3 position_, scale_;
  float rotation_ = 0;
  Vector2 anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_;
  float posZ_ = 0;
};

// A kept copy of the path that is still whole: nothing destroyed it or anything above it.
GameObject* TakeKept(EffectInfo& info) {
  while (!info.kept.empty()) {
    Ref<GameObject> r = info.kept.back();
    info.kept.pop_back();
    GameObject* go = r.get();
    bool whole = go != nullptr;
    for (Transform* t = whole ? go->transform() : nullptr; t && whole; t = t->parent())
      whole = !t->gameObject()->IsDestroyRequested();
    if (whole) return go;
  }
  return nullptr;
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

void Effects::Register(const std::string& path, Prefab prefab, float lifetime, bool unscaledTime, Renew renew) {
  PrefabRegistry::Register(path, std::move(prefab));
  EffectInfo& info = Table()[path];
  // copies made from the old template must not come back as this one's
  info.kept.clear();
  info.lifetime = lifetime > 0 ? lifetime : 0.f;
  info.unscaled = unscaledTime;
  info.renew = info.lifetime > 0 ? std::move(renew) : Renew{};
}

int Effects::KeptCount(std::string_view path) {
  auto it = Table().find(path);
  if (it == Table().end()) return 0;
  int n = 0;
  for (const Ref<GameObject>& r : it->second.kept) n += r && !r->IsDestroyRequested();
  return n;
}

bool Effects::Has(std::string_view path) { return PrefabRegistry::Has(path); }

float Effects::Lifetime(std::string_view path) {
  auto it = Table().find(path);
  return it == Table().end() ? 0.f : it->second.lifetime;
}

GameObject* Effects::Spawn(std::string_view path, Transform* parent) {
  auto it = Table().find(path);
  EffectInfo* info = it != Table().end() && it->second.renew ? &it->second : nullptr;
  if (info)
    if (GameObject* kept = TakeKept(*info)) {
      kept->GetComponent<KeptEffect>()->Renew(parent);
      return kept;
    }
  GameObject* go = PrefabRegistry::Instantiate(path, parent);  // an unknown path is logged there
  if (!go) {
    if (PrefabRegistry::Has(path)) Debug::LogWarning("[Effects] The template at '" + std::string(path) + "' built nothing");
    return nullptr;
  }
  go->name = std::string(path);
  if (info && !go->GetComponent<AutoDestroy>()) {
    auto* keep = go->AddComponent<KeptEffect>(info, path);
    keep->Snapshot();
    keep->StartLife();
  } else if (it != Table().end() && it->second.lifetime > 0 && !go->GetComponent<AutoDestroy>())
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
