// The records page's tabs and the home lists' scroll requests.
#include <algorithm>

#include "board/high_score_records.h"
#include "core/calendar_date.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/pref_keys.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "engine/date_time.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "home/ctr_home.h"
#include "home/lists/collection_grid.h"
#include "home/lists/drawer_command_panel.h"
#include "home/profile/leaderboard_cache.h"
#include "home/profile/rainbow_text.h"
#include "home/profile/ranking_list.h"
#include "home/profile/trophy_tallies.h"
#include "platform/game_services.h"

namespace {
// Runs the three tabs of the records page, the best-levels rank with its counting animation, and
// the scroll requests for the home's lists. A tab click closes the other two tabs, then
// Set_Record_Category shows its own and stores the number in indexRecord_Category, which the
// leaderboard download later reads to see whether its tab is still in view. Scores and ranks come
// from stored preferences, GameManager and the game services. Waits and downloads can outlast the
// screen, so objects are checked again after them.
const char* const kRecordTitles[3] = {"RECORD", "COLLECTION", "LEADERBOARD"};

using P = eng::PlayerPrefs;
// A stored 1 lets a click go on to the sign-in check. Other values ask for a login first, and a
// missing key is handled differently by the two leaderboard buttons.
constexpr const char* kAutoLogin = "GPGS_auto_login";

// A reference that is not set is skipped, so callers can switch optional objects without testing
// each one.
void Activate(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void Put(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (t) t->text = s;
}

void PlayEffect(const std::string& effect) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(effect);
}

int RankBestLevels() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->myRank_Best_Levels : 0;
}

bool StillHome() {
  PlayManager* pm = PlayManager::Instance();
  return pm && pm->sceneType == SceneType::Home;
}
}  // namespace

// --- RECORD tab ---------------------------------------------------------------------------------

void CtrHome::Click_Record_Category_1() {
  Close_Record_Category(2);
  Close_Record_Category(3);
  Set_Record_Category(1);
}

// Opens the first tab, then fills its numbers. All four period keys come from one reading of
// today's date, so they cannot fall on different sides of midnight. Periods without a stored score
// show 0.
void CtrHome::CheckMyHighStarScores() {
  Click_Record_Category_1();
  const eng::DateTime now = eng::DateTime::Today();
  const CalendarDate today{now.Year(), now.Month(), now.Day()};
  Put(textStars_Today, std::to_string(P::GetInt(HighScoreRecords::TodayKey(today), 0)));
  Put(textStars_ThisWeek, std::to_string(P::GetInt(HighScoreRecords::ThisWeekKey(today), 0)));
  Put(textStars_ThisMonth, std::to_string(P::GetInt(HighScoreRecords::ThisMonthKey(today), 0)));
  Put(textStars_ThisYear, std::to_string(P::GetInt(HighScoreRecords::ThisYearKey(today), 0)));
  for (size_t i = 0; i < textStars_Multiple.size(); ++i)
    Put(textStars_Multiple[i], std::to_string(P::GetInt(PrefKeys::GetStarsMultiple(static_cast<int>(i) + 2), 0)));
}

void CtrHome::ShowTrophyTotals() {
  Put(textnumberOfTrophies_Gold_Total, std::to_string(P::GetInt(TrophyTallies::TotalKey("numberOfTrophies_Gold"), 0)));
  Put(textnumberOfTrophies_Silver_Total, std::to_string(P::GetInt(TrophyTallies::TotalKey("numberOfTrophies_Silver"), 0)));
  Put(textnumberOfTrophies_Bronze_Total, std::to_string(P::GetInt(TrophyTallies::TotalKey("numberOfTrophies_Bronze"), 0)));
}

// --- best-levels rank ----------------------------------------------------------------------------

void CtrHome::SetRankText_Best_Levels(const std::string& text) {
  if (rainbowRank_Best_Levels) {
    rainbowRank_Best_Levels->Set(text);
    return;
  }
  Put(textRank_Best_Levels, text);
}

