/*
 * Repaints the label from Item and Price whenever SetPrice is called or the progress record it
 * subscribed to in Awake reports an update.
 */
#include "board/price_label.h"

#include "core/user_progress.h"

void PriceLabel::Awake() {
  eng::Ref<PriceLabel> self(this);
  UserProgress& progress = UserProgress::Current();
  followed_ = &progress;
  // The listener holds a checked reference instead of a bare this, so an update that comes after
  // the label is gone does nothing.
  token_ = progress.ProgressUpdate.Subscribe([self] {
    if (self) self->UpdatePrice();
  });
}

void PriceLabel::OnDestroy() {
  // a record replaced meanwhile took its listeners with it
  UserProgress& progress = UserProgress::Current();
  if (&progress == followed_) progress.ProgressUpdate.Unsubscribe(token_);
  followed_ = nullptr;
}

void PriceLabel::SetPrice(const std::string& item, const ::Price& price) {
  Item = item;
  Price = price;
  UpdatePrice();
}

void PriceLabel::UpdatePrice() {
  // A price of 100 with 30 already paid shows 70.
  const int left = Price.value - UserProgress::Current().GetItemPurchaseProgress(Item);
  if (priceText) priceText->text = std::to_string(left);
  if (coinIcon) coinIcon->SetActive(Price.type == PriceType::Coins);
  if (adsIcon) adsIcon->SetActive(Price.type == PriceType::Ads);
}
