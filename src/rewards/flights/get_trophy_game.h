#pragma once
// Month trophies won in the daily challenge's level-complete popup: a gold, silver or bronze
// trophy grows out of a point, bursts aside and flies to the trophy's place, where the popup
// then shows the trophy itself. Each kind has its own flight object.
#include "rewards/flights/flight_object.h"

class GetTrophy_GameObject : public flights::FlightObject {
 public:
  eng::Prefab pItem_Gold, pItem_Silver, pItem_Bronze;
  int Trophy_GameGetType = 0;
  int kind = 3;  // 3 gold, 2 silver, 1 bronze: which template its sprites take

  void GetTrophy(int value, eng::Vector2 f, eng::Vector2 target);
  void GetTrophy_End(int value, eng::Vector2 f, eng::Vector2 target, eng::Vector2 end);
  void GetTrophy_Gold(int value, eng::Vector2 f, eng::Vector2 target) { GetTrophy(value, f, target); }
  void GetTrophy_Silver(int value, eng::Vector2 f, eng::Vector2 target) { GetTrophy(value, f, target); }
  void GetTrophy_Bronze(int value, eng::Vector2 f, eng::Vector2 target) { GetTrophy(value, f, target); }

 private:
  const eng::Prefab& Template() const;
};

class GetTrophy_Game : public eng::Component {
 public:
  eng::Ref<GetTrophy_GameObject> _itemTrophy_Gold, _itemTrophy_Silver, _itemTrophy_Bronze;
  // Every kind lands on posTrophy_Gold; the others are places of the layout no flight uses.
  eng::Ref<eng::Transform> posTrophy_Gold, posTrophy_Silver, posTrophy_Bronze, posTrophy_Top, posTrophy_Home,
      posTrophy_Collection;

  void GetItemTrophy_Gold(int value, eng::Vector2 firstPos);
  void GetItemTrophy_Silver(int value, eng::Vector2 firstPos);
  void GetItemTrophy_Bronze(int value, eng::Vector2 firstPos);
  void GetItemTrophy_Gold_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos);
  void GetItemTrophy_Silver_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos);
  void GetItemTrophy_Bronze_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos);
  bool WantsUpdate() const override { return false; }

 private:
  eng::Vector2 Target(const GetTrophy_GameObject* o) const;
};
