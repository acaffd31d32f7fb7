/*
 * Holds the widgets and sprite lists of the confirmation panel; a Set method fills and opens it,
 * and UIReset returns it to its closed state.
 */
#pragma once
// An item confirmation of the older generation: coins, gems, an icon or a ball skin.
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/text.h"

class PopupBuy : public eng::Component {
 public:
  // Indexed by the num given to SetCoin, SetGem and SetIcon; SetBallIcon is handed its sprite
  // directly.
  std::vector<eng::Sprite> spriteCoin, spriteGem, spriteIcon;
  eng::Ref<eng::Image> imageIcon, imageCoin, imageBall;
  eng::Ref<eng::GameObject> coinGroup, ballSkinGroup;
  eng::Ref<eng::Text> textValue, textTitle;
  eng::Ref<eng::RectTransform> popup;
  eng::Ref<eng::CanvasGroup> canvasGroup;
  // UIReset replaces its listeners, so a handler for one showing has to be added after the reset.
  eng::Ref<eng::Button> buttonOK;

  void UIReset();
  void Click_Cancel() { UIReset(); }
  void Open();
  void SetCoin(int num, int value);
  void SetGem(int num, int value);
  void SetIcon(int num);
  void SetBallIcon(const eng::Sprite& sprite);
  bool WantsUpdate() const override { return false; }

 private:
  static eng::Sprite Pick(const std::vector<eng::Sprite>& list, int num);
};
