/*
 * Shows the game-over panel and checks the coin balance twice, when the offer appears and again on
 * the tap. No coins are taken here; a covered tap only raises LastChanceComplete.
 */
#include "board/game_over_ads.h"

#include "core/user_progress.h"
#include "engine/log.h"

void GameOverAds::Start() {
  // Show calls this too, so the flag keeps the button to one listener; a second would raise
  // LastChanceComplete twice per tap.
  if (bound_) return;
  bound_ = true;
  eng::Ref<GameOverAds> self(this);
  if (eng::Button* b = lastChanceButton.get())
    b->onClick.AddListener([self] {
      if (self) self->OnLastChanceClick();
    });
}

void GameOverAds::Show(bool offerLastChance) {
  Start();
  gameObject()->SetActive(true);
  if (eng::GameObject* offer = lastChance.get()) offer->SetActive(offerLastChance);
  if (eng::Text* text = priceText.get()) text->text = std::to_string(Cost());
  UpdateOffer();
}

void GameOverAds::UpdateOffer() {
  const bool affordable = UserProgress::Current().Coins() >= Cost();
  if (eng::Button* b = lastChanceButton.get()) b->gameObject()->SetActive(affordable);
  if (eng::GameObject* short_ = notEnough.get()) short_->SetActive(!affordable);
}

void GameOverAds::OnLastChanceClick() {
  const eng::GameObject* offer = lastChance.get();
  // A click that arrives while the panel or its offer is hidden must not grant a chance.
  if (!gameObject()->activeInHierarchy() || !offer || !offer->activeSelf()) return;
  // the balance may have dropped since the offer was shown
  if (UserProgress::Current().Coins() < Cost()) {
    eng::Debug::Log("[GameOverAds] The last chance costs more than the coins held");
    UpdateOffer();
    return;
  }
  LastChanceComplete.Invoke();
}
