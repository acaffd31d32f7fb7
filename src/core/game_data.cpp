/*
 * Stores coins and gems with a refresh of the overlay, and adds a game's counters to the lifetime
 * totals.
 */
#include "core/game_data.h"

#include "core/play_manager.h"

namespace {
void RefreshCoinText() {
  // Tested before Instance, so a write during shutdown does not ask for the manager.
  if (PlayManager::IsShutDown()) return;
  if (PlayManager* manager = PlayManager::Instance())
    if (manager->commonUI) manager->commonUI->RefreshCoinText();
}
}  // namespace

void GameData::SetCoin(int v) {
  P::SetInt("Coin", v);
  RefreshCoinText();
}

void GameData::SetGem(int v) {
  P::SetInt("Gem", v);
  RefreshCoinText();
}

void GameData::SaveData() {
  PlayManager* manager = PlayManager::Instance();
  if (!manager) return;
  // The manager's counters are not reset here, so a second call would add them again.
  SetCountPlay(CountPlay() + manager->countPlay);
  SetCountBreakBricks(CountBreakBricks() + manager->countBreakeBrick);
  SetCountAllClear(CountAllClear() + manager->countAllClear);
  SetCountAllStars(CountAllStars() + manager->countAllStars);
  SetCountLuckyBonus(CountLuckyBonus() + manager->countLuckyBonus);
}
