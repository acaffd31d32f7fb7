/*
 * Shows an item's buy button when the coin balance covers the price, and takes the coins on a tap.
 * SetPrice stores the item and price that the later steps read. Payment is announced through
 * PurchaseComplete; nothing here grants the item.
 */
#include "board/monetize_button.h"

#include "core/user_progress.h"
#include "engine/log.h"

void MonetizeButton::Bind() {
  if (bound_) return;
  eng::Ref<MonetizeButton> self(this);
  if (eng::Button* b = buy.get()) {
    b->onClick.AddListener([self] {
      if (self) self->OnBuyClick();
    });
    bound_ = true;
  }
  if (eng::Button* b = watchAds.get()) b->onClick.AddListener([self] {
      if (self) self->isWatchAdsClicked = true;
    });
  if (eng::Button* b = getCoins.get()) b->onClick.AddListener([self] {
      if (self) self->isGetCoinsClicked = true;
    });
}

void MonetizeButton::Start() { Bind(); }

void MonetizeButton::OnEnable() { UpdateButtons(); }

void MonetizeButton::SetPrice(const std::string& item, const ::Price& price) {
  // SetPrice can come before Start, so the listeners are attached here too.
  Bind();
  Item = item;
  Price = price;
  UpdateButtons();
  // For a value of 3, a stored progress of 3 or more completes the purchase without taking coins.
  if (PurchaseProgress() >= Price.value) PurchaseComplete.Invoke();
}

void MonetizeButton::UpdateButtons() {
  auto hide = [](eng::GameObject* go) {
    if (go) go->SetActive(false);
  };
  hide(buy ? buy->gameObject() : nullptr);
  hide(getCoins ? getCoins->gameObject() : nullptr);
  hide(watchAds ? watchAds->gameObject() : nullptr);
  hide(loading.get());
  // An exact balance is enough: 80 coins pay a price of 80, while 79 bring up the waiting object.
  if (Price.type == PriceType::Coins && UserProgress::Current().Coins() >= Price.value) {
    if (buy) buy->gameObject()->SetActive(true);
  } else if (loading) {
    loading->SetActive(true);
  }
}

int MonetizeButton::PurchaseProgress() const { return UserProgress::Current().GetItemPurchaseProgress(Item); }

void MonetizeButton::SetPurchaseProgress(int value) { UserProgress::Current().SetItemPurchaseProgress(Item, value); }

void MonetizeButton::OnBuyClick() {
  UserProgress& progress = UserProgress::Current();
  // A negative price counts as 0, so a purchase cannot add coins.
  const int cost = Price.value > 0 ? Price.value : 0;
  // the balance may have dropped since the button was shown
  if (Price.type != PriceType::Coins || progress.Coins() < cost) {
    eng::Debug::Log("[MonetizeButton] " + Item + " costs more than the coins held");
    UpdateButtons();
    return;
  }
  // Deducted before the event so that listeners read the new balance.
  progress.SetCoins(progress.Coins() - cost);
  PurchaseComplete.Invoke();
}
