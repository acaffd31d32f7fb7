#pragma once
// Play-scene coins: coins fly to the coin counter (which counts up as they land) or to a point
// the caller names; the piggy bank takes a single coin; crowns fly to the crown target.
#include "rewards/flights/flight_object.h"

class GetCoins_GameObject : public flights::FlightObject {
 public:
  int coins_GameGetType = 0;
  void GetCoins_Game(int value, eng::Vector2 f, eng::Vector2 target);
  void GetCoins_Game_NextBrick(int value, eng::Vector2 f, eng::Vector2 end);
};

class GetCoins_Game : public eng::Component {
 public:
  eng::Ref<GetCoins_GameObject> _itemCoins_Game;
  eng::Ref<eng::Transform> posCoins_Game, posCoins_NextBrick;

  // The caller has saved the coins already: the counter shows them arriving.
  void GetItemCoins_Game(int value, eng::Vector2 firstPos);
  void GetCoins_Game_NextBrick(int value, eng::Vector2 firstPos, eng::Vector2 endPos);
  bool WantsUpdate() const override { return false; }
};

class GetCoins_PiggyBankObject : public flights::FlightObject {
 public:
  int coins_PiggyBankGetType = 0;
  void GetCoins_PiggyBank(int value, eng::Vector2 f, eng::Vector2 target);
};

class GetCoins_PiggyBank : public eng::Component {
 public:
  eng::Ref<GetCoins_PiggyBankObject> _itemCoins_PiggyBank;
  eng::Ref<eng::Transform> posCoins_PiggyBank;
  // One coin, whatever the value.
  void GetItemCoins_PiggyBank(int value, eng::Vector2 firstPos);
  bool WantsUpdate() const override { return false; }
};

class GetCrowns_GameObject : public flights::FlightObject {
 public:
  int crowns_GameGetType = 0;
  void GetCrowns_Game(int value, eng::Vector2 f, eng::Vector2 target);
};

class GetCrowns_Game : public eng::Component {
 public:
  eng::Ref<GetCrowns_GameObject> _itemCrowns_Game;
  eng::Ref<eng::Transform> posCrowns_Game;
  void GetItemCrowns_Game(int value, eng::Vector2 firstPos);
  bool WantsUpdate() const override { return false; }
};
