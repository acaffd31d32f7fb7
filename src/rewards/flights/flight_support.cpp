/*
 * Resolves flight targets, plays sounds and keeps the coin and gem bar in step with sprites still
 * in the air. HoldUntilLanded registers an amount with ShownCounts and starts a detached task,
 * which later hands the same amount to the bar or releases it directly. Managers and the bar are
 * looked up on each call and checked for null.
 */
#include "rewards/flights/flight_support.h"

#include "core/game_manager.h"
#include "core/sound_manager.h"

namespace flights {

eng::Vector2 PositionOf(const eng::Ref<eng::Transform>& target, eng::Vector2 fallback) {
  if (eng::Transform* t = target.get()) return XY(t->position());
  return fallback;
}

void PlaySound(const std::string& effect) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(effect);
}

bool DailyChallenge() {
  GameManager* gm = GameManager::Instance();
  return gm && gm->game_mode == 1;
}

}  // namespace flights

#include <algorithm>

#include "core/play_manager.h"
#include "core/shown_counts.h"
#include "engine/task.h"
#include "ui/coin_gem.h"
#include "ui/common_ui.h"

namespace flights {

CoinGem* CoinBar() {
  PlayManager* pm = PlayManager::Instance();
  CommonUI* ui = pm ? pm->GetCommonUI<CommonUI>() : nullptr;
  return ui ? ui->_CoinGem.get() : nullptr;
}

namespace {
eng::Task LandLater(bool coins, int value, float delay) {
  co_await eng::Delay(delay);
  // Looked up only after the wait, because the bar may have gone or been replaced meanwhile.
  if (CoinGem* bar = CoinBar()) {
    if (coins)
      bar->SetCoin(value);
    else
      bar->SetGem(value);
  } else {
    // With no bar to take the landing, the hold must be released here or the amount would stay
    // held back.
    ShownCounts::Release(coins ? ShownCounts::Item::Coins : ShownCounts::Item::Gems, value);
  }
}
}  // namespace

void HoldUntilLanded(bool coins, int value, float landAt) {
  if (value > 0) {
    // The hold comes before the refresh, so the bar is refreshed with the amount already held
    // back.
    ShownCounts::Hold(coins ? ShownCounts::Item::Coins : ShownCounts::Item::Gems, value);
    if (CoinGem* bar = CoinBar()) {
      if (coins)
        bar->SetCoin();
      else
        bar->SetGem();
    }
  }
  eng::Task::Forget(LandLater(coins, std::max(value, 0), landAt));
}

}  // namespace flights
