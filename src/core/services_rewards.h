#pragma once
// What the shared screens, popups and boards ask of the rewards subsystem: the collect
// flights of the overlay and the seven-day daily reward's timer. The rewards subsystem
// implements these and installs them; until then the flights show nothing.
#include <optional>

#include "core/service_slot.h"
#include "engine/date_time.h"
#include "engine/math.h"

class RewardsServices {
 public:
  virtual ~RewardsServices() = default;

  // Home-scene coins: adds `value` to GameData::Coin, then flies coins from `firstPos` to the
  // overlay's counter. Without a flight the coins are still added.
  virtual void GetCoin(int value, eng::Vector3 firstPos);
  // Play-scene flights, display only: the callers book what they show themselves.
  virtual void GetItemCoins_Game(int value, eng::Vector3 firstPos) { (void)value, (void)firstPos; }
  virtual void GetItemStars_Game(int value, eng::Vector3 firstPos) { (void)value, (void)firstPos; }
  virtual void GetItemLightning_End(int value, eng::Vector3 firstPos, eng::Vector3 endPos, eng::Vector3 endPos_Lightning) {
    (void)value, (void)firstPos, (void)endPos, (void)endPos_Lightning;
  }
  // Booster flights (booster 1 to 3), display only: the store saves what it sells at the tap.
  // Home scene to the store's counter, play scene likewise over the board.
  virtual void GetItemBooster_End(int booster, int value, eng::Vector3 firstPos, eng::Vector3 endPos) {
    (void)booster, (void)value, (void)firstPos, (void)endPos;
  }
  virtual void GetItemBooster_Game_End(int booster, int value, eng::Vector3 firstPos, eng::Vector3 endPos) {
    (void)booster, (void)value, (void)firstPos, (void)endPos;
  }
  // Home-scene stars, display only (a bought theme sends one).
  virtual void GetItemStars(int value, eng::Vector3 firstPos) { (void)value, (void)firstPos; }
  virtual void GetItemTrophy_Gold(int value, eng::Vector3 firstPos) { (void)value, (void)firstPos; }
  virtual void GetItemTrophy_Silver(int value, eng::Vector3 firstPos) { (void)value, (void)firstPos; }
  virtual void GetItemTrophy_Bronze(int value, eng::Vector3 firstPos) { (void)value, (void)firstPos; }

  // The daily reward's claim interval minus the time since the last claim (zero once it has
  // run out); nothing when there is no daily-reward calendar.
  virtual std::optional<eng::TimeSpan> GetRemainingTimeSpan() { return std::nullopt; }

  static RewardsServices& Current();
  using Slot = ServiceSlot<RewardsServices>;
};
