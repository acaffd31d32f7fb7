/*
 * Fills one confirmation panel for coins, gems, an icon or a ball skin, then fades and scales it
 * in. The Set methods turn on only their own group before calling Open, and UIReset turns the
 * groups off again, so without a reset between two kinds of item the earlier one stays visible.
 * UIReset is also how the panel closes, from Cancel as well as from OK.
 */
#include "ui/popup_buy.h"

#include "core/utility.h"
#include "engine/log.h"
#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"

void PopupBuy::UIReset() {
  if (buttonOK) {
    // Clearing the list first keeps repeated resets from stacking handlers. It also drops any
    // handler added since the last reset, which leaves OK as a plain close.
    buttonOK->onClick.RemoveAllListeners();
    eng::Ref<PopupBuy> self(this);
    buttonOK->onClick.AddListener([self] {
      if (self) self->UIReset();
    });
  }
  if (canvasGroup) canvasGroup->alpha = 0;
  if (popup) popup->SetLocalScale({0, 0, 1});
  gameObject()->SetActive(false);
  if (ballSkinGroup) ballSkinGroup->SetActive(false);
  if (imageIcon) imageIcon->gameObject()->SetActive(false);
  if (coinGroup) coinGroup->SetActive(false);
}

void PopupBuy::Open() {
  eng::Debug::Log(std::string("[PopupBuy] Open: active was ") + (gameObject()->activeSelf() ? "true" : "false"));
  gameObject()->SetActive(true);
  if (canvasGroup) {
    eng::Tweens::Kill(canvasGroup.get());
    eng::DOFade(canvasGroup.get(), 1, 0.2f).SetEase(eng::Ease::OutSine);
  }
  if (popup) {
    eng::Tweens::Kill(popup.get());
    eng::DOScale(popup.get(), 1.f, 0.2f).SetEase(eng::Ease::OutBack);
  }
}

eng::Sprite PopupBuy::Pick(const std::vector<eng::Sprite>& list, int num) {
  // With three sprites, 0 to 2 are valid; -1 or 3 logs a warning and gives a default sprite
  // instead of reading outside the list.
  if (num < 0 || static_cast<size_t>(num) >= list.size()) {
    eng::Debug::LogWarning("[PopupBuy] No sprite number " + std::to_string(num));
    return {};
  }
  return list[static_cast<size_t>(num)];
}

void PopupBuy::SetCoin(int num, int value) {
  if (coinGroup) coinGroup->SetActive(true);
  if (textTitle) textTitle->text = "Get Coins?";
  if (imageCoin) {
    imageCoin->sprite = Pick(spriteCoin, num);
    imageCoin->SetNativeSize();
  }
  if (textValue) textValue->text = Utility::ChangeThousandsSeparator(value);
  Open();
}

void PopupBuy::SetGem(int num, int value) {
  if (coinGroup) coinGroup->SetActive(true);
  if (textTitle) textTitle->text = "Get Gems?";
  if (imageCoin) {
    imageCoin->sprite = Pick(spriteGem, num);
    imageCoin->SetNativeSize();
  }
  if (textValue) textValue->text = Utility::ChangeThousandsSeparator(value);
  Open();
}

void PopupBuy::SetIcon(int num) {
  if (imageIcon) {
    imageIcon->gameObject()->SetActive(true);
    imageIcon->sprite = Pick(spriteIcon, num);
    imageIcon->SetNativeSize();
  }
  if (textTitle) textTitle->text = "Get?";
  Open();
}

void PopupBuy::SetBallIcon(const eng::Sprite& sprite) {
  if (ballSkinGroup) ballSkinGroup->SetActive(true);
  if (imageBall) {
    imageBall->sprite = sprite;
    imageBall->SetNativeSize();
  }
  if (textTitle) textTitle->text = "Get?";
  Open();
}
