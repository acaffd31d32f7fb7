#pragma once
// The second prize-table popup; it behaves exactly as PopupPrizeReward.
#include "play/popup_prize_reward.h"

class PopupPrizeTable : public PopupPrizeReward {
 public:
  static constexpr const char* kTemplateName = "popup_prizeTable";
  static eng::Prefab Template();
};
