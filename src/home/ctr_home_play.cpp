// The home's play buttons: which play type starts, the tutorial before everything, Classic's
// board-size step, the daily lock and its one-time toasts, and replays paid by a video.
#include <algorithm>
#include <array>

#include "core/data.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/prefs.h"
#include "home/ctr_home.h"
#include "platform/localization.h"
#include "platform/rewarded_ads.h"
#include "core/pref_keys.h"

namespace {
using P = eng::PlayerPrefs;

// Each play button ends here in one of two ways: Play_GameMode, or a toast or early return that
// loads nothing. The buttons record the chosen type in game_mode_old, let TutorialFirst divert a
// new player, then run the checks of their own type. A finished Journey level, or a day whose
// video icon is showing, goes through ReplayByVideo, and the matching RewardClosed method starts
// the game once the video was watched. GameManager carries the choice to the play scene (mode,
// size step, level, day), so those fields must be set before the scene is loaded.
void Status(GameManager* gm) { gm->SetGameStatus(GameManager::GameState::Home_Button_Play); }

// The string is the stored key itself. Changing it would make finished levels read as 0, and
// Play_Challenge_Journey would then start their replays without a video.
std::string JourneyCompletionKey(int level) { return "complete_JourneyLevel_" + std::to_string(level); }

// A day can be unlocked or started while it lies up to today and is not won: a later day has
// no challenge yet, and a won day would pay its coins again.
bool DailyDayPlayable(const eng::DateTime& day) {
  if (!DailyCalendar::Playable(day, eng::DateTime::Now())) return false;
  // A day with no stored key reads as 0 and so counts as not won; only 2 means won.
  return P::GetInt(PrefKeys::DailyChallenge(day.Year(), day.Month(), day.Day()), 0) != 2;
}

// The play screen's date pill shows the day being played.
void SetDailyDay(GameManager* gm) { gm->dayMM_DailyChallenge = gm->date_DailyChallenge.ToString("MMMM d"); }
}  // namespace

// Levels 13 and 14 give 0 and 1 from the table rule. Level 51 gives 50 % 5 = 0, so the cycle
// starts at the smallest step.
int CtrHome::ClassicSizeStep(int stageLevel) {
  // Up to 50 the small board comes back every third level or so; then the five sizes cycle.
  static constexpr std::array<int, 16> kSmall = {3, 6, 9, 13, 16, 19, 21, 25, 28, 31, 34, 37, 40, 43, 46, 49};
  if (stageLevel <= 50) return std::find(kSmall.begin(), kSmall.end(), stageLevel) != kSmall.end() ? 0 : 1;
  const int step = (stageLevel - 1) % 5;
  // Through level 100 the largest step is replaced by step 1: level 55 has step 4 and returns 1,
  // while level 105 also has step 4 and returns 4.
  if (stageLevel <= 100 && step == 4) return 1;
  return step;
}

// The common last step. It checks neither the tutorial, the daily lock nor the day, so callers
// must have done that, and must have set the level, day or size the mode needs.
void CtrHome::Play_GameMode(int gameMode) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->game_mode = gameMode;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(SoundList::items_dice_03);
  Haptic();
  Status(gm);
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_play, false);
}

// Mode 3 is the tutorial. game_mode_old is left alone, so the type the player first asked for is
// still known after the tutorial replaces it.
void CtrHome::ClickTutorial(int tutorialType) {
  (void)tutorialType;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->game_mode = 3;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(SoundList::items_dice_03);
  Haptic();
  gm->LogEvent_FirebaseAnalytics_click_home_play_mode();
  Status(gm);
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_play, false);
}

void CtrHome::Click_Tutorial_For_Setting() {
  GameManager* gm = GameManager::Instance();
  PlayManager* pm = PlayManager::Instance();
  if (!gm || !pm) return;
  gm->tutorialType = 0;
  // The tutorial is started on whichever screen PlayManager holds as current. If that is not a
  // CtrHome, the cast gives null and only tutorialType has been reset.
  if (auto* home = dynamic_cast<CtrHome*>(pm->currentBase())) home->ClickTutorial(gm->tutorialType);
}

// Returns true when the caller must stop, either because the tutorial was started or because there
// is no manager to start anything with. Only a stored value of 1 lets play go on; a missing key or
// another value leads to the tutorial.
bool CtrHome::TutorialFirst() {
  const bool known = P::HasKey("complete_the_tutorial");
  if (known && P::GetInt("complete_the_tutorial", 0) == 1) return false;
  GameManager* gm = GameManager::Instance();
  if (!gm) return true;
  if (known) gm->game_mode = 3;
  gm->tutorialType = 0;
  ClickTutorial(0);
  return true;
}