// Reads from the same place SetRankText_Best_Levels writes to, so with a rainbow text present the
// result includes its markup.
std::string CtrHome::RankText_Best_Levels() const {
  if (rainbowRank_Best_Levels) return rainbowRank_Best_Levels->markup();
  return textRank_Best_Levels ? textRank_Best_Levels->text : std::string();
}

void CtrHome::CheckMyRank_Best_Levels() {
  const int r = RankBestLevels();
  // An unknown rank changes only the text; panel and medals stay as they were.
  if (r == 0) {
    SetRankText_Best_Levels("???");
    return;
  }
  Activate(SubPanel_Leaderboard_Best_Levels, true);
  // The rainbow markup goes around the final rank only; the counting steps pass plain numbers.
  SetRankText_Best_Levels(std::string(RainbowText::kOpen) + "#" + AddOrdinal(r) + RainbowText::kClose);
  if (r >= 1 && r <= 3) {
    Activate(r == 1 ? image_Medal_Gold_Best_Levels : r == 2 ? image_Medal_Silver_Best_Levels : image_Medal_Bronze_Best_Levels,
             true);
  } else {
    Activate(image_Medal_Gold_Best_Levels, false);
    Activate(image_Medal_Silver_Best_Levels, false);
    Activate(image_Medal_Bronze_Best_Levels, false);
  }
}

eng::Task CtrHome::_Defer_CheckMyRank_Best_Levels(float delayTime) {
  // Medals start hidden because the closing CheckMyRank_Best_Levels turns on just the one that was
  // earned, and it should not show before the count ends.
  Activate(image_Medal_Gold_Best_Levels, false);
  Activate(image_Medal_Silver_Best_Levels, false);
  Activate(image_Medal_Bronze_Best_Levels, false);
  // Until a rank is known, the panel shows only to players who have passed at least one level; a
  // known rank shows it regardless.
  Activate(SubPanel_Leaderboard_Best_Levels, GameData::BestStageLevel() >= 1);
  co_await eng::Delay(delayTime);
  // Read after the delay, which gives a rank still being fetched time to arrive. If it is still 0,
  // the hand icon points the player to the button.
  if (RankBestLevels() == 0) {
    SetRankText_Best_Levels("???");
    Activate(focus_Icon_Hand_Best_Levels, true);
    co_return;
  }
  Activate(SubPanel_Leaderboard_Best_Levels, true);
  Activate(focus_Icon_Hand_Best_Levels, false);
  co_await eng::Delay(0.05f);
  // Taken once for the whole count, so the three loops stay in step even if the manager's rank
  // changes meanwhile.
  const int r = RankBestLevels();
  if (r == 0) {
    SetRankText_Best_Levels("???");
    co_return;
  }
  // A negative rank ends here with no count and no change of text.
  if (r < 0) co_return;
  PlayEffect(SoundList::sound_gameover_sfx_newhighscore);
  // Up past the rank, quickly back, then the last three slowly.
  for (int v = r; v <= r + 10; ++v) {
    SetRankText_Best_Levels(std::to_string(v));
    co_await eng::Delay(0.05f);
  }
  for (int v = r + 10; v >= r + 3; --v) {
    SetRankText_Best_Levels(std::to_string(v));
    co_await eng::Delay(0.025f);
  }
  for (int v = r + 2; v >= r; --v) {
    SetRankText_Best_Levels(std::to_string(v));
    co_await eng::Delay(0.1f);
  }
  co_await eng::Delay(0.25f);
  PlayEffect(SoundList::sound_play_sfx_made_number);
  // The rank is read afresh here, so a change during the count shows in the final text. Outside
  // the home scene the step is skipped.
  if (StillHome()) CheckMyRank_Best_Levels();
}

// --- game-services leaderboards ------------------------------------------------------------------

