/*
 * Runs the home screen from opening to closing. Awake registers the screen as the home service and
 * hooks up the language and pager events, then Start settles the dates and the stage level before
 * it refreshes buttons, ranks, the chest and rewards. After that, Update polls the back key, the
 * local date and the daily countdown, while pager events keep indexBottomMenu and the
 * daily-challenge lock in step. Managers are looked up through Instance() at each use and tested
 * for null. Values meant for other screens or popups travel through GameManager fields, such as
 * go_date_DailyChallenge and indexReward_Granted.
 */
#include "home/ctr_home.h"
#include "home/profile/profile_page.h"
#include "home/profile/trophy_tallies.h"

#include <algorithm>

#include "board/theme_controller.h"
#include "core/data.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/format.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "home/daily_reward_calendar.h"
#include "platform/haptics.h"
#include "platform/link_opener.h"
#include "platform/localization.h"
#include "platform/rating_prompt.h"
#include "ui/coin_gem.h"
#include "ui/common_ui.h"
#include "ui/game_popup.h"
#include "ui/game_popup_manager.h"
#include "ui/popup_manager.h"

namespace {
using P = eng::PlayerPrefs;

constexpr int kChestLevels = 10;  // completed journey levels per chest

Kvo::PopupManager* Popups() { return Kvo::PopupManager::Current(); }

// With no current popup manager the request is dropped with a log line, so the click handlers need
// no check of their own.
void ShowPopup(const std::string& id) {
  if (Kvo::PopupManager* popups = Popups()) {
    popups->Show(id);
    return;
  }
  eng::Debug::LogError("[PopupController] Popup with id " + id + " does not exist");
}

void PlayEffect(const std::string& effect) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(effect);
}

// An unset reference is skipped, so callers can pass optional scene objects without testing them
// first.
void SetActive(const eng::Ref<eng::GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

void OpenLink(const std::string& url) {
  platform::LinkOpener::Open(url);
  PlayEffect(SoundList::items_dice_02);
}
}  // namespace

// --- engine steps ------------------------------------------------------------------------------

void CtrHome::Awake() {
  CtrBase::Awake();
  // Other code reaches this screen through the slot. OnDestroy must give it up again, or the slot
  // would go on naming a destroyed screen.
  HomeServices::Slot::Install(gameObject(), this);
  // Before the calendar's first fill moves the button's day.
  if (GameManager* gm = GameManager::Instance()) lastPlayedDaily_ = gm->date_DailyChallenge;
  // The handler holds a Ref and tests it on each call, so a language change that arrives after
  // this object is gone does nothing.
  eng::Ref<CtrHome> home(this);
  languageHandler_ = platform::Localization::OnLanguageChanged().Add([home] {
    if (!home) return;
    home->Show_Button_Localization();
    // the journey card's button says "PLAY" in the language too
    home->RefreshJourneyButton();
  });
  // Off and on once, so each page runs its enable steps with the scene complete.
  for (auto& page : Canvas_ScrollPanel) {
    if (!page) continue;
    page->SetActive(false);
    page->SetActive(true);
  }
  if (bottomMenu) {
    // OnDestroy does not remove these two pager listeners, so the test of self is what guards
    // against an event that comes after this screen is gone.
    eng::Ref<CtrHome> self(this);
    bottomMenu->onPanelSelecting.AddListener([self] {
      if (self) self->SetBottomPanelSelecting();
    });
    bottomMenu->onPanelCentered.AddListener([self] {
      if (self) self->SetBottomPanelCentered();
    });
  }
}

void CtrHome::OnEnable() {
  if (GameManager* gm = GameManager::Instance()) gm->SetGameStatus(GameManager::GameState::Home_Scene);
  PlayManager* pm = PlayManager::Instance();
  if (pm && pm->commonUI) {
    pm->SceneCheck();
    ShowCoinBar();
  }
}