void CtrHome::Click_Play_GameMode(int gameMode) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->game_mode = gameMode;
  gm->game_mode_old = gameMode;
  gm->Set_AB_Test_CooldownTimes_Ads(0);
  switch (gameMode) {
    case 0:
      // Classic's size step is worked out from the current stage level only on this path, and
      // before the scene loads.
      gm->game_mode_size = ClassicSizeStep(UserProgress::Current().Stage_Level());
      Play_GameMode(0);
      break;
    case 1:
      // While the button counts down or shows a completed month, the click starts nothing.
      // Otherwise the daily method applies its own tutorial, lock and day checks.
      if (!switch_Timer_Daily_Challenge) Click_DailyChallenge();
      break;
    default:
      Play_GameMode(gameMode);
      break;
  }
}

void CtrHome::ClickPlay() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->game_mode_old = 0;
  // The last board-size step stays as it was.
  if (!TutorialFirst()) Play_GameMode(0);
  gm->LogEvent_FirebaseAnalytics_click_home_play_mode();
  Status(gm);
  Haptic();
}

void CtrHome::ClickPlay_SwipyMenu() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->game_mode = 0;
  gm->LogEvent_FirebaseAnalytics_click_home_play_mode_menu();
  ClickPlay();
}

void CtrHome::Click_DailyChallenge() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Set before the tutorial check, so it holds even when the tutorial takes over.
  // _Defer_UpdatePreviousMenu reads 1 here as a return from a daily game and reopens that day's
  // month.
  gm->game_mode_old = 1;
  if (TutorialFirst()) {
    Haptic();
    return;
  }
  // Every way in (the card, the calendar page, the swipe menu, the play-type flow) meets the
  // lock the cards show.
  gm->CheckUnlockDailyChallengeMenu();
  // The lock is tested before the day, so a locked player gets the toast even when the chosen day
  // could not be played. The cards are redrawn first to match the lock.
  if (!gm->switch_Unlock_DailyChallenge) {
    CheckUnlockDailyChallengeMenu_Home();
    ShowToast(DailyChallengeLockedText());
    Haptic();
    return;
  }
  if (switch_Timer_Daily_Challenge || !DailyDayPlayable(gm->date_DailyChallenge)) {
    // Every playable day is won (the button counts down), or the day cannot be played.
  } else if (imageAdsPlayDailyChallenge && imageAdsPlayDailyChallenge->gameObject()->activeSelf()) {
    // The visible video icon decides that this day costs a video. RefreshDailyChallengeButton sets
    // it, so hiding the icon for looks alone would also make the day free.
    Click_Daily_Challenge_PreviousDays();
  } else {
    // The pill text must be written before the scene loads, as the play screen takes it from the
    // manager.
    SetDailyDay(gm);
    Play_GameMode(1);
    gm->LogEvent_FirebaseAnalytics_EventPlayDailyChallenge();
    gm->LogEvent_FirebaseAnalytics_click_home_play_mode();
    Status(gm);
  }
  Haptic();
}

void CtrHome::Click_DailyChallenge_SwipyMenu() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->game_mode = 1;
  gm->LogEvent_FirebaseAnalytics_click_home_play_mode();
  Click_DailyChallenge();
}

void CtrHome::ClickPlay_Journey() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->game_mode_old = 2;
  if (TutorialFirst()) return;
  const int next = NextJourneyLevel();
  // The last level is still playable: with a maximum of 100, level 100 starts and 101 gives the
  // finished toast.
  if (next <= gm->levelForYou_LevelMapMax) {
    // The board plays the level this button checked.
    gm->level_Journery = next;
    Play_GameMode(2);
  } else {
    ShowToast(kJourneyFinishedToast);
  }
}

void CtrHome::Play_Challenge_Journey(int level) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Stored before the branch because both ways need it: the free start uses it at once, and the
  // replay reads it only after the video has closed.
  gm->level_Journery = level;
  if (P::GetInt(JourneyCompletionKey(level), 0) <= 0)
    Click_Play_GameMode(2);
  else
    Click_Journey_Show_Ads();
  gm->LogEvent_FirebaseAnalytics_click_home_play_mode();
  Status(gm);
}

// --- replays paid by a rewarded video ---------------------------------------------------------------

bool CtrHome::ReplayByVideo(const std::string& placement, void (CtrHome::*completion)(bool)) {
  GameManager* gm = GameManager::Instance();
  if (!gm || !platform::RewardedAds::IsRewardedVideoAvailable()) return false;
  // Daily and Journey replays share this flag; both completions refuse to start a game unless it
  // is set.
  switchRewardAds_DailyChallenge_PreviousDays = true;
  gm->switch_Ads_playing = true;
  gm->Record_RV_Placement(placement);
  eng::Ref<CtrHome> self(this);
  platform::RewardedAds::ShowRewardedVideo(placement, [self, completion](bool watched) {
    if (CtrHome* home = self.get()) {
      (home->*completion)(watched);
      return;
    }
    // The home is gone; the app must still learn that the video is off the screen.
    if (GameManager* manager = GameManager::Instance()) manager->Delay_Switch_Ads_playing_false();
  });
  return true;
}

