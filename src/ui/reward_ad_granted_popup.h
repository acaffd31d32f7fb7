#pragma once
// A reward popup of the framework that no screen of the game opens.
#include "engine/text.h"
#include "ui/popup.h"

namespace Kvo {

// Its show and hide hooks add nothing; the hide still leaves the manager's list, so a closed
// one never keeps the board covered.
class RewardAdGrantedPopup : public Popup {
 public:
  eng::Ref<eng::Text> coinsRewardedText;
  int coinsRewarded = 0;
  void OnShowing(const PopupData& inData) override { (void)inData; }
};

}  // namespace Kvo