// Ends coroutines started on this component, such as the wait begun by CheckDaily, once the screen
// is switched off.
void CtrHome::OnDisable() { StopAllCoroutines(); }

void CtrHome::OnDestroy() {
  // Zero is the initial value and means Awake stored no handler, so there is nothing to remove.
  if (languageHandler_) platform::Localization::OnLanguageChanged().Remove(languageHandler_);
  HomeServices::Slot::Uninstall(this);
}

void CtrHome::Start() {
  GameManager* gm = GameManager::Instance();
  // Without a GameManager the whole opening refresh is skipped, and the panels, dates and captions
  // stay as the scene left them.
  if (!gm) return;
  UserProgress& progress = UserProgress::Current();

  switch_Panel_Collection = false;
  switch_Panel_Leaderboard = false;
  // Back from a daily game the calendar returns to the day just played.
  if (gm->game_mode_old != 1) gm->date_DailyChallenge = eng::DateTime::Today();
  gm->go_date_DailyChallenge = eng::DateTime::Today();
  // Gives the date check in Update its starting day.
  localDate_ = eng::DateTime::Today();
  RunTask(_Defer_CheckDatePicker_DailyChallenge());
  gm->CheckInstallationDate();
  SetDiceImages_Goal(progress.Stage_Level());
  gm->Check_Journey_Levels();
  if (progress.Stage_Level() <= 0) progress.SetStage_Level(1);
  // The best level reached replaces the stored stage level, and the next line lifts a zero or
  // negative result to 1. A best level of 7 gives 7, and a best level of 0 gives 1.
  progress.SetStage_Level(GameData::BestStageLevel());
  if (progress.Stage_Level() <= 0) progress.SetStage_Level(1);
  SetDiceImages_Goal(progress.Stage_Level());
  Check_BottomMenu_Notify();
  SetActive(Button_Play_Classic_Home, false);
  CheckUnlock_NewChallenge_Home();
  SetActive(Panel_DailyChallenge, true);
  // The manager's unlock check runs before the home's own. Both pager handlers keep the same
  // order.
  gm->CheckUnlockDailyChallengeMenu();
  CheckUnlockDailyChallengeMenu_Home();
  CheckMyHighStarScores();
  CheckNumberOfThropy();
  SetGameSettings();
  // CheckMyRank below prints the rank held by the manager, so the manager's check comes first.
  gm->Check_MyRank_Leaderboard_High_Scores();
  CheckMyRank();
  Check_Slider_Progress_Chest_Journey();
  Check_DailyReward();
  RunTask(_Defer_CheckMyRank_Best_Levels(2.f));
  RefreshJourneyButton();
}

void CtrHome::Update() {
  if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) HandleBackKey();
  CheckLocalDateChanged();
  if (switch_Timer_Daily_Challenge) StepDailyCountdown(eng::Time::deltaTime(), false);
}

void CtrHome::LateUpdate() {
  // What the next back-key press finds open. Panels and the quit confirmation close themselves
  // on that press, whichever of us runs first in the frame.
  PlayManager* pm = PlayManager::Instance();
  coveredAtLastFrame_ = static_cast<bool>(exitPopup_) || (pm && pm->panelBase) || ProfilePage::OverlayOpen();
}

// --- back key ------------------------------------------------------------------------------------

void CtrHome::HandleBackKey() {
  // The newest popup goes first, then an open panel; only an uncovered home asks to quit, once.
  if (Kvo::CloseNewestPopupOfScene()) return;
  PlayManager* pm = PlayManager::Instance();
  // Both the cover seen at the last frame and the present one count. A panel that closed itself on
  // this press already reads as closed here, and without the saved flag the same press would go on
  // to change the page or ask to quit.
  if (coveredAtLastFrame_ || exitPopup_ || (pm && pm->panelBase) || ProfilePage::OverlayOpen()) return;
  // Another tab goes back to Home first; only Home itself asks to quit.
  if (bottomMenu && bottomMenu->CenteredPanel() != kPageHome) {
    bottomMenu->GoToPanel(kPageHome);
    return;
  }
  // The confirmation goes under this screen's own transform when no popup layer is set.
  eng::Transform* parent = popupLayer ? popupLayer.get() : transform();
  // The reference is kept so that the next back press finds the open confirmation and does not
  // make a second one.
  exitPopup_ = eng::PrefabRegistry::Instantiate("Popup/Popup_Exit", parent);
}

