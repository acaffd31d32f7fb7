#pragma once
// The price of an item still to pay: the price less what was already paid towards it, with a
// coin or a video icon. It follows the progress record while it exists.
#include <string>

#include "board/price.h"
#include "core/event.h"
#include "engine/object.h"
#include "engine/text.h"

class UserProgress;

class PriceLabel : public eng::Component {
 public:
  eng::Ref<eng::Text> priceText;
  eng::Ref<eng::GameObject> coinIcon;
  eng::Ref<eng::GameObject> adsIcon;
  std::string Item;
  ::Price Price;

  void SetPrice(const std::string& item, const ::Price& price);
  void UpdatePrice();

  void Awake() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 private:
  const UserProgress* followed_ = nullptr;
  EventToken token_ = 0;
};
