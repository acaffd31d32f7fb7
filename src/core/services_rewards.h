#pragma once
// What the shared screens, popups and boards ask of the rewards subsystem: the collect
// flights of the overlay and the seven-day daily reward's timer. The rewards subsystem
// installs the real flights with the overlay; without them the flights show nothing.
// Flights only show: every caller saves its grant first. Positions are world (canvas)
// coordinates; a reward with no on-screen source starts at Origin(), the screen centre.
#include <optional>
#include <string>

#include "core/service_slot.h"
#include "engine/date_time.h"
#include "engine/math.h"
#include "engine/object.h"

class RewardsServices {
 public:
  virtual ~RewardsServices() = default;

  static eng::Vector3 Origin() { return {540.f, 960.f, 0.f}; }
  // Canvas pixels per world unit of the flights: offsets the boards give in units scale by it.
  static constexpr float kUnit = 192.f;

  // Home-scene coins: adds `value` to GameData::Coin, then flies coins from `firstPos` to the
  // overlay's counter, which counts up to the saved balance. Without a flight the coins are
  // still added to GameData::Coin.
  virtual void GetCoin(int value, eng::Vector3 firstPos);
  // Home-scene gems: adds `value` to GameData::Gem and flies them to the gem counter.
  virtual void GetGem(int value, eng::Vector3 firstPos);
  // Play-scene coins to the coin counter, which counts up to the saved balance.
  virtual void GetItemCoins_Game(int value, eng::Vector3 firstPos) { (void)value, (void)firstPos; }
  virtual void GetCoins_Game_NextBrick(int value, eng::Vector3 firstPos, eng::Vector3 endPos) {
    (void)value, (void)firstPos, (void)endPos;
  }
  virtual void GetItemCoins_PiggyBank(int value, eng::Vector3 firstPos) { (void)value, (void)firstPos; }
  // Coins of the current scene: the home flight in the home scene, the play flight in play.
  void FlyCoins(int value, eng::Vector3 firstPos);

  // Boosters 1 to 3 of the current scene, to their counter or to `endPos`; the stock add is
  // saved at once and shown on the booster counters `timedelay` seconds later.
  virtual void GetItemBooster(int booster, int value, eng::Vector3 firstPos) { (void)booster, (void)value, (void)firstPos; }
  virtual void GetItemBooster_End(int booster, int value, eng::Vector3 firstPos, eng::Vector3 endPos) {
    (void)booster, (void)value, (void)firstPos, (void)endPos;
  }
  virtual void UserProgress_Current_Booster_Add(int booster, int amount, float timedelay);

  // Play-scene stars, stones and the badge of several stars won at once, to the star counter
  // (the right-hand one in the Daily challenge).
  virtual void GetItemStars_Game(int value, eng::Vector3 firstPos) { (void)value, (void)firstPos; }
  virtual void GetItemStone_Game(int value, eng::Vector3 firstPos) { (void)value, (void)firstPos; }
  virtual void GetItemStars_Multiple(int value, eng::Vector3 firstPos) { (void)value, (void)firstPos; }
  // Home-scene stars, to the star target or to `endPos`.
  virtual void GetItemStars(int value, eng::Vector3 firstPos) { (void)value, (void)firstPos; }
  virtual void GetItemStars_Leaderboard(int value, eng::Vector3 firstPos, eng::Vector3 endPos) {
    (void)value, (void)firstPos, (void)endPos;
  }
  // Latches to the latch goal, or to `endPos`.
  virtual void GetItemLatch(int value, eng::Vector3 firstPos) { (void)value, (void)firstPos; }
  virtual void GetItemLatch_End(int value, eng::Vector3 firstPos, eng::Vector3 endPos) {
    (void)value, (void)firstPos, (void)endPos;
  }
  // A lightning sprite from `firstPos` to `endPos` and bolts struck to `endPos_Lightning`.
  virtual void GetItemLightning_End(int value, eng::Vector3 firstPos, eng::Vector3 endPos, eng::Vector3 endPos_Lightning) {
    (void)value, (void)firstPos, (void)endPos, (void)endPos_Lightning;
  }
  virtual void GetItemTrophy_Gold(int value, eng::Vector3 firstPos) { (void)value, (void)firstPos; }
  virtual void GetItemTrophy_Silver(int value, eng::Vector3 firstPos) { (void)value, (void)firstPos; }
  virtual void GetItemTrophy_Bronze(int value, eng::Vector3 firstPos) { (void)value, (void)firstPos; }

  // The daily reward's claim interval minus the time since the last claim (zero once it has
  // run out); nothing when there is no daily-reward calendar.
  virtual std::optional<eng::TimeSpan> GetRemainingTimeSpan() { return std::nullopt; }

  static RewardsServices& Current();
  using Slot = ServiceSlot<RewardsServices>;
};

// Marks a scene object as the place where flights of `key` land ("stars_game", "trophy",
// "latch", "booster_1", ...): the overlay's flights follow it while it exists.
class FlightTarget : public eng::Component {
 public:
  std::string key;
  bool WantsUpdate() const override { return false; }
};
