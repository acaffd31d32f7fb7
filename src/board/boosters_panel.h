#pragma once
// The older panel that sells one booster to the game being played: its icon, the pack size,
// the description, the price still to pay and the buy button. A purchase adds to the game's
// stock of the booster.
#include <string>

#include "board/boosters_controller.h"
#include "board/monetize_button.h"
#include "board/panel.h"
#include "board/price_label.h"
#include "engine/image.h"
#include "engine/text.h"

class BoostersPanel : public Panel {
 public:
  eng::Ref<eng::Image> icon;
  eng::Ref<eng::Text> description;
  eng::Ref<PriceLabel> priceLabel;
  eng::Ref<eng::Text> count;
  eng::Ref<MonetizeButton> monetizeButton;

  BoostersController::PresetPtr preset;
  std::string Item;

  void Init(BoostersController::PresetPtr preset);
  void Show() override;
  void Hide() override;
  void UpdatePanel();

  void Start() override;

 private:
  void ListenToPurchase();
  void OnPurchaseComplete();
  EventToken purchaseToken_ = 0;
  bool subscribed_ = false;
};
