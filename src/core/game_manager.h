#pragma once
// App-wide state of the game: the play type and the daily-challenge and journey context that
// screens hand to each other, the clock, the rewarded-ad timer, consent and the first-run grant,
// game-services sign-in, every analytics report, remote configuration, notifications and the
// rating prompt. Created by its first use and kept across scene loads.
#include <cstdint>
#include <functional>
#include <string>

#include "core/event.h"
#include "core/singleton.h"
#include "core/user_progress.h"
#include "engine/date_time.h"
#include "engine/task.h"

namespace platform {
enum class GameServicesError;
enum class RatePopupResult;
}  // namespace platform

class GameManager : public Singleton<GameManager> {
 public:
  // The app status set at each screen and button (not the saved board, which is ::GameState).
  enum class GameState {
    Home_Scene = 0,
    Home_Button_Play = 1,
    Play_Scene = 2,
    Play_StartGame = 3,
    Play_LoadGame = 4,
    Play_SpawnBlocks = 5,
    Play_Check_BlockNumbers = 6,
    Play_TapInput = 7,
    Play_CheckGameOver = 8,
    Play_Popup_Continue = 9,
    Play_Popup_Continue_Button_Continue_Coins = 10,
    Play_Popup_Continue_Button_Continue_Ads = 11,
    Play_Popup_Continue_Button_NoThanks = 12,
    Play_Popup_Continue_Button_Close = 13,
    Play_Popup_Pause = 14,
    Play_Popup_Pause_Button_Home = 15,
    Play_Popup_Pause_Button_Restart = 16,
    Play_Popup_Pause_Button_Resume = 17,
    Result_Scene = 18,
    Result_Button_Home = 19,
    Result_Button_Restart = 20,
    Tournament_Scene = 21,
    Tournament_Button_Join = 22,
    Play_DailyChallenge_PreviousDays = 23,
    Play_DailyChallenge_Today = 24,
  };

  using DateReceived = std::function<void()>;
  // Raised once serverTime is set at start-up. A handler added later never hears it and must
  // test dateReceived first.
  static inline Event<> OnDateReceived;

  // Leaderboard indices of the game-services configuration and their ids at the service.
  static constexpr int kLeaderboardHighScores = 0;
  static constexpr int kLeaderboardBestLevels = 1;
  static const char* LeaderboardId(int index);

  // --- state shared by the screens ---------------------------------------------------------
  int myRank_High_Scores = 0;
  int myRank_Best_Levels = 0;
  int playtime = 0;
  int playtime_begin = 0;
  int playtime_end = 0;
  int continue_no = 0;
  int continue_no_dailychallenge = 0;
  int continue_no_journey = 0;
  // Start-up sets it to 2; the same value before, so a reward doubled early is never lost.
  int ads_rewards_ratio = 2;
  int game_mode = 0;  // 0 Classic, 1 Daily challenge, 2 Journey, 3 Tutorial
  int game_mode_old = 0;
  int game_mode_size = 0;
  int roundTournament = 1;
  int skin_theme = 0;
  int maxNumberFilledBlocks = 0;
  int indexShopCategory = 0;
  bool switchHomeSceneForLeaderboard = false;
  std::string dayMM_DailyChallenge;
  eng::DateTime date_DailyChallenge;
  int goal_DailyChallenge = 0;
  eng::DateTime go_date_DailyChallenge;
  int goal_Journery = 0;
  int level_Journery = 0;
  int numberForStarExplosion = 0;
  int Stage_Level_Max = 0;
  int installationDate_Year = 0;
  int installationDate_Month = 0;
  int installationDate_Day = 0;
  int scoreForYou_Lederboard = 0;
  int rankForYou_Lederboard = 0;
  int levelForYou_LevelMapMax = 0;
  int levelForYou_LevelMap = 0;
  int scoreForYou_LevelMap = 0;
  int BackgroundTimeLapseMinimum = 15;
  eng::DateTime date_GameBackground_Start;
  eng::DateTime date_GameBackground_End;
  bool switch_Ads_playing = false;
  bool switch_ispopup = false;
  bool switch_Reward_Ads_Reward_Ad_Coins = false;
  bool switch_Show_Reward_Ad_Coins = false;
  int cooldownTimes_Ads_Reward_Ad_Coins = 180;
  float cooldownTimes_Ads = 0;
  int ab_CooldownTime_Ads = 180;
  // The daily challenge opens at this best Classic stage level, whichever way the player comes in.
  static constexpr int kDailyChallengeUnlockLevel = 5;
  bool switch_Unlock_DailyChallenge = false;
  int tutorialType = 0;
  int indexReward_Granted = 0;
  int levelReward_Granted = 0;
  eng::DateTime serverTime;  // universal time
  bool InternetConnection = false;
  bool dateReceived = false;
  bool switchAddTimeUpdate = false;
  std::string advertiser = "applovin";
  std::string AD_PLACEMENT_OR_UNIT_ID = "ADplacement";
  std::string progression3_GameAnalytics;
  int currentDayForDayilyRewards = 0;
  GameState GameStatus = GameState::Home_Scene;
  int sdkVersion = 0;
  std::string placement_Reward_Ads;
  int valueDailyChallenge_SpawnProbability_DoubleDice = 15;
  bool firebaseInitialized = false;
  bool connecting = false;
  bool connected = false;

