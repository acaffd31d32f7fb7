#pragma once
// The play screen's heads-up display: the screen blockers and the tap-to-play screen, the
// information panels and captions the board fills per play type, the comments and bonus
// banners, the back key, the restart and home sequences, the coin grant after a reward and the
// free-coins offer paid by a rewarded video. Every other piece of the play scene reaches it
// through CtrUI::instance(); it reaches the board only through BaseGameController::Current().
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ctr_base.h"
#include "core/event.h"
#include "engine/camera.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/text.h"
#include "play/feedback_art.h"
#include "play/hud_services.h"

class ComboEffectText;
class CountdownTimer;
class GameStarter;

class CtrUI : public CtrBase {
 public:
  // Seconds of the timed steps.
  static constexpr float kScoreCommentTime = 0.75f;
  static constexpr float kComboCommentTime = 1.f;
  static constexpr float kCommentDelay = 0.01f;
  static constexpr float kBonusLatchTime = 1.8f;
  static constexpr float kEscapeResetTime = 1.f;
  static constexpr float kCoinGrantDelay = 1.f;
  static constexpr int kRewardAdCoinsPushBack = 300;

  // The scene's HUD (searched once, again after a scene change), or null.
  static CtrUI* instance();

  // The camera's orthographic size for a screen of this width / height; the ranges are
  // half-open, so a ratio on a bound takes the size of the range above it.
  static float CameraSizeForAspect(float ratio);
  // "-" for no rank, else "#" and the ordinal ("#1st", "#12th", "#22nd").
  static std::string RankText(int rank);
  // The free-coins placement of a play type; empty in the tutorial.
  static std::string RewardAdCoinsPlacement(int gameMode);

  // Raised after a continue.
  Event<> LastChanceComplete;

  // ---- scene data ----
  eng::Ref<GameStarter> gameStarter;
  eng::Ref<eng::Image> ImageBackground;
  eng::Ref<eng::GameObject> ScreenBlocker_Tutorial;
  eng::Ref<eng::GameObject> ScreenBlocker;
  eng::Ref<eng::GameObject> ScreenTapToPlay;
  eng::Ref<eng::GameObject> Boosters_Panel;
  eng::Ref<eng::GameObject> ButtonPause;
  eng::Ref<eng::GameObject> Popup_Game_Restart;
  eng::Ref<eng::GameObject> Popup_Game_Complete;
  eng::Ref<eng::GameObject> popupBooster_1, popupBooster_2, popupBooster_3;
  eng::Ref<eng::GameObject> Panel_Star, Panel_dayMMMMd, Panel_Rank, Panel_Best;
  eng::Ref<eng::Text> textRank;
  eng::Ref<eng::Text> textDayMMMMd;
  FeedbackArtList spriteCombo;
  eng::Ref<eng::Image> imageScoreCommemt;
  FeedbackArtList spriteScoreComment;
  eng::Ref<eng::Image> imageComboCommemt;
  FeedbackArtList spriteComboComment;
  eng::Ref<ComboEffectText> _ComboEffectText;
  eng::Prefab numberTemplate;
  int gameMode = 0;
  eng::Ref<eng::GameObject> Gauge_HorizontalBar, Goal_Score_Gauge_HorizontalBar;
  eng::Ref<eng::Text> textCurrentLevel, textCurrentLevel_Daily, textCurrentLevel_Journey;
  eng::Ref<eng::GameObject> Goal_Latch, Goal_Star, Goal_Block, Goal_Stone;
  std::array<eng::Ref<eng::GameObject>, 7> Goal_Block_Sub;
  eng::Ref<eng::Text> txtGoal_Score, txtGoal_Latch, txtGoal_Star, txtGoal_Stone;
  std::array<eng::Ref<eng::Text>, 7> txtGoal_Block_Sub;
  std::array<eng::Ref<eng::Image>, 7> imageGoal_Block_Sub_Checker;
  eng::Ref<CountdownTimer> timer_Reward_Ad_Coins;
  eng::Ref<eng::GameObject> Button_Reward_Ad_Coins;
  eng::Ref<eng::Text> txt_Reward_Ad_Coins;
  int value_Reward_Ad_Coins = 50;
  bool clickbtton = false;
  bool isLucky = false, isGetStar_Double = false, isGetStar_Triple = false, isGetStar_Quadra = false,
       isGetStar_Penta = false, isGetStar_Hexa = false;
  eng::Ref<eng::Camera> mainCamera;
  bool isClick = false;
  std::string ADplacement_Reward_Ad_Coins = "RV_game_classic_reward_ad_coins";
  bool isScoreAnim = false;
  int ClickCount = 0;

  // ---- engine hooks ----
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  // ---- what the boards, the launcher and the popups call ----
  void Open_ScreenTapToPlay();
  void Close_ScreenTapToPlay();
  void GameContinue_LastChanceComplete();
  void ShowScoreComment(int stars);
  void ShowComboComment();
  void ShowAddScore(eng::RectTransform* rect, int amount);
  // The grant: coins are added and saved at once; the coin bar shows them 1 s later.
  void UpdateGetCoins(int amount);
  // Only the coin bar of a grant booked already (1 s later).
  void ShowCoinGrant();
  // The picture: a coin flight to the counter; nothing is added.
  void ClosePopup_Game_Complete(int amount);
  void OnClick_Start_AfterTutorial();
  void EscapeClick();

