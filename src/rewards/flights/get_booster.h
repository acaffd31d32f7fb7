#pragma once
// Booster flights: booster icons burst out of a point and fly to the booster's counter (plain)
// or to a point the caller names (end point). The home managers and their play-scene twins
// (`_Game`) run the same code on their own sprites and targets.
#include "core/shown_counts.h"
#include "rewards/flights/flight_object.h"

// The flight object of one booster manager. `getType` is the object's kind: only its one
// member (0) looks the target up and plays the sound.
class GetBooster_Object : public flights::FlightObject {
 public:
  int getType = 0;
  void GetItemBooster(int value, eng::Vector2 f, eng::Vector2 target);
  void GetItemBooster_End(int value, eng::Vector2 f, eng::Vector2 end);
};
using GetBooster_1_Object = GetBooster_Object;
using GetBooster_2_Object = GetBooster_Object;
using GetBooster_3_Object = GetBooster_Object;
using GetBooster_1_GameObject = GetBooster_Object;
using GetBooster_2_GameObject = GetBooster_Object;
using GetBooster_3_GameObject = GetBooster_Object;

// What the six booster managers share: booster `number` (1 to 3), its two candidate targets
// and the delayed add.
class BoosterFlights : public eng::Component {
 public:
  eng::Ref<GetBooster_Object> flight;
  eng::Ref<eng::Transform> pos, pos_end;
  int number = 1;

  // Plain flight to the booster's counter: booster 2 flies to `pos_end`, the others to `pos`.
  void Fly(int value, eng::Vector2 firstPos);
  void FlyTo(int value, eng::Vector2 firstPos, eng::Vector2 endPos);
  // The stock is saved at once; the counters show it `timedelay` seconds later, when the
  // flight has landed.
  void Add(int amount, float timedelay);

  static ShownCounts::Item Item(int number);
  bool WantsUpdate() const override { return false; }
};

class GetBooster_1 : public BoosterFlights {
 public:
  GetBooster_1() { number = 1; }
  void GetItemBooster_1(int value, eng::Vector2 firstPos) { Fly(value, firstPos); }
  void GetItemBooster_1_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos) { FlyTo(value, firstPos, endPos); }
  void UserProgress_Current_Booster_1_Add(int amountCoins, float timedelay) { Add(amountCoins, timedelay); }
};
class GetBooster_2 : public BoosterFlights {
 public:
  GetBooster_2() { number = 2; }
  void GetItemBooster_2(int value, eng::Vector2 firstPos) { Fly(value, firstPos); }
  void GetItemBooster_2_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos) { FlyTo(value, firstPos, endPos); }
  void UserProgress_Current_Booster_2_Add(int amountCoins, float timedelay) { Add(amountCoins, timedelay); }
};
class GetBooster_3 : public BoosterFlights {
 public:
  GetBooster_3() { number = 3; }
  void GetItemBooster_3(int value, eng::Vector2 firstPos) { Fly(value, firstPos); }
  void GetItemBooster_3_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos) { FlyTo(value, firstPos, endPos); }
  void UserProgress_Current_Booster_3_Add(int amountCoins, float timedelay) { Add(amountCoins, timedelay); }
};
class GetBooster_1_Game : public BoosterFlights {
 public:
  GetBooster_1_Game() { number = 1; }
  void GetItemBooster_1_Game(int value, eng::Vector2 firstPos) { Fly(value, firstPos); }
  void GetItemBooster_1_Game_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos) { FlyTo(value, firstPos, endPos); }
  void UserProgress_Current_Booster_1_Game_Add(int amountCoins, float timedelay) { Add(amountCoins, timedelay); }
};
class GetBooster_2_Game : public BoosterFlights {
 public:
  GetBooster_2_Game() { number = 2; }
  void GetItemBooster_2_Game(int value, eng::Vector2 firstPos) { Fly(value, firstPos); }
  void GetItemBooster_2_Game_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos) { FlyTo(value, firstPos, endPos); }
  void UserProgress_Current_Booster_2_Game_Add(int amountCoins, float timedelay) { Add(amountCoins, timedelay); }
};
class GetBooster_3_Game : public BoosterFlights {
 public:
  GetBooster_3_Game() { number = 3; }
  void GetItemBooster_3_Game(int value, eng::Vector2 firstPos) { Fly(value, firstPos); }
  void GetItemBooster_3_Game_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos) { FlyTo(value, firstPos, endPos); }
  void UserProgress_Current_Booster_3_Game_Add(int amountCoins, float timedelay) { Add(amountCoins, timedelay); }
};