// --- bottom menu --------------------------------------------------------------------------------

void CtrHome::SetBottomPanelSelecting() {
  // With no pager the index keeps its last value, which is the home page at the start.
  if (bottomMenu) indexBottomMenu = bottomMenu->CenteredPanel();
  if (GameManager* gm = GameManager::Instance()) gm->CheckUnlockDailyChallengeMenu();
  CheckUnlockDailyChallengeMenu_Home();
}

void CtrHome::SetBottomPanelCentered() {
  GameManager* gm = GameManager::Instance();
  if (bottomMenu) indexBottomMenu = bottomMenu->CenteredPanel();
  // The rank button is hidden on every page change. Only the records case turns it back on, and
  // only while the leaderboard tab (3) is selected.
  SetActive(Button_Leaderboard_MyRank, false);
  switch (indexBottomMenu) {
    case kPageStore:
      ShowCoinBar();
      // Off and on: the store page sets itself up again.
      if (!Canvas_ScrollPanel.empty() && Canvas_ScrollPanel[kPageStore]) {
        Canvas_ScrollPanel[kPageStore]->SetActive(false);
        Canvas_ScrollPanel[kPageStore]->SetActive(true);
      }
      // Hands over the first day of the month the calendar shows. The store, home, calendar and
      // records cases do this, while the levels case leaves the go date alone.
      if (gm) gm->go_date_DailyChallenge = date_switch_Timer_Daily_Challenge;
      break;
    case kPageLevels:
      ShowCoinBar();
      RunTask(_Defer_Go_DailyChallenge_For_Collection());
      CheckMyRank();
      Show_LevelMap();
      break;
    case kPageHome:
    case kPageCalendar:
      ShowCoinBar();
      RunTask(_Defer_Go_DailyChallenge_For_Collection());
      if (gm) gm->go_date_DailyChallenge = date_switch_Timer_Daily_Challenge;
      break;
    case kPageRecords:
      if (indexRecord_Category == 3) SetActive(Button_Leaderboard_MyRank, true);
      ShowCoinBar();
      if (gm) gm->go_date_DailyChallenge = date_switch_Timer_Daily_Challenge;
      break;
    default:
      ShowCoinBar();
      break;
  }
  if (gm) gm->CheckUnlockDailyChallengeMenu();
  CheckUnlockDailyChallengeMenu_Home();
  Haptic();
}

void CtrHome::SetBottomPanelIndex(int indexPanel) {
  if (bottomMenu) bottomMenu->GoToPanel(indexPanel);
}

// Turns all badges off. ShowBadge lights them again one at a time, so it has to run after this.
void CtrHome::Check_BottomMenu_Notify() {
  for (auto& badge : BottomMenu_Notify) SetActive(badge, false);
}

void CtrHome::ShowBadge(int index) {
  // A negative index stops here, before the cast to an unsigned type. An index past the end of a
  // list is ignored by the size tests below, which are separate because the badge and count lists
  // may differ in length.
  if (index < 0) return;
  const auto i = static_cast<size_t>(index);
  if (i < BottomMenu_Notify.size()) SetActive(BottomMenu_Notify[i], true);
  if (i < text_BottomMenu_Notify_Count.size() && text_BottomMenu_Notify_Count[i])
    text_BottomMenu_Notify_Count[i]->text = "!";
}

// --- popups and links ---------------------------------------------------------------------------

