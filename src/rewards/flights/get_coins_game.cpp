/*
 * Starts the play-scene flights of coins and crowns, with each manager resolving the target and
 * its flight object choosing count, sound and motion. Only the flight to the coin counter also
 * holds its value off the bar; the next-brick, piggy bank and crown flights just move sprites.
 * Nothing here saves the reward.
 */
#include "rewards/flights/get_coins_game.h"

#include "core/sound_list.h"
#include "rewards/flights/flight_counts.h"
#include "rewards/flights/flight_support.h"

namespace {
// Coins reach the counter 0.5 to 0.8 s after the call; the count-up starts among them.
constexpr float kCountUpAfter = 0.65f;

flights::SpriteMotion Motion(float grow, float flight, float afterFlight, float settle, float settleTime) {
  flights::SpriteMotion m;
  m.growTo = grow;
  m.flightTime = flight;
  m.afterFlight = afterFlight;
  m.settleTo = settle;
  // The wait equals the tween so the scaling can finish before the sprite is given back. In each
  // call here afterFlight plus this time equals the flight time, as in 0.2 + 0.15 = 0.35, so
  // shrinking ends on arrival.
  m.settleTime = m.settleWait = settleTime;
  return m;
}
}  // namespace

void GetCoins_GameObject::GetCoins_Game(int value, eng::Vector2 f, eng::Vector2 target) {
  count = flight_counts::Coins(value);
  if (coins_GameGetType == 0) {
    last = target;
    flights::PlaySound(SoundList::sound_play_sfx_coin);
  }
  // A sprite draws a delay d of 0 to 0.15 s, waits d, then d + 0.15, and flies for 0.35, which
  // gives 0.5 to 0.8 s. Changing the flight time means adjusting kCountUpAfter as well.
  StartSprites(count, pItem, f, std::nullopt, Motion(2.5f, 0.35f, 0.2f, 0.5f, 0.15f));
  // Holds the value, not the sprite count: 75 coins fly as 15 sprites but 75 are held.
  flights::HoldUntilLanded(true, value, kCountUpAfter);
}

void GetCoins_GameObject::GetCoins_Game_NextBrick(int value, eng::Vector2 f, eng::Vector2 end) {
  count = flight_counts::NextBrick(value);
  if (coins_GameGetType == 0) flights::PlaySound(SoundList::sound_play_sfx_star);
  // A negative scale skips the tween, so the coins keep their spawn size, yet the 0.15 s wait
  // still applies.
  StartSprites(count, pItem, f, end, Motion(-1, 0.35f, 0.2f, -1, 0.15f));
}

void GetCoins_Game::GetItemCoins_Game(int value, eng::Vector2 firstPos) {
  // Without a flight object nothing flies and nothing is held, so the bar is left as it is.
  if (GetCoins_GameObject* object = _itemCoins_Game.get())
    object->GetCoins_Game(value, firstPos, flights::PositionOf(posCoins_Game, object->last));
}

void GetCoins_Game::GetCoins_Game_NextBrick(int value, eng::Vector2 firstPos, eng::Vector2 endPos) {
  if (GetCoins_GameObject* object = _itemCoins_Game.get()) object->GetCoins_Game_NextBrick(value, firstPos, endPos);
}

void GetCoins_PiggyBankObject::GetCoins_PiggyBank(int value, eng::Vector2 f, eng::Vector2 target) {
  (void)value;
  count = 1;
  if (coins_PiggyBankGetType == 0) {
    last = target;
    flights::PlaySound(SoundList::sound_play_sfx_coin);
  }
  StartSprites(count, pItem, f, std::nullopt, Motion(2.5f, 0.5f, 0.25f, 0.5f, 0.25f));
}

void GetCoins_PiggyBank::GetItemCoins_PiggyBank(int value, eng::Vector2 firstPos) {
  if (GetCoins_PiggyBankObject* object = _itemCoins_PiggyBank.get())
    object->GetCoins_PiggyBank(value, firstPos, flights::PositionOf(posCoins_PiggyBank, object->last));
}

void GetCrowns_GameObject::GetCrowns_Game(int value, eng::Vector2 f, eng::Vector2 target) {
  // Crowns use no band table: each one gets its own sprite without a cap, and zero or less starts
  // none.
  count = value;
  if (crowns_GameGetType == 0) {
    last = target;
    flights::PlaySound(SoundList::sound_play_sfx_coin);
  }
  StartSprites(count, pItem, f, std::nullopt, Motion(10, 0.5f, 0.25f, 3, 0.25f));
}

void GetCrowns_Game::GetItemCrowns_Game(int value, eng::Vector2 firstPos) {
  if (GetCrowns_GameObject* object = _itemCrowns_Game.get())
    object->GetCrowns_Game(value, firstPos, flights::PositionOf(posCrowns_Game, object->last));
}
