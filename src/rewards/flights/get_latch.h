#pragma once
// Latches (to the latch goal, or to a point the caller names) and home-scene stars (to the star
// target, or from one point of the ranking panel to another): one sprite per unit, no growing.
#include <string>

#include "rewards/flights/flight_object.h"

// The flight object of both: `getType` 0 is its one kind.
class GetLatchObject : public flights::FlightObject {
 public:
  int latchGetType = 0;
  std::string sound;
  void GetLatch(int value, eng::Vector2 firstPos, eng::Vector2 target);
  void GetLatch_End(int value, eng::Vector2 firstPos, eng::Vector2 target, eng::Vector2 endPos);
};
using GetStarsObject = GetLatchObject;

class GetLatch : public eng::Component {
 public:
  eng::Ref<GetLatchObject> _itemLatch;
  eng::Ref<eng::Transform> posLatch, posLatch_1;  // the second in the Daily challenge

  void GetItemLatch(int value, eng::Vector2 firstPos);
  void GetItemLatch_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos);
  bool WantsUpdate() const override { return false; }
};

class GetStars : public eng::Component {
 public:
  eng::Ref<GetStarsObject> _itemStars;
  eng::Ref<eng::Transform> posStars, posStars_1;  // the second in the Daily challenge

  void GetItemStars(int value, eng::Vector2 firstPos);
  void GetItemStars_Leaderboard(int value, eng::Vector2 firstPos, eng::Vector2 endPos);
  bool WantsUpdate() const override { return false; }
};
