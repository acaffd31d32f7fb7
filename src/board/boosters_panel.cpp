/*
 * Fills the panel from the preset handed to Init, and turns a completed purchase into a call to
 * BoostersController before hiding. Init only stores the preset, so it has to come before Show,
 * which refreshes the widgets before the panel appears.
 */
#include "board/boosters_panel.h"

#include "core/user_progress.h"
#include "platform/localization.h"

void BoostersPanel::Start() {
  Panel::Start();
  ListenToPurchase();
}

void BoostersPanel::ListenToPurchase() {
  // Start and every UpdatePanel come through here, so the flag keeps one purchase from being
  // credited twice. While there is no button it stays false, and a later call can still subscribe.
  if (MonetizeButton* buy = monetizeButton.get(); buy && !subscribed_) {
    eng::Ref<BoostersPanel> self(this);
    purchaseToken_ = buy->PurchaseComplete.Subscribe([self] {
      if (self) self->OnPurchaseComplete();
    });
    subscribed_ = true;
  }
}

void BoostersPanel::Init(BoostersController::PresetPtr p) { preset = std::move(p); }

void BoostersPanel::Show() {
  UpdatePanel();
  Panel::Show();
}

void BoostersPanel::Hide() { Panel::Hide(); }

void BoostersPanel::UpdatePanel() {
  if (!preset) return;
  Item = UserProgress::Current().CurrentGameId() + preset->name;
  if (icon) icon->sprite = preset->Icon;
  if (count) count->text = "x " + std::to_string(preset->CountToBuy);
  if (description) description->text = platform::Localization::GetText(preset->Description);
  if (priceLabel) priceLabel->SetPrice(Item, preset->Price);
  // an item already paid off completes at once, so the panel listens before the price is set
  ListenToPurchase();
  if (monetizeButton) monetizeButton->SetPrice(Item, preset->Price);
}

void BoostersPanel::OnPurchaseComplete() {
  if (!preset) return;
  BoostersController::Instance().OnBoosterPurchased(preset);
  Hide();
}
