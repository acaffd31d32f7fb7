#pragma once
// The reward popup of a finished Classic stage, a won daily challenge, a cleared journey level
// or the end of the tutorial. It lives on CtrUI::Popup_Game_Complete; a board's level-complete
// flow activates that object and the popup opens itself when the board says its level is
// complete. It pays a fixed coin reward (plainly, or multiplied by a rewarded video), books the
// journey counters, the best stage level and its unlock toasts, shows the Classic block bar or
// the daily challenge's month bar with its trophies, and then returns to the home screen (the
// tutorial's popup starts the first Classic game instead).
//
// The coins are credited and saved the moment a claim is decided; the flight, the coin bar and
// the scene change follow at their usual pace. One claim per opening: a second tap, or a tap
// while a video is running, does nothing.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/canvas.h"
#include "engine/date_time.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/text.h"

class PopupGameComplete : public eng::Component {
 public:
  // Seconds of the timed steps.
  static constexpr float kBackgroundDelay = 1.5f;
  static constexpr float kFadeTime = 0.15f;
  static constexpr float kButtonPopTime = 0.25f;
  static constexpr float kHomeDelay = 1.5f;
  static constexpr float kTrophyFlightTime = 0.85f;
  static constexpr float kBarDelay = 0.1f;
  static constexpr float kToastTime = 1.5f;

  // ---- layout ----
  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::Ref<eng::GameObject> Popup_Game_Complete_Classic, Popup_Game_Complete_DailyChallenge,
      Popup_Game_Complete_Journey, Popup_Game_Complete_Tutorial;
  std::vector<eng::Ref<eng::GameObject>> PopupPanel;
  eng::Ref<eng::GameObject> btnNoThanks;
  eng::Ref<eng::Text> textLevel_Classic, textLevel_DailyChallenge, textLevel_Journey;
  eng::Ref<eng::Text> textPopupUnlocked_Classic, textPopupNewDice_Classic, textPopupPanel_Title;
  eng::Ref<eng::Text> textNumberOfstars_ThisStage;
  // The row that holds the stars text: shown where the stars mean something (Classic, Journey).
  eng::Ref<eng::GameObject> panel_Stars;
  eng::Ref<eng::Text> textNextLevel_Journey;
  eng::Ref<eng::GameObject> buttonNextLevel_Classic, buttonNextLevel_DailyChallenge, buttonNextLevel_Journey, buttonHome;
  eng::Ref<eng::GameObject> buttonStart_AfterTutorial;
  eng::Ref<eng::GameObject> panel_Reward_Coins;
  eng::Ref<eng::Text> textRewardCoins;
  eng::Ref<eng::GameObject> buttonClaimCoins;
  eng::Ref<eng::Text> textButtonClaimCoins;
  eng::Ref<eng::GameObject> buttonClaimCoins_Ads;
  eng::Ref<eng::Text> textButtonClaimCoins_Ads;
  std::vector<eng::Ref<eng::GameObject>> GiftBox;
  eng::Ref<eng::Image> imageBackground;
  // The panel that pops in, and where the confetti is thrown.
  eng::Ref<eng::RectTransform> panelContainer;
  eng::Ref<eng::Transform> effectsLayer;

  // Classic block bar.
  eng::Ref<eng::Image> imageProgressbar_Completed_Classic;
  eng::Ref<eng::Image> imageCompleted_Start_Classic;
  std::array<eng::Ref<eng::Image>, 5> imageCompleted_Classic;  // imageCompleted_0_Classic .. _4_
  eng::Ref<eng::Text> dayMax_Classic, dayCompleted_Classic;
  eng::Ref<eng::RectTransform> position_dayCompleted_Classic;
  eng::Ref<eng::GameObject> ImageClassicReward_1, EffectClassicReward_1;

