#pragma once
// The home screen "2_Home": a five-page bottom menu (store, levels, home, daily challenge,
// records) around the play buttons of the four play types. It refreshes the player's standing,
// unlock toasts, badges and the journey chest when it opens, and hands the player to the play
// scene through GameManager::game_mode.
#include <string>
#include <vector>

#include "core/ctr_base.h"
#include "core/game_manager.h"
#include "core/services_home.h"
#include "engine/date_time.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/slider.h"
#include "engine/task.h"
#include "engine/text.h"
#include "home/calendar/calendar_rules.h"
#include "home/calendar/date_picker_content.h"
#include "home/scroll_snap.h"

class CommonUI;
class PanelRanking;
class RainbowText;
namespace lists {
class DrawerCommandPanel;
}

class CtrHome : public CtrBase, public HomeServices, public DatePickerHost {
 public:
  std::string DailyChallengeTimerMonth() const override {
    return date_switch_Timer_Daily_Challenge.Year() >= 2000 ? date_switch_Timer_Daily_Challenge.ToString("yyyyMM") : std::string();
  }
  // Placements of the replays paid by a rewarded video.
  static inline const std::string kPlacementDailyPrevious = "RV_home_dailychallenge_playbutton_previous";
  static inline const std::string kPlacementJourneyPrevious = "RV_home_journey_playbutton_previous";
  static inline const std::string kJourneyFinishedToast =
      "Wow! Great. \n You have cleared all journey levels. \n Please wait for the next update!";
  // Bottom-menu pages.
  static constexpr int kPageStore = 0, kPageLevels = 1, kPageHome = 2, kPageCalendar = 3, kPageRecords = 4;

  // --- scene wiring ------------------------------------------------------------------------
  int indexBottomMenu = kPageHome;
  eng::Ref<ScrollSnap> bottomMenu;  // the pager at "SafeArea/Scroll-Snap"
  std::vector<eng::Ref<eng::GameObject>> Canvas_ScrollPanel;
  std::vector<eng::Ref<eng::GameObject>> BottomMenu_Notify;
  std::vector<eng::Ref<eng::Text>> text_BottomMenu_Notify_Count;
  eng::Ref<eng::GameObject> Panel_DailyChallenge;
  eng::Ref<eng::GameObject> Panel_Collection;
  eng::Ref<eng::GameObject> Panel_Leaderboard;
  bool switch_Panel_Collection = false;
  bool switch_Panel_Leaderboard = false;
  std::vector<eng::Ref<eng::GameObject>> GiftBox;
  eng::Ref<eng::Slider> sliderProgress_Chest_Journey;
  eng::Ref<eng::Text> textProgress_Chest_Journey;
  eng::Ref<eng::GameObject> Button_Progress_Chest_Journey_Reward;
  eng::Ref<eng::Text> text_Progress_Chest_Journey_Reward_Count;
  eng::Ref<eng::Text> level_Test;
  int level_test = 0;

  // Play buttons.
  eng::Ref<eng::GameObject> SubPanel_Unlock_DailyChallenge;
  eng::Ref<eng::GameObject> Button_Play_DailyChallenge_Home;
  // The calendar page's play button and the lock that takes its place, under the same rule.
  eng::Ref<eng::GameObject> SubPanel_Unlock_DailyChallenge_Calendar;
  eng::Ref<eng::GameObject> Button_Play_DailyChallenge_Calendar;
  eng::Ref<eng::Image> imageAdsPlayDailyChallenge;
  eng::Ref<eng::Text> textPlayDailyChallenge;
  eng::Ref<eng::Text> textPlayDailyChallenge_Home;
  eng::Ref<eng::Text> textPlayClassic;
  eng::Ref<eng::Text> textPlayClassic_Home;
  eng::Ref<eng::GameObject> Button_Play_Classic_Home;
  eng::Ref<eng::Text> textPlayJourney_Home;  // the next journey level on the Journey button
  bool switch_Timer_Daily_Challenge = false;
  bool switchRewardAds_DailyChallenge_PreviousDays = false;
  // First day of the month the calendar shows; the calendar writes it.
  eng::DateTime date_switch_Timer_Daily_Challenge;
  // The daily-challenge month calendar on page 3 and the play button's other two icons.
  eng::Ref<DatePickerSettings> DatePicker;
  eng::Ref<eng::Image> imageTimerPlayDailyChallenge;
  eng::Ref<eng::Image> imageCheckPlayDailyChallenge;
  int numberOfDays_Month = 0;
  int numberOfDaysEnabled_Month = 0;
  int numberOfDaysCompleted_Month = 0;
  bool switch_Timer_Daily_Challenge_Completed = false;
  float timer_Daily_Challenge = 0;

