#pragma once
// The buy button of an item: a coin price the player can pay shows "buy"; anything else (too
// few coins, a price in videos) shows the waiting object instead. The balance is checked again
// when "buy" is tapped, so coins never go below zero.
#include <string>

#include "board/price.h"
#include "board/price_label.h"
#include "core/event.h"
#include "engine/button.h"
#include "engine/object.h"

class MonetizeButton : public eng::Component {
 public:
  // Editor data.
  int AdsReward = 0;
  eng::Ref<eng::Button> buy;
  eng::Ref<eng::Button> watchAds;
  eng::Ref<eng::Button> getCoins;
  eng::Ref<eng::GameObject> loading;
  eng::Ref<PriceLabel> priceLabel;

  std::string Item;
  ::Price Price;
  bool isWatchAdsClicked = false;
  bool isGetCoinsClicked = false;

  Event<> PurchaseComplete;

  // Stores both and shows the right button; raises PurchaseComplete at once when the item is
  // already paid off.
  void SetPrice(const std::string& item, const ::Price& price);
  void UpdateButtons();
  int PurchaseProgress() const;
  void SetPurchaseProgress(int value);
  void OnBuyClick();

  void OnEnable() override;
  void Start() override;
  bool WantsUpdate() const override { return false; }

 private:
  void Bind();
  bool bound_ = false;
};