void CtrHome::Click_Leaderboard() {
  GameManager* gm = GameManager::Instance();
  // With no stored login choice this button does nothing, while Click_Leaderboard_Best_Levels asks
  // for a login in that case.
  if (!P::HasKey(kAutoLogin)) return;
  if (P::GetInt(kAutoLogin, 0) != 1) {
    if (gm) gm->LogIn_GameService();
    return;
  }
  if (platform::GameServices::IsSignedIn()) {
    platform::GameServices::ShowLeaderboardsUI();
    P::SetInt(kAutoLogin, 1);
    P::Save();
  } else if (gm) {
    gm->LogIn_GameService();
  }
  // Reached after a login request as well as after the board was shown, so the rank is asked for
  // either way.
  if (gm) gm->Check_MyRank_Leaderboard_High_Scores();
  CheckMyRank();
}

void CtrHome::Click_Leaderboard_Best_Levels() {
  GameManager* gm = GameManager::Instance();
  if (!P::HasKey(kAutoLogin) || P::GetInt(kAutoLogin, 0) != 1) {
    if (gm) gm->LogIn_GameService();
    return;
  }
  if (platform::GameServices::IsSignedIn()) {
    platform::GameServices::ShowLeaderboardUI(GameManager::LeaderboardId(GameManager::kLeaderboardBestLevels));
    P::SetInt(kAutoLogin, 1);
    P::Save();
  } else if (gm) {
    gm->LogIn_GameService();
  }
  if (gm) gm->Check_MyRank_Leaderboard_Best_Levels();
  CheckMyRank_Best_Levels();
}

// Two requests run in turn: the scores are cached and yield the player ids, then the ids fetch the
// names. Without a sign-in it returns before the loading sign appears, so the sign cannot be left
// on.
void CtrHome::LoadLeaderboardUsersData() {
  if (!platform::GameServices::IsSignedIn()) return;
  eng::Ref<CtrHome> self(this);
  if (panelRanking) panelRanking->ShowLoading(true);
  platform::GameServices::LoadScores(leaderboardID, [self](std::vector<platform::LeaderboardScore> scores) {
    // The home may be destroyed while a request is under way, so each callback gets it from the
    // reference again and stops if it is gone.
    CtrHome* home = self.get();
    if (!home) return;
    if (scores.empty()) {
      if (home->panelRanking) home->panelRanking->ShowLoading(false);
      return;
    }
    const std::vector<std::string> ids = LeaderboardCache::WriteScores(scores);
    platform::GameServices::LoadUsers(ids, [self](std::vector<platform::UserProfile> profiles) {
      CtrHome* h = self.get();
      if (!h) return;
      // When no names arrive, the cached ones are left alone and the list is still filled, since
      // the scores were already written.
      if (!profiles.empty()) LeaderboardCache::WriteNames(profiles);
      if (h->panelRanking) {
        h->panelRanking->ShowLoading(false);
        h->panelRanking->SetData();
      }
      // The list belongs to its own tab: shown now only when that tab is the one in view.
      if (!profiles.empty() && h->indexRecord_Category == 3) Activate(h->Panel_Leaderboard, true);
    });
  });
}

// The panel opens at once, and its data is set again when the download ends. Players who are not
// signed in still get the panel, without a download.
void CtrHome::Click_Ranking() {
  if (!panelRanking) return;
  panelRanking->Open();
  LoadLeaderboardUsersData();
}

void CtrHome::Set_Record_Category(int n) {
  // Tabs count from 1 and the arrays from 0, so tab 2 uses index 1. This check also keeps the
  // title lookup inside its three entries.
  if (n < 1 || n > 3) return;
  for (size_t i = 0; i < Panel_Record_Category.size(); ++i) Activate(Panel_Record_Category[i], static_cast<int>(i) == n - 1);
  for (size_t i = 0; i < image_Record_Category.size(); ++i)
    if (image_Record_Category[i]) image_Record_Category[i]->gameObject()->SetActive(static_cast<int>(i) == n - 1);
  indexRecord_Category = n;
  if (textTitleRecord_Category) textTitleRecord_Category->text = kRecordTitles[n - 1];
  if (n == 3) Activate(Button_Leaderboard_MyRank, true);
}

