#include "core/game_data.h"
#include "core/services_home.h"
#include "core/services_rewards.h"
#include "core/services_store.h"
#include "engine/prefs.h"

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

bool StoreServices::IsThemeOwned(int index) {
  return index >= 0 && eng::PlayerPrefs::GetInt(ThemeUnlockKey(index), 0) == 1;
}

int StoreServices::SelectedTheme() {
  return eng::PlayerPrefs::HasKey("skin_selected") ? eng::PlayerPrefs::GetInt("skin_selected", 0) : -1;
}