  // ---- feedback ----
  void LuckyBonus();
  void NextTurnReady() { isLucky = false; }
  void GetStarBonus_Double(int getStars);
  void GetStarBonus_Triple(int getStars);
  void GetStarBonus_Quadra(int getStars);
  void GetStarBonus_Penta(int getStars);
  void GetStarBonus_Hexa(int getStars);

  // ---- button handlers ----
  void Click_Home();
  void Click_Home_Tutorial();
  void Click_Home_Tutorial_Replay();
  void LoadScene_Home_Scene();
  void Goto_Home_Scene_DailyChallenge();
  void OnClick_Popup_Restart_SettingPopup();
  void OnClick_Restart_SettingPopup();
  void OnClick_Restart_DailyChallenge_AfterTutorial();
  void OnClick_Restart_SettingPopup_Ads();
  void OnClick_Home_PopupGameContinue();
  void OnClick_Restart_PopupGameContinue();
  void Click_Pause();
  void Click_Continue();
  void _OnClick_Reward_Ad_Coins();
  void ShowLeaderBoard_High_Scores();
  void ClosePopupBooster_1();
  void ClosePopupBooster_2();
  void ClosePopupBooster_3();
  void ResetPopup_Game_Complete();
  void Click_ScreenBlocker_Tutorial();
  void _Check_Button_Reward_Ad_Coins();
  void _Show_Button_Reward_Ad_Coins();
  void _Hide_Button_Reward_Ad_Coins();

  // Handlers the layout may bind that do nothing.
  void Tutorial_NextStepTutorial() {}
  void DailyChallenge_Fixed_Tutorial_Steps_Click_1() {}
  void DailyChallenge_Fixed_Tutorial_Steps_Click_2() {}
  void ClosePopupBooster_0() {}
  void Use_PressOnBooster_1_Button() {}
  void ClosePopupShopItems() {}
  void SetTurn(int value) { (void)value; }
  void SetBallCount(int value) { (void)value; }
  void SetReturnBallButton(int value) { (void)value; }
  void LoginComplete(bool success) { (void)success; }

  // ---- kept for the class's surface; nothing calls them ----
  void AddScore(int n);
  void SubmitComplete(bool success);
  eng::Task ScoreAnimCo(int n);
  eng::Task _UpdateLoadScene_Home();

  // ---- the HUD's own goal counters and bars ----
  void Update_Goal_DailyChallenge(int count, int goal);
  void Update_Goal_NewClassic(int stageExp, int maxStageExp);
  void Update_Goal_Tutorial(int countStars, int goalStars);
  void Update_Goal_Journey(int64_t stageScore, int goalScore, int countStones, int goalStones, int countStars,
                           int goalStars, const std::array<int, 7>& countBlocks, const std::array<int, 7>& goalBlocks);
  void ProgressBar_Gauge_HorizontalBar(float barValue, int stageExp, int maxStageExp);
  void ProgressBar_Gauge_HorizontalBar_Delay(float barValue, float delay, int stageExp, int maxStageExp);
  void ProgressBar_Gauge_HorizontalBar_SetText(float delay, int stageExp, int maxStageExp);
  void ProgressBar_Goal_Score_Gauge_HorizontalBar(float barValue, int stageScore, int goalScore);
  void ProgressBar_Goal_Score_Gauge_HorizontalBar_Delay(float delay, int stageScore, int goalScore);
  void ProgressBar_Goal_Score_Gauge_HorizontalBar_SetText(float delay, int stageExp, int maxStageExp, int stageScore,
                                                          int goalScore);

  // Whether a reset of the back-key count is waiting.
  bool EscapeClickPending() const;

  // Marks the saved game of the current game id over and saves it and the progress record.
  static void MarkSavedGameOver();
  // What every way home from a game in progress does first: the board stops its pending
  // level-complete flows, Classic gives back the stage experience of this visit and keeps its
  // star records, and the board is saved as it stands (not over, so Classic resumes it) now or,
  // without `saveNow`, by the caller when it leaves.
  static void KeepGameForHome(bool saveNow = true);

 private:
  static void SaveCurrentGame();
  void SetCameraSize();
  void HidePopups();
  void ShowComment(eng::Image* image, const FeedbackArtList& sprites, float showTime);
  void PopComment(eng::Image* image, float showTime);
  void StarBonus(bool& latch, int getStars);

  eng::Task CommentRoutine(eng::Ref<eng::Image> image, const FeedbackArtList* sprites, float showTime);
  eng::Task ClearLatchLater(bool* latch);
  eng::Task EscapeClickLater();
  eng::Task CoinGrantLater();
  eng::Task CoinBarLater(float delay);
  eng::Task LoadSceneLater(std::string scene, float delay);
  eng::Task HomeSequence();
  eng::Task StartAfterTutorialSequence();
  eng::Task BarLater(float delay, bool journey, float barValue, int current, int max, bool textOnly);

  uint64_t escapeClickTask_ = 0;
  HudLaunchServices launchServices_{this};
  HudBoardScreens boardScreens_{this};
};
