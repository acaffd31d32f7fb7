#pragma once
// The carousel's game-over panel: a restart and a last-chance offer. The offer shows its coin
// price; a tap the coins cover raises LastChanceComplete, and the carousel takes the price as it
// clears the board. With too few coins the offer says so and stays.
#include "board/price.h"
#include "core/event.h"
#include "engine/button.h"
#include "engine/object.h"
#include "engine/text.h"

class GameOverAds : public eng::Component {
 public:
  float lastChanceSeconds = 3.f;
  eng::Ref<eng::GameObject> restart;
  eng::Ref<eng::GameObject> lastChance;  // the offer: its button and price
  eng::Ref<eng::Button> lastChanceButton;
  eng::Ref<eng::Text> priceText;
  eng::Ref<eng::GameObject> notEnough;   // shown in place of the button while the coins are short
  eng::Ref<eng::RectTransform> maskImage;
  float maskSize = 0.f;
  bool isWatching = false;
  // One last chance; a price of 0 or less is free.
  ::Price price;

  Event<> LastChanceComplete;

  // The panel over a lost board, with the offer when the board has a last chance.
  void Show(bool offerLastChance);
  void OnLastChanceClick();
  int Cost() const { return price.value > 0 ? price.value : 0; }

  void Start() override;
  bool WantsUpdate() const override { return false; }

 private:
  void UpdateOffer();
  bool bound_ = false;
};
