/*
 * Launches booster sprites and saves booster stock as two independent steps. Fly and FlyTo pick
 * the target and leave the sprite count, sound and motion to the flight object; they never touch
 * the stock. Add changes the stock and starts no flight, so a caller that wants both makes both
 * calls and passes a delay that matches the landing.
 */
#include "rewards/flights/get_booster.h"

#include "core/sound_list.h"
#include "core/user_progress.h"
#include "rewards/flights/flight_counts.h"
#include "rewards/flights/flight_support.h"
#include "engine/saturating.h"

namespace {
flights::SpriteMotion PlainMotion() {
  flights::SpriteMotion m;
  // The icon swells to double size as it bursts out, then shrinks back to 1 during the second half
  // of its 0.5 s flight.
  m.growTo = 2;
  m.settleTo = 1;
  return m;
}

// The end point is the caller's own widget: the sprites keep their size there.
flights::SpriteMotion EndMotion() {
  flights::SpriteMotion m;
  m.growTo = 1;
  m.settleTo = 1;
  return m;
}

// Lets the held stock show after the delay, whatever becomes of the overlay meanwhile.
eng::Task ShowStockLater(ShownCounts::Item item, int amount, float delay) {
  co_await eng::Delay(delay);
  ShownCounts::Release(item, amount);
}
}  // namespace

void GetBooster_Object::GetItemBooster(int value, eng::Vector2 f, eng::Vector2 target) {
  count = flight_counts::Booster(value);
  if (getType == 0) {
    // Set before the sprites start, since without an end point they read `last` when they take
    // off. Sprites of an earlier call still waiting to fly are redirected too.
    last = target;
    flights::PlaySound(SoundList::sound_play_sfx_coin);
  }
  StartSprites(count, pItem, f, std::nullopt, PlainMotion());
}

void GetBooster_Object::GetItemBooster_End(int value, eng::Vector2 f, eng::Vector2 end) {
  count = flight_counts::Booster(value);
  if (getType == 0) flights::PlaySound(SoundList::sound_play_sfx_coin);
  // Passing the end point leaves `last` alone, so plain flights keep their own target.
  StartSprites(count, pItem, f, end, EndMotion());
}

void BoosterFlights::Fly(int value, eng::Vector2 firstPos) {
  GetBooster_Object* object = flight.get();
  if (!object) return;
  const eng::Ref<eng::Transform>& target = number == 2 ? pos_end : pos;
  // An unset target falls back to the object's previous one.
  object->GetItemBooster(value, firstPos, flights::PositionOf(target, object->last));
}

void BoosterFlights::FlyTo(int value, eng::Vector2 firstPos, eng::Vector2 endPos) {
  if (GetBooster_Object* object = flight.get()) object->GetItemBooster_End(value, firstPos, endPos);
}

ShownCounts::Item BoosterFlights::Item(int number) {
  return number == 1 ? ShownCounts::Item::Booster_1 : number == 2 ? ShownCounts::Item::Booster_2 : ShownCounts::Item::Booster_3;
}

void BoosterFlights::Add(int amount, float timedelay) {
  if (amount == 0) return;
  UserProgress& progress = UserProgress::Current();
  if (number == 1) progress.SetBooster_1(eng::SatAdd(progress.Booster_1(), amount));
  if (number == 2) progress.SetBooster_2(eng::SatAdd(progress.Booster_2(), amount));
  if (number == 3) progress.SetBooster_3(eng::SatAdd(progress.Booster_3(), amount));
  // A negative amount has been saved by now and has no flight to wait for, so nothing is held.
  if (amount < 0) return;
  ShownCounts::Hold(Item(number), amount);
  // Must release exactly what was held: Add(5, 1) saves 5 at once and lets the counter show them
  // after 1 s.
  eng::Task::Forget(ShowStockLater(Item(number), amount, timedelay));
}
