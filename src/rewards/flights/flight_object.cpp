#include "rewards/flights/flight_object.h"

#include <memory>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/tween_shortcuts.h"
#include "ui/pool.h"
#include "ui/pool_manager.h"

namespace flights {

eng::Vector2 InsideUnitCircle() {
  for (;;) {
    const eng::Vector2 p{eng::Random::Range(-1.f, 1.f), eng::Random::Range(-1.f, 1.f)};
    if (p.x * p.x + p.y * p.y <= 1.f) return p;
  }
}

void FlightObject::StartSprites(int n, const eng::Prefab& item, eng::Vector2 first, std::optional<eng::Vector2> end,
                                const SpriteMotion& motion, bool asRoutine) {
  if (!item) {
    if (n > 0) eng::Debug::LogWarning("[" + gameObject()->name + "] The flight has no sprite template");
    return;
  }
  for (int i = 0; i < n; ++i) {
    if (asRoutine)
      StartCoroutine(SpriteRoutine(item, first, end, motion, true));
    else
      RunTask(SpriteRoutine(item, first, end, motion, false));
  }
}

// The template's pool hangs under this object, so it lives as long as the overlay does.
eng::GameObject* FlightObject::Spawn(const eng::Prefab& item, eng::Vector2 at) {
  if (!PoolManager::Find(item.name)) {
    PoolManager::CreatePool(item, 0, false, 0);
    if (Pool* pool = PoolManager::Find(item.name)) pool->transform()->SetParent(transform(), false);
  }
  eng::GameObject* sprite = PoolManager::Spawn(item, {at.x, at.y, 0});
  if (!sprite) return nullptr;
  sprite->transform()->SetParent(transform(), true);
  sprite->transform()->SetPosition({at.x, at.y, 0});
  sprite->transform()->SetAsLastSibling();
  return sprite;
}

void FlightObject::OnDisable() {
  if (gameObject()->IsDestroyRequested()) return;  // they go with it
  for (const eng::Ref<eng::GameObject>& sprite : routineSprites_)
    if (sprite && sprite->activeSelf()) {
      eng::Tweens::Kill(sprite->transform());  // no landing for a sprite that never got there
      PoolManager::Despawn(sprite.get(), 0);
    }
  routineSprites_.clear();
}

eng::Task FlightObject::SpriteRoutine(eng::Prefab item, eng::Vector2 first, std::optional<eng::Vector2> end,
                                      SpriteMotion m, bool asRoutine) {
  if (m.preWait > 0) co_await eng::Delay(m.preWait);
  const float delay = eng::Random::Range(m.delayMin, m.delayMax);
  co_await eng::Delay(delay);

  eng::Ref<eng::GameObject> sprite(Spawn(item, first));
  if (!sprite) co_return;
  if (asRoutine) {
    std::erase_if(routineSprites_, [](const eng::Ref<eng::GameObject>& s) { return !s || !s->activeSelf(); });
    routineSprites_.push_back(sprite);
  }
  // whichever way the routine ends, the count of sprites on their way comes down; the count is
  // shared so that a frame destroyed after this object never writes into it
  struct Leave {
    std::shared_ptr<int> n;
    ~Leave() { --*n; }
  } leave{inFlight_};
  ++*inFlight_;
  auto landedOnce = std::make_shared<bool>(false);

  eng::Transform* t = sprite->transform();
  t->SetLocalScale(eng::Vector3::one() * m.spawnScale);
  if (m.growTo >= 0) eng::DOScale(t, m.growTo, m.growTime);
  eng::Tween burst;
  if (m.burst) {
    const eng::Vector2 offset = InsideUnitCircle() * (kBurstRadius * kUnit);
    burst = eng::DOMove(t, {first.x + offset.x, first.y + offset.y, 0}, 0.2f).SetEase(eng::Ease::OutSine);
    co_await eng::Delay(delay + m.afterBurst);
    if (!sprite) co_return;
    t = sprite->transform();
  }

  // the target is read now, so a later call that moves it redirects this sprite too
  const eng::Vector2 to = end ? *end : last;
  burst.Kill();
  eng::Ref<FlightObject> self(this);
  eng::DOMove(t, {to.x, to.y, 0}, m.flightTime).SetEase(eng::Ease::InCubic).OnComplete([self, landedOnce, to] {
    if (!self || *landedOnce) return;
    *landedOnce = true;
    self->SpriteLanded.Invoke(to);
  });
  co_await eng::Delay(m.afterFlight);
  if (!sprite) co_return;
  if (m.settleTo >= 0) eng::DOScale(sprite->transform(), m.settleTo, m.settleTime);
  if (m.settleWait > 0) co_await eng::Delay(m.settleWait);
  if (!sprite) co_return;

  // every tween ends where it was going, so a sprite never stops a frame short of its target
  eng::Tweens::Kill(sprite->transform(), true);
  PoolManager::Despawn(sprite.get(), kDespawnDelay);
  co_await eng::Delay(kDespawnDelay);
}

}  // namespace flights
