#pragma once
// The collect-flight family on the shared overlay: builds every manager with its flight objects,
// sprite templates and targets in the overlay's holders, and serves the flights to the rest of
// the game as its RewardsServices. Targets follow a FlightTarget of the current scene when one
// carries their key, else they stay where the overlay's layout puts them.
#include <string>

#include "core/services_rewards.h"
#include "engine/object.h"

class CommonUI;
class GetStars_Game;
class GetTrophy_Game;

class CollectFlights : public eng::Component, public RewardsServices {
 public:
  eng::Ref<CommonUI> ui;

  void Awake() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  // RewardsServices
  void GetCoin(int value, eng::Vector3 firstPos) override;
  void GetGem(int value, eng::Vector3 firstPos) override;
  void GetItemCoins_Game(int value, eng::Vector3 firstPos) override;
  void GetCoins_Game_NextBrick(int value, eng::Vector3 firstPos, eng::Vector3 endPos) override;
  void GetItemCoins_PiggyBank(int value, eng::Vector3 firstPos) override;
  void GetItemBooster(int booster, int value, eng::Vector3 firstPos) override;
  void GetItemBooster_End(int booster, int value, eng::Vector3 firstPos, eng::Vector3 endPos) override;
  void UserProgress_Current_Booster_Add(int booster, int amount, float timedelay) override;
  void GetItemStars_Game(int value, eng::Vector3 firstPos) override;
  void GetItemStone_Game(int value, eng::Vector3 firstPos) override;
  void GetItemStars_Multiple(int value, eng::Vector3 firstPos) override;
  void GetItemStars(int value, eng::Vector3 firstPos) override;
  void GetItemStars_Leaderboard(int value, eng::Vector3 firstPos, eng::Vector3 endPos) override;
  void GetItemLatch(int value, eng::Vector3 firstPos) override;
  void GetItemLatch_End(int value, eng::Vector3 firstPos, eng::Vector3 endPos) override;
  void GetItemLightning_End(int value, eng::Vector3 firstPos, eng::Vector3 endPos, eng::Vector3 endPos_Lightning) override;
  void GetItemTrophy_Gold(int value, eng::Vector3 firstPos) override;
  void GetItemTrophy_Silver(int value, eng::Vector3 firstPos) override;
  void GetItemTrophy_Bronze(int value, eng::Vector3 firstPos) override;
  std::optional<eng::TimeSpan> GetRemainingTimeSpan() override;

  // Moves the placeholder `target` onto the scene's FlightTarget of `key`, when there is one.
  static void Follow(const std::string& key, eng::Transform* target);

  // Puts the family into `ui`'s holders and installs it.
  static CollectFlights* Attach(CommonUI* ui);

 private:
  // The managers with their targets moved onto the current scene's marks.
  GetStars_Game* StarsGame();
  GetTrophy_Game* Trophies();
};

// Registers the "CommonUI" template with the collect flights in it.
void RegisterCommonUIWithFlights();
