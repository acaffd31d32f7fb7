#pragma once
// The popup "game_continue" offered when the next piece fits nowhere: continue for coins, by a
// rewarded video while the offer allows it, or decline to the HUD's restart panel.
#include <string>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/text.h"
#include "ui/popup.h"

class BaseGameController;

namespace Kvo {

class GameContinuePopup : public Popup {
 public:
  static constexpr const char* kPopupId = "game_continue";
  static constexpr float kNoThanksDelay = 1.5f;
  static constexpr float kDeclineDelay = 0.25f;

  eng::Ref<eng::GameObject> ButtonContinue_Ads;
  eng::Ref<eng::GameObject> ButtonContinue_Coins;
  eng::Ref<eng::GameObject> ButtonNoThanks;
  eng::Ref<eng::GameObject> ButtonResult;
  eng::Ref<eng::GameObject> ButtonClose;
  eng::Ref<eng::Text> textHeader, textMessage;
  eng::Ref<eng::Text> textCoinsForContinue;
  // The coin button's face, tinted by whether the balance covers the price.
  eng::Ref<eng::Image> imageButtonCoins;
  int coinsForContinue = 50;
  bool switchRewardAds_Continue = false;
  int gameMode = 0;

  // Builds the popup's layout under `parent` (hidden until shown).
  static GameContinuePopup* Build(eng::Transform* parent);

  void OnShowing(const PopupData& inData) override;
  // The back key declines, once "No thanks" is offered.
  void OnBackKey() override;
  void CheckCoinsForContinue();
  void Check_ContinueCoins_Color();
  void Check_ContinueButtons(int n);

  void Click_Continue_Ads();
  void Click_Continue_Coins();
  void Click_NoThanks();
  void Click_Result();
  void CompleteMethod_Classic(bool completed) { CompleteMethod(completed); }
  void CompleteMethod_DailyChallenge(bool completed) { CompleteMethod(completed); }
  void CompleteMethod_Journey(bool completed) { CompleteMethod(completed); }
  void Show_Popup_Result();
  void Get_Reward_From_Ads();

  // Whether a choice made now would act: the popup is on screen and nothing was chosen yet in
  // this opening (a continue paid, a video running, or the decline under way).
  bool CanAct() const;

 private:
  eng::Task _Defer_Update_Check_ContinueButtons(float delay);
  eng::Task _Defer_Click_NoThanks(float delay);
  void CompleteMethod(bool completed);
  // The board on screen when it accepts a continue, else null (with a log line).
  static ::BaseGameController* ContinuableBoard();

  bool choiceMade_ = false;
};

}  // namespace Kvo