void CtrHome::Click_Settings() { ShowPopup("settings"); }
void CtrHome::Show_popup_settings_home() { ShowPopup("settings_home"); }
void CtrHome::Click_Select_Language() { ShowPopup("select_language"); }
void CtrHome::Show_popup_coins_shop() { ShowPopup("store"); }
void CtrHome::Show_popup_boosters_shop() { ShowPopup("store"); }
void CtrHome::Show_popup_dailyReward() { ShowPopup("daily_reward_weekly"); }
void CtrHome::Show_popup_bonusSpin() { ShowPopup("bonus_spin"); }

void CtrHome::Click_TermsOfService() { OpenLink(Data::url_terms_of_Service); }
void CtrHome::Click_PrivacyPolicy() { OpenLink(Data::url_policy); }
void CtrHome::Click_OtherGames() { OpenLink(Data::url_othergame); }
void CtrHome::Click_Facebook() { OpenLink(Data::url_facebook); }

void CtrHome::Click_Review() {
  // The manager is looked up when the result arrives, not when the prompt opens, so the callback
  // holds no pointer that could go stale in between.
  platform::RatingPrompt::Show([](platform::RatePopupResult result, const std::string& message) {
    if (GameManager* gm = GameManager::Instance()) gm->PopupClosedMethod(result, message);
  });
  PlayEffect(SoundList::items_dice_02);
}

// --- journey chest ------------------------------------------------------------------------------

void CtrHome::Check_Slider_Progress_Chest_Journey() {
  // A negative stored count is read as 0. With 7 levels the text is "7/10", there are no chests
  // and the reward button is hidden. With 23 the text is "23/10", and whole-number division gives
  // 2 chests, so the button shows.
  const int n = std::max(0, P::GetInt("progress_Chest_Journey", 0));
  // The count becomes a float before the division. Dividing whole numbers would give 0 for 7 of 10
  // and leave the slider empty.
  if (sliderProgress_Chest_Journey) sliderProgress_Chest_Journey->SetValue(static_cast<float>(n) / kChestLevels);
  if (textProgress_Chest_Journey) textProgress_Chest_Journey->text = std::to_string(n) + "/" + std::to_string(kChestLevels);
  const int chests = n / kChestLevels;
  if (text_Progress_Chest_Journey_Reward_Count) text_Progress_Chest_Journey_Reward_Count->text = std::to_string(chests);
  SetActive(Button_Progress_Chest_Journey_Reward, chests >= 1);
}

void CtrHome::Show_Reward_Progress_Chest_Journey() {
  // The reward index is set before the popup opens, so it is already in place when the popup
  // starts.
  if (GameManager* gm = GameManager::Instance()) gm->indexReward_Granted = 6;
  ShowPopup("reward_granted");
}

void CtrHome::SetIndexReward_Journey(int indexReward_Journey) {
  (void)indexReward_Journey;
  if (GameManager* gm = GameManager::Instance()) gm->indexReward_Granted = 0;
  ShowPopup("reward_granted");
}

// --- seven-day daily reward ---------------------------------------------------------------------

void CtrHome::Check_DailyReward() {
  DailyRewardCalendar* calendar = DailyRewardCalendar::Slot::Installed();
  if (!calendar) return;
  // The calendar is initialised before it is asked about its time.
  calendar->Initialize();
  if (!calendar->TimeExpired()) return;
  if (calendar->GetRemainingTimeSpan().Seconds() <= 2) RunTask(_Defer_Check_DailyReward(0.25f));
}

// Waits 0.01 seconds and then delayTime, looks the calendar up again and repeats both tests from
// Check_DailyReward. The calendar may have gone, or its timer changed, during the waits.
eng::Task CtrHome::_Defer_Check_DailyReward(float delayTime) {
  co_await eng::Delay(0.01f);
  co_await eng::Delay(delayTime);
  DailyRewardCalendar* calendar = DailyRewardCalendar::Slot::Installed();
  if (!calendar) co_return;
  if (calendar->TimeExpired() && calendar->GetRemainingTimeSpan().Seconds() <= 2) calendar->Show();
}

