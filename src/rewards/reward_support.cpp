/*
 * Shared steps for paying out a daily bonus and for reading its clock. A claim puts its changes,
 * booster stock included, into the function it gives SaveClaim, so that they are saved as one
 * batch. ParseStoredTime and StoredTimeText use the same text format and must be changed together,
 * or times already stored no longer read back.
 */
#include "rewards/reward_support.h"

#include <limits>

#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/user_progress.h"
#include "engine/log.h"
#include "platform/haptics.h"
#include "ui/coin_gem.h"
#include "ui/common_ui.h"

namespace rewards {

void ShowCoinBar() {
  PlayManager* pm = PlayManager::Instance();
  CommonUI* ui = pm ? pm->GetCommonUI<CommonUI>() : nullptr;
  if (ui && ui->_CoinGem) ui->_CoinGem->Show();
}

// Adds in 64 bits, so the sum itself cannot overflow. A negative sum becomes 0: (5, -8) gives 0,
// and (2147483647, 1) stays 2147483647.
int SaturatingAdd(int a, int b) {
  const long long s = static_cast<long long>(a) + b;
  if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (s < 0) return 0;
  return static_cast<int>(s);
}

// Without a game manager `writes` is not run at all, so no part of the claim takes effect.
bool SaveClaim(const char* what, const std::function<void()>& writes) {
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    eng::Debug::LogError(std::string("[Rewards] No game manager to save ") + what + "; nothing is paid");
    return false;
  }
  return gm->WriteTogether(what, writes);
}

// A number outside 1 to 3 changes nothing.
void AddBoosterStock(int booster, int count) {
  UserProgress& p = UserProgress::Current();
  if (booster == 1) p.SetBooster_1(SaturatingAdd(p.Booster_1(), count));
  if (booster == 2) p.SetBooster_2(SaturatingAdd(p.Booster_2(), count));
  if (booster == 3) p.SetBooster_3(SaturatingAdd(p.Booster_3(), count));
}

std::string BoosterCurrency(int booster) {
  switch (booster) {
    case 1: return "FirstBooster";
    case 2: return "SecondBooster";
    default: return "ThirdBooster";
  }
}

void Haptic() { platform::Haptics::PlayEmphasis(1, 0); }

eng::DateTime ServerTime() {
  GameManager* gm = GameManager::Instance();
  return gm && gm->dateReceived ? gm->serverTime : eng::DateTime::UtcNow();
}

// `out` is written on success only, so a caller's earlier value survives a failed read.
bool ParseStoredTime(const std::string& text, eng::DateTime& out) {
  if (text.empty()) return false;
  eng::DateTime t;
  if (!eng::DateTime::TryParseExact(text, "MM/dd/yyyy HH:mm:ss", t)) {
    eng::Debug::LogWarning("[Rewards] The stored time \"" + text + "\" cannot be read; it counts as never");
    return false;
  }
  // The zero date-time is what an unset time was written as.
  if (t.Year() <= 1) return false;
  out = t;
  return true;
}

std::string StoredTimeText(eng::DateTime t) { return t.ToString("MM/dd/yyyy HH:mm:ss"); }

}  // namespace rewards
