#include "core/game_data.h"
#include "core/services_home.h"
#include "core/services_rewards.h"
#include "core/services_store.h"

namespace {
template <class I>
I& InstalledOrIdle() {
  static I idle;
  if (I* impl = ServiceSlot<I>::Installed()) return *impl;
  return idle;
}
}  // namespace

HomeServices& HomeServices::Current() { return InstalledOrIdle<HomeServices>(); }
RewardsServices& RewardsServices::Current() { return InstalledOrIdle<RewardsServices>(); }
StoreServices& StoreServices::Current() { return InstalledOrIdle<StoreServices>(); }

void RewardsServices::GetCoin(int value, eng::Vector3 firstPos) {
  (void)firstPos;
  GameData::SetCoin(GameData::Coin() + value);
}