void CtrHome::Click_Daily_Challenge_PreviousDays() {
  ReplayByVideo(kPlacementDailyPrevious, &CtrHome::RewardClosed_DailyChallenge_NoCooldownTimes_Ads);
}

void CtrHome::Click_Journey_Show_Ads() {
  ReplayByVideo(kPlacementJourneyPrevious, &CtrHome::RewardClosed_Journey_NoCooldownTimes_Ads);
}

void CtrHome::RewardClosed_DailyChallenge_NoCooldownTimes_Ads(bool completed) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->Record_GameAnalytics_ad_rewarded_shown(kPlacementDailyPrevious);
  // The day is checked again because it is read when the video closes, not when it began.
  if (completed && switchRewardAds_DailyChallenge_PreviousDays && DailyDayPlayable(gm->date_DailyChallenge)) {
    const eng::DateTime& day = gm->date_DailyChallenge;
    // 1 marks a day opened by video. The check above has ruled out 2, so this write cannot erase a
    // win, and it is saved before the scene changes.
    P::SetInt(PrefKeys::DailyChallenge(day.Year(), day.Month(), day.Day()), 1);
    P::Save();
    gm->LogEvent_FirebaseAnalytics_EventPlayDailyChallenge_Ads();
    gm->Record_GameAnalytics_ad_rewarded_earned(kPlacementDailyPrevious);
    SetDailyDay(gm);
    Play_GameMode(1);
    gm->LogEvent_FirebaseAnalytics_click_home_play_mode();
    Status(gm);
  } else if (!completed && switchRewardAds_DailyChallenge_PreviousDays) {
    switchRewardAds_DailyChallenge_PreviousDays = false;
  }
  gm->Delay_Switch_Ads_playing_false();
}

void CtrHome::RewardClosed_Journey_NoCooldownTimes_Ads(bool completed) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->Record_GameAnalytics_ad_rewarded_shown(kPlacementJourneyPrevious);
  if (completed && switchRewardAds_DailyChallenge_PreviousDays) {
    gm->LogEvent_FirebaseAnalytics_EventPlayDailyChallenge_Ads();
    gm->Record_GameAnalytics_ad_rewarded_earned(kPlacementJourneyPrevious);
    // The level is still the one Play_Challenge_Journey stored before the video.
    Click_Play_GameMode(2);
    gm->LogEvent_FirebaseAnalytics_click_home_play_mode();
    Status(gm);
  } else if (!completed && switchRewardAds_DailyChallenge_PreviousDays) {
    switchRewardAds_DailyChallenge_PreviousDays = false;
  }
  gm->Delay_Switch_Ads_playing_false();
}

// --- the daily lock and the one-time toasts ------------------------------------------------------

void CtrHome::CheckUnlockDailyChallengeMenu_Home() {
  GameManager* gm = GameManager::Instance();
  // Without a manager the daily challenge is shown as locked.
  SwitchFunction_UnlockDailyChallengeMenu(gm && gm->switch_Unlock_DailyChallenge);
}

void CtrHome::SwitchFunction_UnlockDailyChallengeMenu(bool switchUnlock) {
  if (SubPanel_Unlock_DailyChallenge) SubPanel_Unlock_DailyChallenge->SetActive(!switchUnlock);
  if (Button_Play_DailyChallenge_Home) Button_Play_DailyChallenge_Home->SetActive(switchUnlock);
  if (SubPanel_Unlock_DailyChallenge_Calendar) SubPanel_Unlock_DailyChallenge_Calendar->SetActive(!switchUnlock);
  if (Button_Play_DailyChallenge_Calendar) Button_Play_DailyChallenge_Calendar->SetActive(switchUnlock);
  // Leaving here while locked keeps the one-time toast unspent for the real unlock.
  if (!switchUnlock) return;
  if (P::GetInt("setToast_UnlockedDailyChallenge", 0) <= 1 &&
      GameData::BestStageLevel() >= GameManager::kDailyChallengeUnlockLevel) {
    // Any stored value up to 1 still allows the toast; writing 2 ends it for later visits.
    P::SetInt("setToast_UnlockedDailyChallenge", 2);
    P::Save();
    ShowToast(platform::Localization::GetText("InternalNotification_Unlock_DailyChallenge_ID"));
    ShowBadge(kPageCalendar);
  }
}

void CtrHome::CheckUnlock_NewChallenge_Home() {
  const int best = GameData::BestStageLevel();
  // True at best levels 6, 11, 16 and so on; 8 gives 8 % 5 = 3 and is passed over. One key serves
  // them all, so a toast at 6 means none at 11.
  if (best >= 6 && best % 5 == 1 && P::GetInt("setToast_UnlockedNewChallenge", 0) <= 1) {
    P::SetInt("setToast_UnlockedNewChallenge", 2);
    P::Save();
    ShowToast(platform::Localization::GetText("InternalNotification_Unlock_NewChallenge_ID"));
    ShowBadge(kPageLevels);
  }
}
