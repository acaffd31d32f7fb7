#pragma once
// Home-scene coins and gems: coin or gem sprites fly to the overlay's counters, which count up
// as they land.
#include "rewards/flights/flight_object.h"

enum class ItemGetType { Coin = 0, Gem = 1 };

class GetItemObject : public flights::FlightObject {
 public:
  int itemGetType = static_cast<int>(ItemGetType::Coin);
  void GetItem(int value, eng::Vector2 f, eng::Vector2 target);
};

class GetItem : public eng::Component {
 public:
  eng::Ref<GetItemObject> _itemCoin, _itemGem;
  eng::Ref<eng::Transform> posCoin, posGem;

  // The caller has saved the coins in the balance (UserProgress) already; this adds them to the
  // coin-flight tally GameData::Coin and shows them arriving on the coin bar.
  void GetCoin(int value, eng::Vector2 firstPos);
  // Adds the gems to GameData::Gem (saved at once) and shows them arriving.
  void GetGem(int value, eng::Vector2 firstPos);
  // The coins are saved at once; the coin flight called with it shows them.
  void UserProgress_Current_Coins_Add(int amountCoins, float timedelay);

  bool WantsUpdate() const override { return false; }

 private:
  eng::Task _Defer_ShowCoins(float delay);
};
