#pragma once
// Small steps the daily bonuses share: the overlay's coin bar, saturating amounts, the
// store-batch save of a claim and the booster names.
#include <functional>
#include <string>

#include "engine/date_time.h"

namespace rewards {

// Shows the overlay's coin bar (when there is an overlay).
void ShowCoinBar();
int SaturatingAdd(int a, int b);
// Runs `writes` as one store batch through the game manager; false when nothing was saved.
bool SaveClaim(const char* what, const std::function<void()>& writes);
// Adds `count` of booster 1 to 3 to the stock (inside a claim's batch).
void AddBoosterStock(int booster, int count);
// "FirstBooster", "SecondBooster", "ThirdBooster".
std::string BoosterCurrency(int booster);
void Haptic();
// The game's clock of the daily bonuses (GameManager::serverTime, or now before it is set).
eng::DateTime ServerTime();
// A time the daily bonuses stored as text ("MM/dd/yyyy HH:mm:ss"); false when empty or not
// readable, which counts as never.
bool ParseStoredTime(const std::string& text, eng::DateTime& out);
std::string StoredTimeText(eng::DateTime t);

}  // namespace rewards
