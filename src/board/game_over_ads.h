#pragma once
// The carousel's game-over panel: a restart and a last-chance offer. What shows the offer and
// what raises LastChanceComplete belongs to the scene that holds the panel; the carousel only
// reacts to the event.
#include "core/event.h"
#include "engine/button.h"
#include "engine/object.h"

class GameOverAds : public eng::Component {
 public:
  float lastChanceSeconds = 3.f;
  eng::Ref<eng::GameObject> restart;
  eng::Ref<eng::GameObject> lastChance;
  eng::Ref<eng::Button> lastChanceButton;
  eng::Ref<eng::RectTransform> maskImage;
  float maskSize = 0.f;
  bool isWatching = false;

  Event<> LastChanceComplete;

  bool WantsUpdate() const override { return false; }
};