  GameState gameStatus() const { return GameStatus; }
  void SetGameStatus(GameState state) { GameStatus = state; }

  // --- engine hooks --------------------------------------------------------------------------
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDisable() override;
  // Handles its own destruction: the singleton's shut-down flag is left alone.
  void OnDestroy() override;

  // --- start-up and app state ----------------------------------------------------------------
  void SetSystem();
  void Get_Previous_Version();
  void CheckInstallationDate();
  void Check_Journey_Levels();
  void CheckUnlockDailyChallengeMenu();
  void CheckInternetConnection();
  void CheckDataLeaderboard();
#if MERGEBOARD_DEVELOPER
  void SetInstallationDate_Add(int year, int month, int day);
  void DailyChallenge_Data_Remove_all();
#endif

  // --- rewarded ads: timer, switches, protocol -------------------------------------------------
  // The free-coins cooldown for a best stage level: 300 s up to 10, 240 s up to 20, else 180 s.
  static int CooldownForBestStageLevel(int bestStageLevel);
  void Set_AB_Test_CooldownTimes_Ads(int ab_key_value);
  void Reset_CooldownTimes_Ads();
#if MERGEBOARD_DEVELOPER
  void Reset_CooldownTimes_Ads_Set(float secTime);
#endif
  void Delay_Switch_Ads_playing_false();
  void Reset_switch_Ads_playing();

  // One rewarded video, the way every flow shows one.
  struct RewardedVideo {
    std::string placement;
    // Name the completion is reported under; empty: `placement`.
    std::string completionPlacement;
    // Report a failed show when no video is ready (most flows do).
    bool reportNotReady = true;
    // Report the earned event (which also restarts the ad timer) when watched to the end.
    bool reportEarned = true;
    std::function<void()> grant;                // watched to the end
    std::function<void(bool watched)> finished;  // after the grant, watched or not
  };
  // False when no video was ready: nothing is granted and `finished` is not called.
  bool ShowRewardedVideo(RewardedVideo request);

  // Runs `writes` (progress-record setters and keys) as one store transaction; on failure the
  // store keeps what it had, the record in memory is put back, and false is returned.
  bool WriteTogether(const char* what, const std::function<void()>& writes);

  // --- consent and the first-run grant -------------------------------------------------------
  void SetConsentStatus_True();
  void SetConsentStatus_False();
  void Get_Initial_Rewards();
  static constexpr int kInitialCoins = 1000;
  static constexpr int kInitialBoosters = 3;

  // --- game services --------------------------------------------------------------------------
  void LogIn_GameService();
  void LoginComplete(bool success);
  void Check_MyRank_Leaderboard_Best_Levels();
  void SubmitComplete_Best_Levels(bool success, platform::GameServicesError error);
  void RankLoaded_Best_Levels(int64_t rank);
  void ScoreLoaded_Best_Levels(int64_t bestLevel);
  void Check_MyRank_Leaderboard_High_Scores();
  void SubmitComplete_High_Scores(bool success, platform::GameServicesError error);
  void ScoreLoaded_High_Scores(int64_t score);
  void RankLoaded_High_Scores(int64_t rank);
  void LoadLeaderboardUsersData();
  eng::Task _Defer_GetPlayerRank_Best_Levels(float delayTime);
  // The best stage level last accepted by the leaderboard.
  static constexpr const char* kSubmittedBestLevelKey = "submitted_Best_Levels";