void CtrHome::ShowCalendar() {
  if (DailyRewardCalendar* calendar = DailyRewardCalendar::Slot::Installed()) calendar->Show();
}

void CtrHome::ResetCalendar() {
  if (DailyRewardCalendar* calendar = DailyRewardCalendar::Slot::Installed()) calendar->Reset();
}

// --- settings, gift boxes, small steps ----------------------------------------------------------

void CtrHome::SetGameSettings() {
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->PlayBGM(SoundList::sound_play_bgm_main, true);
    sound->SetBgmVolume();
    sound->SetEffectVolume();
  }
  // The stored setting says that haptics are off, so it is negated here.
  platform::Haptics::SetEnabled(!GameData::HapticOff());
  // Each call puts the look back to theme 0, whatever was stored. The dark-mode setting, the
  // manager's skin and the theme controller are set together so that they agree.
  GameData::SetDarkModeOff(false);
  if (GameManager* gm = GameManager::Instance()) gm->skin_theme = 0;
  ThemeController::Instance().SetCurrentTheme(0);
}

void CtrHome::SetDiceImages_Goal(int stageLevel) {
  (void)stageLevel;
  // Whatever the level, only the first gift box ends up visible. An empty list is fine.
  for (auto& box : GiftBox) SetActive(box, false);
  if (!GiftBox.empty()) SetActive(GiftBox[0], true);
}

void CtrHome::Load_Ranking() {
  if (GameManager* gm = GameManager::Instance()) gm->game_mode = 2;
}

void CtrHome::CheckDaily() { StartCoroutine(_Defer_CheckDaily()); }

eng::Task CtrHome::_Defer_CheckDaily() {
  co_await eng::Delay(0.3f);
  // The older daily popup only looks; nothing here changes.
  (void)P::GetString("DateReward", "");
  (void)P::GetInt("complete_the_tutorial", 0);
}

// --- Classic statistics -------------------------------------------------------------------------

