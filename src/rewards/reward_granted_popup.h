#pragma once
// "reward_granted": pays the fixed coin rewards of the meta game. The caller writes
// GameManager::indexReward_Granted (1-3 month rewards, 4-5 a level-map chest with
// levelReward_Granted, 6 the journey progress chest, 7-8 the seven-day reward's last day) and
// shows the popup. The coins, the mark that the reward is taken and the index's own keys are
// saved in one store batch at the claim; the flight and the counter only show them.
#include <array>
#include <string>

#include "engine/image.h"
#include "engine/task.h"
#include "engine/text.h"
#include "ui/popup.h"

namespace Kvo {

class RewardGrantedPopup : public Popup {
 public:
  static inline const std::string kPopupId = "reward_granted";
  // Set by the seven-day reward with its last day's claim (7 plain, 8 by video) and cleared by
  // this popup's payment, so a kill in between still pays the day once, at the next home.
  static inline const std::string kPendingDay7Key = "DailyRewardDay7Pending";

  eng::Ref<eng::GameObject> ButtonClaim_Ads, ButtonClaim, ButtonClose;
  eng::Ref<eng::Text> textHeader, textMessage, textAmountOfCoins_Ads, textAmountOfCoins, text1More;
  std::array<eng::Ref<eng::GameObject>, 4> imageReward;

  bool isClick = false;
  bool claimAlready = false;
  int indexReward = 0;
  int amountOfCoins = 0;
  std::string placement_RV;
  std::string placement_reward;
  bool switchForRate = false;

  void OnShowing(const PopupData& inData) override;
  void Click_Claim_Coins();
  void Click_Claim_Coins_Ads();
  void CompleteMethod(bool completed);

  // The picture, stem and analytics names of an index; the amount comes from the reward table.
  struct Entry {
    int picture = -1;
    std::string stem, itemType = "RewardBox", itemPlain = "RewardBox", itemVideo = "RewardBox";
  };
  static Entry EntryOf(int index);
  // The month whose calendar rewards indexes 1 to 3 pay ("yyyyMM").
  static std::string RewardMonth();

  // Built under `parent` (a scene's popup layer) and registered with that scene's manager.
  static RewardGrantedPopup* Build(eng::Transform* parent);

 private:
  void CheckAmountOfCoins();
  void CheckButtons();
  eng::Task _Defer_CheckButtons(float delayTime);
  eng::Task _Defer_Update_ShowCoins(float delayTime);
  // Saves `paid` coins with the marks; false (nothing saved) when the store refused.
  bool Pay(int paid, const std::string& itemId);
  void Check_GrantedReward();
  void Check_RateGamePopup();
  int showing_ = 0;  // counts showings: a video pays only the showing that asked for it
  std::string month_;
};

}  // namespace Kvo
