#pragma once
// Play-scene stars, stones and the badge of several stars won at once: they burst out of the
// brick and fly to the star counter (the right-hand one in the Daily challenge). Each sprite
// runs as a task that only ends early when the overlay itself goes.
#include <vector>

#include "rewards/flights/flight_object.h"

class GetStars_GameObject : public flights::FlightObject {
 public:
  std::vector<eng::Prefab> pItem_Multiple;  // index 0 for two stars at once, 1 for three, ...
  eng::Prefab pItem_Stone;
  int stars_GameGetType = 0;

  void GetStars_Game(int value, eng::Vector2 firstPos, eng::Vector2 target);
  void GetStone_Game(int value, eng::Vector2 firstPos, eng::Vector2 target);
  void GetStars_Multiple(int value, eng::Vector2 firstPos, eng::Vector2 target);
  void GetStars_NextBrick(int value, eng::Vector2 firstPos, eng::Vector2 target);

 private:
  // Shared entry: refreshes the target and plays the sound for the listed kind.
  void Aim(eng::Vector2 target, const char* sound);
};

class GetStars_Game : public eng::Component {
 public:
  eng::Ref<GetStars_GameObject> _itemStars_Game;
  eng::Ref<eng::Transform> posStars_Game, posStars_Game_Right, posStars_NextBrick;

  void GetItemStars_Game(int value, eng::Vector2 firstPos);
  void GetItemStone_Game(int value, eng::Vector2 firstPos);
  void GetItemStars_Multiple(int value, eng::Vector2 firstPos);
  // `endPos` is not used: these sprites fly to posStars_NextBrick.
  void GetItemStars_NextBrick(int value, eng::Vector2 firstPos, eng::Vector2 endPos);
  bool WantsUpdate() const override { return false; }

 private:
  eng::Vector2 Counter() const;
};