  // Records page and Classic statistics.
  int indexRecord_Category = 1;
  bool switchCollectionShow_Initial = true;
  bool switchLeaderboardShow_Initial = true;
  eng::Ref<eng::GameObject> Button_Leaderboard_MyRank;
  // The records tabs (1 RECORD, 2 COLLECTION, 3 LEADERBOARD).
  std::vector<eng::Ref<eng::GameObject>> Panel_Record_Category;
  std::vector<eng::Ref<eng::Image>> image_Record_Category;
  eng::Ref<eng::Text> textTitleRecord_Category;
  eng::Ref<lists::DrawerCommandPanel> DrawerCommandPanel_Collection;
  eng::Ref<lists::DrawerCommandPanel> DrawerCommandPanel_Leaderboard;
  eng::Ref<lists::DrawerCommandPanel> DrawerCommandPanel_LevelMap;
  eng::Ref<eng::Text> textBestLevel_Classic;
  eng::Ref<eng::Text> textBestScore_Classic;
  eng::Ref<eng::Text> textCurrentLevel_Classic;
  eng::Ref<eng::Text> textRank_Classic;
  eng::Ref<eng::Text> textRank_Classic_Home;
  // The game-services board of high scores.
  std::string leaderboardID = GameManager::LeaderboardId(GameManager::kLeaderboardHighScores);
  // The RECORD tab: the period records, the multi-star merges (element i: i + 2 stars) and the
  // trophy totals.
  eng::Ref<eng::Text> textStars_Today;
  eng::Ref<eng::Text> textStars_ThisWeek;
  eng::Ref<eng::Text> textStars_ThisMonth;
  eng::Ref<eng::Text> textStars_ThisYear;
  std::vector<eng::Ref<eng::Text>> textStars_Multiple;
  eng::Ref<eng::Text> textnumberOfTrophies_Gold_Total;
  eng::Ref<eng::Text> textnumberOfTrophies_Silver_Total;
  eng::Ref<eng::Text> textnumberOfTrophies_Bronze_Total;
  // The best-levels rank widget.
  eng::Ref<eng::GameObject> SubPanel_Leaderboard_Best_Levels;
  eng::Ref<eng::Text> textRank_Best_Levels;
  eng::Ref<RainbowText> rainbowRank_Best_Levels;  // draws the rank's rainbow tag
  eng::Ref<eng::GameObject> image_Medal_Gold_Best_Levels;
  eng::Ref<eng::GameObject> image_Medal_Silver_Best_Levels;
  eng::Ref<eng::GameObject> image_Medal_Bronze_Best_Levels;
  eng::Ref<eng::GameObject> focus_Icon_Hand_Best_Levels;
  // The players the game services last handed out.
  eng::Ref<PanelRanking> panelRanking;

  // Where the quit confirmation is made.
  eng::Ref<eng::Transform> popupLayer;

  // --- engine steps ---------------------------------------------------------------------------
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  // --- bottom menu, badges, popups, links -----------------------------------------------------
  void SetBottomPanelSelecting();
  void SetBottomPanelCentered();
  void SetBottomPanelIndex(int indexPanel);
  void Check_BottomMenu_Notify();
  void Click_Settings();
  void Show_popup_settings_home();
  void Click_Select_Language();
  void Show_popup_coins_shop();
  void Show_popup_boosters_shop();
  void Show_popup_dailyReward();
  void Show_popup_bonusSpin();
  void Click_TermsOfService();
  void Click_PrivacyPolicy();
  void Click_OtherGames();
  void Click_Facebook();
  void Click_Review();
  void Check_Slider_Progress_Chest_Journey() override;
  void Show_Reward_Progress_Chest_Journey();
  void SetIndexReward_Journey(int indexReward_Journey);
  void Check_DailyReward();
  void ShowCalendar();
  void ResetCalendar();
  void SetGameSettings() override;
  void SetDiceImages_Goal(int stageLevel);
  void Load_Ranking();
  void CheckDaily();
  void CheckMyRank();
  // Rewrites the trophy flags and tallies from the daily-challenge days.
  void CheckNumberOfThropy() override;
  static std::string AddOrdinal(int num);
  void GoToPanel(int index) override { SetBottomPanelIndex(index); }

  // --- records tabs and the home lists (ctr_home_records.cpp) ----------------------------------
  void Click_Record_Category_1();
  void Click_Record_Category_2();
  void Click_Record_Category_3();
  void Set_Record_Category(int n);
  void Close_Record_Category(int n);
  void Click_Leaderboard_MyRank();
  // Selects the RECORD tab and shows the records of today, this week, this month, this year.
  void CheckMyHighStarScores();
  void CheckMyRank_Best_Levels();
  void Click_Leaderboard();
  void Click_Leaderboard_Best_Levels();
  // Loads the high-score board and its players' names into the cache, then shows them.
  void LoadLeaderboardUsersData();
  void Defer_Go_CurrentYear_For_Collection();
  // The records tab's players button: the ranking panel, refreshed from the services.
  void Click_Ranking();
  // The rank text as the widget shows it (its tags are drawn by the rainbow label).
  std::string RankText_Best_Levels() const;
  // A month's Go button of the collection: the calendar opens on that month.
  void Go_DailyChallenge_Month();
  // The levels page brings the level map to the player's next level.
  void Show_LevelMap();