// Hides a tab's panel but leaves indexRecord_Category and the tab images to Set_Record_Category,
// so a close should be followed by a set.
void CtrHome::Close_Record_Category(int n) {
  if (n < 1 || n > 3) return;
  if (static_cast<size_t>(n - 1) < Panel_Record_Category.size()) Activate(Panel_Record_Category[static_cast<size_t>(n - 1)], false);
  if (n == 3) Activate(Button_Leaderboard_MyRank, false);
}

void CtrHome::Click_Record_Category_2() {
  Close_Record_Category(1);
  Close_Record_Category(3);
  Set_Record_Category(2);
  // While this flag stays set, later clicks only switch tabs, and the list is neither shown again
  // nor scrolled.
  if (switch_Panel_Collection) return;
  switch_Panel_Collection = true;
  Activate(Panel_Collection, true);
  if (switchCollectionShow_Initial) {
    switchCollectionShow_Initial = false;
    RunTask(_Defer_DrawerCommandPanel_Collection_BottomMenu(0.25f));
  }
}

// Works like the second tab with flags of its own, so the first visit to each list gets its own
// scroll.
void CtrHome::Click_Record_Category_3() {
  Close_Record_Category(1);
  Close_Record_Category(2);
  Set_Record_Category(3);
  if (switch_Panel_Leaderboard) return;
  switch_Panel_Leaderboard = true;
  Activate(Panel_Leaderboard, true);
  if (switchLeaderboardShow_Initial) {
    switchLeaderboardShow_Initial = false;
    RunTask(_Defer_DrawerCommandPanel_Leaderboard_BottomMenu(0.25f));
  }
}

void CtrHome::Defer_Go_CurrentYear_For_Collection() { RunTask(_Defer_DrawerCommandPanel_Collection_BottomMenu(0.25f)); }

// The delay is used twice: with 0.25 the plain scroll comes after a quarter of a second and the
// smooth one after half. The panel is tested again after each wait.
eng::Task CtrHome::_Defer_DrawerCommandPanel_Collection_BottomMenu(float delayTime) {
  co_await eng::Delay(delayTime);
  if (DrawerCommandPanel_Collection) DrawerCommandPanel_Collection->RequestScrollToSpecified_Collection_Home_BottomMenu(0);
  co_await eng::Delay(delayTime);
  // The list runs from this year back to 2022: this year is its first row, not row (year - 2022).
  if (DrawerCommandPanel_Collection) DrawerCommandPanel_Collection->RequestSmoothScrollToSpecified_Collection_Home_BottomMenu(0);
}

eng::Task CtrHome::_Defer_DrawerCommandPanel_Leaderboard_BottomMenu(float delayTime) {
  co_await eng::Delay(delayTime);
  if (DrawerCommandPanel_Leaderboard) DrawerCommandPanel_Leaderboard->RequestSmoothScrollToSpecified_Rank_Home_BottomMenu();
}

// Sends the same request as the tab's first visit, but without the wait.
void CtrHome::Click_Leaderboard_MyRank() {
  if (DrawerCommandPanel_Leaderboard) DrawerCommandPanel_Leaderboard->RequestSmoothScrollToSpecified_Rank_Home_BottomMenu();
}

// Opens the month held in go_date_DailyChallenge, and half a second later moves the home to the
// calendar page.
void CtrHome::Go_DailyChallenge_Month() { Defer_Go_DailyChallenge(); }

// Only asks the level map to scroll; changing to its page is left to the caller.
void CtrHome::Show_LevelMap() {
  if (DrawerCommandPanel_LevelMap) DrawerCommandPanel_LevelMap->RequestSmoothScrollToSpecified_Level_Map_Home_BottomMenu();
}