  // Month bar and trophies.
  eng::Ref<eng::Image> imageProgressbar_Completed_DailyChallenge;
  std::array<eng::Ref<eng::Image>, 4> imageCompleted_DailyChallenge;  // imageCompleted_0_DailyChallenge .. _3_
  eng::Ref<eng::Text> dayMax_DailyChallenge, dayCompleted_DailyChallenge;
  eng::Ref<eng::RectTransform> position_dayCompleted_DailyChallenge;
  eng::Ref<eng::GameObject> ImageTrophy_Gold, ImageTrophy_Silver, ImageTrophy_Bronze;
  // The day won, in the trophy's place until a trophy shows there.
  eng::Ref<eng::GameObject> ImageDayWon;
  eng::Ref<eng::GameObject> EffectTrophy_1, EffectTrophy_2, EffectTrophy_3;
  eng::Ref<eng::Text> textNextLevel_DailyChallenge;

  // ---- state ----
  bool claimAlready = false;
  int amountCoins = 0;
  int levelLevelMap = 0;
  int gameMode = 0;
  eng::DateTime nextDate_DailyChallenge_Selected = eng::DateTime::Today();
  int numberOfDays_Month = 0;
  int numberOfDaysCompleted_Month = 0;
  int numberOfDaysEnabled_Month = 0;

  // Builds the popup under `parent`, inactive, with its buttons bound.
  static PopupGameComplete* Build(eng::Transform* parent);

  void OnEnable() override;
  void OnDisable() override;
  bool WantsUpdate() const override { return false; }

  void UIReset();
  void Open();
  void CheckIndexShopItems();
  void Check_Get_Coins();
  void Claim_Get_Coins();
  void SetDiceImages_Goal(int stageLevel);
  void Set_GPGS_auto_login();

  // ---- buttons ----
  void Click_Get_Coins();
  void Click_Get_Coins_Ads();
  void Click_Start_Game_After_Tutorial();
  void Click_NextLevel_Classic();
  void OnClick_Play_DailyChallenge_Next();
  void OnClick_Play_Journey_Next();
  void Click_NoThanks() {}

  // ---- video completions ----
  void CompleteMethod_Classic(bool completed) { CompleteMethod(completed); }
  void CompleteMethod_DailyChallenge(bool completed) { CompleteMethod(completed); }
  void CompleteMethod_Journey(bool completed) { CompleteMethod(completed); }

  // ---- pay-out displays ----
  void Close_Popup_Classic();
  void Close_Popup_DailyChallenge();
  void Close_Popup_Journey();
  void Load_Classic_Next_Home();

  // ---- bars and trophies ----
  void ProgressBar_Classic(float barValue);
  void CheckNumberOfThropy_ThisMonth();
  void ProgressBar_DailyChallenge(float barValue);
  void Show_Trophy_Gold();
  void Show_Trophy_Silver();
  void Show_Trophy_Bronze();
  void Reset_Trophy_Objects();

  // Whether a claim tap would act now: the popup opened for a completed level, nothing was
  // claimed yet and no video is running.
  bool CanClaim() const { return opened_ && !claimAlready && !videoRunning_; }
  bool VideoRunning() const { return videoRunning_; }

 private:
  eng::Task _Defer_CheckButtons(float delay);
  eng::Task _Defer_UpdateGetCoins(int amount);
  eng::Task _Defer_SetImageBackgroundColor(float delay);
  eng::Task _Defer_ProgressBar_Classic(float delay);
  eng::Task _Defer_ProgressBar_DailyChallenge(float delay);
  eng::Task _Update_Show_Trophy(int kind);
  eng::Task _Defer_CoinBar(float delay);
  void CompleteMethod(bool completed);
  // Books `amount` coins at once and starts the pay-out display and the way home.
  void PayOut(int amount);
  int coinsPaid_ = 0;
  // Daily challenge and Journey: the coin flight of what was paid; the claims leave.
  void FlyCoinsAndClearClaims();
  void StopTweens();
  std::string ItemId() const;
  void ShowToast(const std::string& key);

  bool opened_ = false;
  bool videoRunning_ = false;
};
