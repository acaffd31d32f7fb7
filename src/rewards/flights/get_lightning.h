#pragma once
// Lightning at a level's end: a lightning sprite flies straight from the goal bar to a brick
// while a flickering bolt is struck again and again along the way. The tutorial-hand flight is
// its twin without the bolts.
#include "rewards/flights/flight_object.h"

class GetLightning_Object : public flights::FlightObject {
 public:
  int GetLightning_GetType = 0;
  eng::Prefab LightningTemplate;

  void GetItemLightning(int value, eng::Vector2 firstPos, eng::Vector2 target);
  void GetItemLightning_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos, eng::Vector2 endPos_Lightning,
                            eng::Vector2 target);
  // Strikes one bolt; it takes itself away half a second later.
  void CreateLightning(eng::Vector3 pos1, eng::Vector3 pos2);

 private:
  eng::Task _UpdateLightning(eng::Vector2 f, eng::Vector2 end);
};

class GetLightning : public eng::Component {
 public:
  eng::Ref<GetLightning_Object> _itemGetLightning;
  eng::Ref<eng::Transform> posLightning, posLightning_end;

  void GetItemLightning(int value, eng::Vector2 firstPos);
  void GetItemLightning_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos, eng::Vector2 endPos_Lightning);
  bool WantsUpdate() const override { return false; }
};

class GetTutorialHand_Object : public flights::FlightObject {
 public:
  int GetTutorialHand_GetType = 0;
  void GetItemTutorialHand(int value, eng::Vector2 firstPos, eng::Vector2 target);
  void GetItemTutorialHand_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos, eng::Vector2 target);
};

class GetTutorialHand : public eng::Component {
 public:
  eng::Ref<GetTutorialHand_Object> _itemGetTutorialHand;
  eng::Ref<eng::Transform> posTutorialHand, posTutorialHand_end;

  void GetItemTutorialHand(int value, eng::Vector2 firstPos);
  void GetItemTutorialHand_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos);
  bool WantsUpdate() const override { return false; }
};

// The sprite trip both use for an end point: shrinking a little from 1.2, straight over 1 s,
// resting 0.25 s on the end.
flights::SpriteMotion StraightMotion();
// Their plain flights: the booster flight's trip.
flights::SpriteMotion PlainBoosterMotion();