  // --- analytics: the first service (named events) -------------------------------------------
  void LogEvent_FirebaseAnalytics_EventConsentBegin();
  void LogEvent_FirebaseAnalytics_EventConsentComplete();
  void LogEvent_FirebaseAnalytics_EventTutorialBegin();
  void LogEvent_FirebaseAnalytics_EventTutorialComplete();
  void LogEvent_FirebaseAnalytics_first_game_play();
  void LogEvent_FirebaseAnalytics_click_home_play_mode();
  void LogEvent_FirebaseAnalytics_click_home_play_mode_menu();
  void LogEvent_FirebaseAnalytics_Event_level_play(int n_play);
  void LogEvent_FirebaseAnalytics_Event_level_play_1st(int no);
  void LogEvent_FirebaseAnalytics_Event_level_play_2nd(int no);
  void LogEvent_FirebaseAnalytics_Event_level_play_type(int n_type);
  void LogEvent_FirebaseAnalytics_EventCountPlayGame(int no);
  void LogEvent_FirebaseAnalytics_EventContinueGame_Coins();
  void LogEvent_FirebaseAnalytics_EventContinueGame_Ads();
  void LogEvent_FirebaseAnalytics_EventPlayDailyChallenge();
  void LogEvent_FirebaseAnalytics_EventPlayDailyChallenge_Ads();
  void LogEvent_FirebaseAnalytics_EventGetDailyReward(int day);
  void LogEvent_FirebaseAnalytics_EventGetDailySpin(int spin);
  void LogEvent_FirebaseAnalytics_EventEarnVirtualCurrency(int value, const std::string& currencyName);
  void LogEvent_FirebaseAnalytics_EventSpendVirtualCurrency(const std::string& itemName, int value,
                                                           const std::string& currencyName);
  void LogEvent_FirebaseAnalytics_EventAppOpen();
  void LogEvent_FirebaseAnalytics_privacy_agree();
  void LogEvent_FirebaseAnalytics_EventLogin();
  void LogEvent_FirebaseAnalytics_EventTutorial_step(int step_no);
  void LogEvent_FirebaseAnalytics_EventTutorial_skip_step(int step_no);
  void LogEvent_FirebaseAnalytics_EventTutorial_skip_total();
  void LogEvent_FirebaseAnalytics_click_home_menu_bottom(int indexMenu);
  void LogEvent_FirebaseAnalytics_Event_level_play_1st_star(int no);
  void LogEvent_FirebaseAnalytics_Event_level_play_2nd_star(int no);
  void LogEvent_FirebaseAnalytics_EventViewItemList();
  void LogEvent_FirebaseAnalytics_EventSelect_menu(int menu_no);
  void LogEvent_FirebaseAnalytics_EventLevelUp(int indexCharacter, int levelCharacter);
  void LogEvent_FirebaseAnalytics_EventPlay_n_Score(int play_n, int score);
  void LogEvent_FirebaseAnalytics_EventDailyReward_day_n(int day_n);
  void LogEvent_FirebaseAnalytics_EventUseItem(int indexItem);
  void LogEvent_FirebaseAnalytics_EventGetItem_Coins(int indexItem);
  void LogEvent_FirebaseAnalytics_EventGetItem_Ads(int indexItem);
  void LogEvent_FirebaseAnalytics_EventContinueGame(int countNo);
  void LogEvent_FirebaseAnalytics_EventRestartGame_Ads();
  void LogEvent_FirebaseAnalytics_EventStageLevel(int no);

  void Record_GameAnalytics_level_play(int64_t level_type, int level_no, int64_t playtime, const std::string& clear_result,
                                       int clear_grade, int64_t clear_point, int64_t continue_no);
  void Record_GameAnalytics_item_earn_buy(const std::string& itemname, int itemcount, int itemown,
                                          const std::string& placement);
  void Record_GameAnalytics_item_earn(const std::string& itemname, int itemcount, int itemown,
                                      const std::string& placement);
  void Record_GameAnalytics_item_earn_ad(const std::string& itemname, int itemcount, int itemown,
                                         const std::string& placement);
  void Record_GameAnalytics_item_use(const std::string& itemname, int itemcount, int itemown,
                                     const std::string& placement);