  // --- the daily play button and the calendar ---------------------------------------------------
  void SetMonthCounts(int days, int enabled, int completed) override;
  void SetDate_switch_Timer_Daily_Challenge(const eng::DateTime& monthFirst) override;
  void ShowAllSelectedDates() override;
  void ShowAllSelectedDates_SelectionChanged() override;
  void ShowAllSelectedDates_Completed();
  void OnDisplayChanged();
  void Show_Button_Localization();
  void UpdatePreviousMenu();
  void Defer_Go_DailyChallenge();
  void SetIndexReward_Trophy(int indexReward) override;
  void SelectDateRange();
  void DailyChallenge_Data_Win_a_day() override;
  DatePickerContent* CalendarBody() const;
  // The button's look, as the last refresh or countdown step left it.
  DailyCalendar::ButtonLook DailyButtonLook() const { return dailyLook_; }
#ifdef MERGEBOARD_DEVELOPER
  void Test_Button_Test_Level_Plus();
  void Test_Button_Test_Level_Minus();
  void Test_Button_Test_Level_Set();
#endif

  // --- play flows -------------------------------------------------------------------------------
  void Click_Play_GameMode(int gameMode);
  void ClickPlay();
  void ClickPlay_SwipyMenu();
  void Click_DailyChallenge();
  void Click_DailyChallenge_SwipyMenu();
  void ClickPlay_Journey() override;
  void Play_Challenge_Journey(int level) override;
  void Click_Journey_Show_Ads();
  void Click_Daily_Challenge_PreviousDays();
  void ClickTutorial(int tutorialType) override;
  void Click_Tutorial_For_Setting();
  void CheckUnlockDailyChallengeMenu_Home();
  void CheckUnlock_NewChallenge_Home();
  void RewardClosed_DailyChallenge_NoCooldownTimes_Ads(bool completed);
  void RewardClosed_Journey_NoCooldownTimes_Ads(bool completed);

  // The shared overlay, or null while the app has none.
  static CommonUI* Overlay();
  // Board-size step of a Classic game at stage level s.
  static int ClassicSizeStep(int stageLevel);
  // The journey level the Journey button plays next (the stored progress may be negative).
  static int NextJourneyLevel();
  // The daily play button's text for the selected days: "PLAY", then a line per day.
  static std::string DailyChallengeButtonText(const std::vector<eng::DateTime>& selected);
  // The lock's caption ("Lv. 5") and the toast of a tap on a locked way in.
  static std::string DailyChallengeLockLabel();
  static std::string DailyChallengeLockedText();

 private:
  void Play_GameMode(int gameMode);
  void SwitchFunction_UnlockDailyChallengeMenu(bool switchUnlock);
  bool TutorialFirst();  // true when the tutorial was started instead
  void ShowBadge(int index);
  void ShowCoinBar();
  void ShowToast(const std::string& text);
  void Haptic();
  void RefreshJourneyButton();
  void RefreshDailyChallengeButton(bool hideIcons);
  void StepDailyCountdown(float deltaTime, bool now);
  void CheckLocalDateChanged();
  void CopyDailyText();
  void SetDailyIcons(bool ads, bool timer, bool check);
  void HandleBackKey();
  bool ReplayByVideo(const std::string& placement, void (CtrHome::*completion)(bool));

  eng::Task _Defer_CheckDatePicker_DailyChallenge();
  eng::Task _Defer_UpdatePreviousMenu(float delayTime);
  eng::Task _Defer_Go_DailyChallenge_For_Collection();
  eng::Task _Defer_Go_DailyChallenge(int goYear, int goMonth, float delayTime);
  eng::Task _Defer_Check_DailyReward(float delayTime);
  eng::Task _Defer_CheckDaily();
  eng::Task _Defer_DrawerCommandPanel_Collection_BottomMenu(float delayTime);
  eng::Task _Defer_DrawerCommandPanel_Leaderboard_BottomMenu(float delayTime);
  eng::Task _Defer_CheckMyRank_Best_Levels(float delayTime);
  void ShowTrophyTotals();
  void SetRankText_Best_Levels(const std::string& text);
#ifdef MERGEBOARD_DEVELOPER
  eng::Task _Defer_ReloadHome(float delayTime);
#endif

  eng::Ref<eng::GameObject> exitPopup_;
  bool coveredAtLastFrame_ = false;  // a panel or the quit confirmation was open
  DailyCalendar::ButtonLook dailyLook_ = DailyCalendar::ButtonLook::Play;
  eng::DateTime localDate_;  // the day the calendar was last filled for
  int languageHandler_ = 0;
  eng::DateTime lastPlayedDaily_;  // the daily day played before this home opened
};
