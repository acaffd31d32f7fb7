#pragma once
// The older play layout's booster panel: shows or hides its group of booster buttons and writes
// the player's three booster stocks into their count texts.
#include "engine/object.h"
#include "engine/text.h"

class GamePanelController : public eng::Component {
 public:
  // The first panel found in the scene, kept until it is destroyed; null without one.
  static GamePanelController* instance();

  eng::Ref<eng::GameObject> Boosters;
  eng::Ref<eng::Text> TxtNumberOfBooster_1, TxtNumberOfBooster_2, TxtNumberOfBooster_3;

  void ShowButtonBoosters();
  void HideButtonBoosters();
  void CheckTextBoosters();
  // The layout's four booster buttons; they have nothing to do.
  void PressOnBooster_0() {}
  void PressOnBooster_1() {}
  void PressOnBooster_2() {}
  void PressOnBooster_3() {}

  bool WantsUpdate() const override { return false; }
};
