/*
 * Launches latch and star flights from the overlay. Each component picks its landing transform by
 * flights::DailyChallenge(), offers the flight object's `last` as the fallback, and passes the
 * result to that object. The object stores count and target, then starts its sprites; the _End
 * variants also hand over an explicit end point. While the flight object's Ref is empty, a call
 * does nothing.
 */
#include "rewards/flights/get_latch.h"

#include "rewards/flights/flight_support.h"

namespace {
flights::SpriteMotion Motion() {
  flights::SpriteMotion m;
  m.afterFlight = 0.5f;
  m.settleWait = 0;
  return m;
}

eng::Vector2 Target(const eng::Ref<eng::Transform>& first, const eng::Ref<eng::Transform>& second,
                    eng::Vector2 fallback) {
  return flights::PositionOf(flights::DailyChallenge() ? second : first, fallback);
}
}  // namespace

void GetLatchObject::GetLatch(int value, eng::Vector2 firstPos, eng::Vector2 target) {
  count = value;
  if (latchGetType == 0) {
    // StartSprites is not given `target`, so `last` has to be refreshed before the sprites start.
    last = target;
    flights::PlaySound(sound);
  }
  StartSprites(count, pItem, firstPos, std::nullopt, Motion());
}

// The target is refreshed and the sound plays, although these sprites go to `endPos`.
void GetLatchObject::GetLatch_End(int value, eng::Vector2 firstPos, eng::Vector2 target, eng::Vector2 endPos) {
  // `value` is used unscaled, one sprite per unit.
  count = value;
  if (latchGetType == 0) {
    last = target;
    flights::PlaySound(sound);
  }
  StartSprites(count, pItem, firstPos, endPos, Motion());
}

void GetLatch::GetItemLatch(int value, eng::Vector2 firstPos) {
  if (auto* o = _itemLatch.get()) o->GetLatch(value, firstPos, Target(posLatch, posLatch_1, o->last));
}
void GetLatch::GetItemLatch_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos) {
  if (auto* o = _itemLatch.get()) o->GetLatch_End(value, firstPos, Target(posLatch, posLatch_1, o->last), endPos);
}
void GetStars::GetItemStars(int value, eng::Vector2 firstPos) {
  if (auto* o = _itemStars.get()) o->GetLatch(value, firstPos, Target(posStars, posStars_1, o->last));
}
void GetStars::GetItemStars_Leaderboard(int value, eng::Vector2 firstPos, eng::Vector2 endPos) {
  if (auto* o = _itemStars.get()) o->GetLatch_End(value, firstPos, Target(posStars, posStars_1, o->last), endPos);
}
