/*
 * Connects the shared code to the home, rewards and store screens. Each Current() gives the
 * implementation installed in its slot, or else a default object whose methods fall back to the
 * base class. For rewards that fallback still saves coins, gems and boosters and merely shows no
 * flight.
 */
#include "core/game_data.h"
#include "core/play_manager.h"
#include "core/user_progress.h"
#include "core/services_home.h"
#include "core/services_rewards.h"
#include "core/services_store.h"
#include "engine/prefs.h"
#include "engine/saturating.h"

namespace {
// The idle object is one function-local static per interface type, so a caller can use the
// returned reference without a null check. The slot is asked again on each call, so a screen that
// has since been destroyed is not returned.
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

void RewardsServices::GetGem(int value, eng::Vector3 firstPos) {
  (void)firstPos;
  GameData::SetGem(GameData::Gem() + value);
}

void RewardsServices::FlyCoins(int value, eng::Vector3 firstPos) {
  // Without a play manager the scene counts as None, and neither branch below runs.
  PlayManager* pm = PlayManager::Instance();
  const SceneType scene = pm ? pm->sceneType : SceneType::None;
  // GetCoin is virtual, so an installed override runs here, not the plain add above.
  if (scene == SceneType::Home)
    GetCoin(value, firstPos);
  else if (scene == SceneType::Play)
    GetItemCoins_Game(value, firstPos);
}

void RewardsServices::UserProgress_Current_Booster_Add(int booster, int amount, float timedelay) {
  (void)timedelay;
  UserProgress& progress = UserProgress::Current();
  // SatAdd keeps a large stock from wrapping around; a booster number outside 1 to 3 changes
  // nothing.
  if (booster == 1) progress.SetBooster_1(eng::SatAdd(progress.Booster_1(), amount));
  if (booster == 2) progress.SetBooster_2(eng::SatAdd(progress.Booster_2(), amount));
  if (booster == 3) progress.SetBooster_3(eng::SatAdd(progress.Booster_3(), amount));
}

bool StoreServices::IsThemeOwned(int index) {
  // The index test comes first, so the -1 that SelectedTheme can return is answered without
  // reading a preference.
  return index >= 0 && eng::PlayerPrefs::GetInt(ThemeUnlockKey(index), 0) == 1;
}

int StoreServices::SelectedTheme() {
  // HasKey separates "never selected" (-1) from a stored theme 0.
  return eng::PlayerPrefs::HasKey("skin_selected") ? eng::PlayerPrefs::GetInt("skin_selected", 0) : -1;
}