std::string CtrHome::AddOrdinal(int num) {
  // Zero and negative numbers come back without a suffix.
  if (num <= 0) return std::to_string(num);
  const char* suffix = "th";
  const int hundred = num % 100;
  // Numbers ending in 11, 12 or 13 keep "th", so the last two digits are tested before the last
  // one. 21 gives "21st", but 111 leaves 11 and gives "111th".
  if (hundred < 11 || hundred > 13) {
    switch (num % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  return std::to_string(num) + suffix;
}

void CtrHome::CheckMyRank() {
  const int stage = UserProgress::Current().Stage_Level();
  if (textBestLevel_Classic) textBestLevel_Classic->text = "Lv." + std::to_string(GameData::BestStageLevel());
  if (textBestScore_Classic) textBestScore_Classic->text = std::to_string(GameData::BestScore());
  if (textCurrentLevel_Classic) textCurrentLevel_Classic->text = "Lv." + std::to_string(stage);
  GameManager* gm = GameManager::Instance();
  // Rank 0 stands for no rank and shows as "-", as it does when there is no manager. Rank 3 shows
  // as "#3rd".
  const int rank = gm ? gm->myRank_High_Scores : 0;
  const std::string rankText = rank != 0 ? "#" + AddOrdinal(rank) : "-";
  if (textRank_Classic) textRank_Classic->text = rankText;
  if (textRank_Classic_Home) textRank_Classic_Home->text = rankText;
}

// --- play-button captions -----------------------------------------------------------------------

std::string CtrHome::DailyChallengeButtonText(const std::vector<eng::DateTime>& selected) {
  std::string text = platform::Localization::GetText("Button_PLAY_ID");
  // The month's full name becomes part of the text key, as in Daily_Month_March_ID, so a text must
  // exist under each month's key. The space in " d" separates the day number from the month. An
  // empty selection leaves the play word alone.
  for (const eng::DateTime& d : selected)
    text += "\n" + platform::Localization::GetText("Daily_Month_" + d.ToString("MMMM") + "_ID") + d.ToString(" d");
  return text;
}

std::string CtrHome::DailyChallengeLockLabel() {
  return "Lv. " + std::to_string(GameManager::kDailyChallengeUnlockLevel);
}

std::string CtrHome::DailyChallengeLockedText() {
  // The level fills a placeholder in the localised text, so each language can put the number where
  // its sentence needs it.
  return eng::Format::Csharp(platform::Localization::GetText("Home_Daily_Locked_ID"),
                             GameManager::kDailyChallengeUnlockLevel);
}

// The stored value is the last level passed, so 4 gives 5. It is raised to 0 before the 1 is
// added, so -3 gives 1.
int CtrHome::NextJourneyLevel() { return std::max(P::GetInt("LevelMap_levelForYou", 0), 0) + 1; }

void CtrHome::RefreshJourneyButton() {
  if (!textPlayJourney_Home) return;
  GameManager* gm = GameManager::Instance();
  const int max = gm ? gm->levelForYou_LevelMapMax : 0;
  // The caption stops at the last level: with 100 levels and 100 stored, the next level would be
  // 101 but the button shows 100. A maximum of 0, or no manager, means no cap.
  const int level = max > 0 ? std::min(NextJourneyLevel(), max) : NextJourneyLevel();
  textPlayJourney_Home->text = platform::Localization::GetText("Button_PLAY_ID") + "\nLv." + std::to_string(level);
}

// --- feedback -------------------------------------------------------------------------------------

CommonUI* CtrHome::Overlay() {
  PlayManager* pm = PlayManager::Instance();
  return pm ? pm->GetCommonUI<CommonUI>() : nullptr;
}

void CtrHome::ShowCoinBar() {
  // Does nothing while the overlay or its coin bar is absent, so page changes can call it without
  // a check.
  if (CommonUI* ui = Overlay(); ui && ui->_CoinGem) ui->_CoinGem->Show();
}

void CtrHome::ShowToast(const std::string& text) {
  if (CommonUI* ui = Overlay()) ui->SetToast(text, 1.5f);
}

void CtrHome::Haptic() { platform::Haptics::PlayEmphasis(1, 0); }

// --- developer test level -------------------------------------------------------------------------

#ifdef MERGEBOARD_DEVELOPER
void CtrHome::Test_Button_Test_Level_Plus() {
  GameManager* gm = GameManager::Instance();
  // Without a manager the upper limit is the new value itself, so the step is not capped.
  level_test = std::min(level_test + 1, gm ? gm->Stage_Level_Max : level_test + 1);
  if (level_Test) level_Test->text = std::to_string(level_test);
}

void CtrHome::Test_Button_Test_Level_Minus() {
  level_test = std::max(level_test - 1, 1);
  if (level_Test) level_Test->text = std::to_string(level_test);
}

void CtrHome::Test_Button_Test_Level_Set() {
  GameManager* gm = GameManager::Instance();
  // A level outside 1 to Stage_Level_Max is not saved, but the home scene still reloads.
  if (gm && level_test > 0 && level_test <= gm->Stage_Level_Max) {
    // The best level has to change too. Start copies it over the stage level after the reload, so
    // setting the stage level alone would be undone.
    GameData::SetBestStageLevel(level_test);
    UserProgress::Current().SetStage_Level(level_test);
  }
  RunTask(_Defer_ReloadHome(0.5f));
}

eng::Task CtrHome::_Defer_ReloadHome(float delayTime) {
  co_await eng::Delay(delayTime);
  // The play manager is fetched after the wait, since one fetched before it might be gone by then.
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_home, false);
}
#endif

void CtrHome::CheckNumberOfThropy() {
  // The tallies are rebuilt up to today before the totals are drawn. In the other order the page
  // would show the old counts.
  TrophyTallies::Recompute(eng::DateTime::Today());
  ShowTrophyTotals();
}
