#include "rewards/flights/get_item.h"

#include "core/game_data.h"
#include "core/sound_list.h"
#include "core/user_progress.h"
#include "rewards/flights/flight_counts.h"
#include "rewards/flights/flight_support.h"
#include "ui/coin_gem.h"
#include "engine/saturating.h"

namespace {
// The counter counts up once the first coins are there.
constexpr float kCountUpAfter = 0.8f;

flights::SpriteMotion Motion() {
  flights::SpriteMotion m;
  m.afterBurst = 0.2f;
  m.afterFlight = 0.5f;
  m.settleWait = 0;
  return m;
}
}  // namespace

void GetItemObject::GetItem(int value, eng::Vector2 f, eng::Vector2 target) {
  count = flight_counts::Coins(value);
  const bool gem = itemGetType == static_cast<int>(ItemGetType::Gem);
  const bool coin = itemGetType == static_cast<int>(ItemGetType::Coin);
  if (gem || coin) {
    last = target;
    flights::PlaySound(gem ? SoundList::sound_common_sfx_gem : SoundList::sound_common_sfx_coin);
  }
  StartSprites(count, pItem, f, std::nullopt, Motion());
  if (gem || coin) flights::HoldUntilLanded(coin, value, kCountUpAfter);
}

void GetItem::GetCoin(int value, eng::Vector2 firstPos) {
  GameData::SetCoin(GameData::Coin() + value);
  if (GetItemObject* object = _itemCoin.get()) object->GetItem(value, firstPos, flights::PositionOf(posCoin, object->last));
}

void GetItem::GetGem(int value, eng::Vector2 firstPos) {
  GameData::SetGem(eng::SatAdd(GameData::Gem(), value));
  if (GetItemObject* object = _itemGem.get()) object->GetItem(value, firstPos, flights::PositionOf(posGem, object->last));
}

void GetItem::UserProgress_Current_Coins_Add(int amountCoins, float timedelay) {
  if (amountCoins == 0) return;
  UserProgress& progress = UserProgress::Current();
  progress.SetCoins(eng::SatAdd(progress.Coins(), amountCoins));
  RunTask(_Defer_ShowCoins(timedelay));
}

// The coin flight called next to the add holds the coins off the bar until it lands; this only
// makes sure the bar has caught up by the end of the delay.
eng::Task GetItem::_Defer_ShowCoins(float delay) {
  co_await eng::Delay(delay);
  if (CoinGem* bar = flights::CoinBar()) bar->SetCoin();
}