  // --- analytics: the second service (progression, resources, ads) ---------------------------
  void Event_GameAnalytics_NewProgressionEvent_Start(int gameMode, int level, int score);
  void Event_GameAnalytics_NewProgressionEvent_Complete(int gameMode, int level, int score);
  void Event_GameAnalytics_NewProgressionEvent_Fail(int gameMode, int level, int score);
  // Resource events go out 1 s later with the values of the call.
  void Event_GameAnalytics_Coins_Earned(float amountFloat, const std::string& itemTypeString,
                                        const std::string& itemIdString);
  void Event_GameAnalytics_Coins_Spent(float amountFloat, const std::string& itemTypeString,
                                       const std::string& itemIdString);
  void Event_GameAnalytics_Boosters_Earned(const std::string& currencyString, float amountFloat,
                                           const std::string& itemTypeString, const std::string& itemIdString);
  void Event_GameAnalytics_Boosters_Spent(const std::string& currencyString, float amountFloat,
                                          const std::string& itemTypeString, const std::string& itemIdString);
  void Record_RV_Placement(const std::string& placementString);
  void Record_GameAnalytics_ad_rewarded_shown(const std::string& placement);
  void Record_GameAnalytics_ad_rewarded_shown_failed(const std::string& placement);
  void Record_GameAnalytics_ad_rewarded_earned(const std::string& placement);

  // Screens call these; they send nothing.
  void Event_GameAnalytics_Continue_Used(const std::string& levelString, const std::string& valuePaidString);
  void Event_GameAnalytics_Booster_Used(const std::string& boosterTypeString, const std::string& modeString,
                                        const std::string& levelString);
  void Event_GameAnalytics_ResultStart(int level, int attemptNum, int score);
  void Event_GameAnalytics_ResultComplete(int level, int attemptNum, int score);
  void Event_GameAnalytics_Tutorial_Button_Ok();
  void Event_GameAnalytics_Tutorial_Button_Replay();
  void Event_GameAnalytics_Tutorial_Button_Skip();
  void Record_GameAnalytics_ad_rewarded_earned_Calssic_Stage_Continue(int stagelevel);
  void Record_GameAnalytics_ad_rewarded_earned_Calssic_Stage_Complete(int stagelevel);
  void Record_GameAnalytics_ad_rewarded_earned_DailyChallenge_Stage_Continue(int stagelevel);
  void Record_GameAnalytics_ad_rewarded_earned_DailyChallenge_Complete(int stagelevel);
  void Record_GameAnalytics_ad_rewarded_earned_DailyChallenge_Result(int stagelevel);
  void Record_GameAnalytics_ad_rewarded_earned_Journey_Stage_Continue(int stagelevel);
  void Record_GameAnalytics_ad_rewarded_earned_Journey_Stage_Complete(int stagelevel);
  void Record_GameAnalytics_ad_rewarded_earned_Journey_Stage_Result(int stagelevel);
  void Record_GameAnalytics_worldquest_completed(int quest_index, int day_visit, int game_no);
  void Record_GameAnalytics_dailymission_completed(int mission_index, int day_visit, int game_no);

  // --- remote configuration, notifications, rating prompt ------------------------------------
  static void MyOnRemoteConfigsUpdateFunction();
  void Set_GameAnalytics_RemoteConfigs();
  void Set_Initial_RemoteConfig_Data() {}
  void FirebaseRemoteCongfig_SetDefaults() {}
  void Load_RemoteConfig_Data() {}
  void FirebaseRemoteCongfig_RemoteConfig_Data() {}
  void CheckPermission_PostNotifications_Android13();
  void RefreshNotifications();
  void PermissionGranted(bool hasPermission, const std::string& message);
  void ForceShowRateGamePopup(float delayTime);
  void PopupClosedMethod(platform::RatePopupResult result, const std::string& message);

  // Play reminder: first after 23 h 50 min, then every 23 h 50 min.
  static constexpr int64_t kPlayReminderSeconds = 23 * 3600 + 50 * 60;
  // Seconds until the daily-reward reminder, or -1 for none (11 minutes or less left).
  static int64_t DailyRewardReminderDelay(eng::TimeSpan remaining);

 private:
  eng::Task StartupSequence();
  eng::Task FirebaseReadiness();
  eng::Task _DeferSwitchAdsPlayingFalse();
  eng::Task _DeferResourceEvent(int flow, std::string currency, float amount, std::string itemType,
                                std::string itemId);
  eng::Task _DeferRateGamePopup(float delayTime);
  void ResetAdTimer(bool withRatio);
  void AdvanceAdTimer(float dt);
  void SendFirebase(const std::string& name);
  void SendProgression(int status, int gameMode, int level, int score, bool withScore);
  void SendAdEvent(int action, const std::string& placement);
  void OnAdsInitialized();

  int remoteConfigHandler_ = 0;
  int adsInitializedHandler_ = 0;
  int adClickedHandler_ = 0;
  // serverTime is kept as its start plus the scaled seconds since, so rounding to whole
  // milliseconds never drifts frame by frame.
  eng::DateTime serverTimeBase_;
  double serverTimeSeconds_ = 0;
  eng::DateTime serverTimeShown_;
};
