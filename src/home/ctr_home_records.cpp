// The records page's tabs and the home lists' scroll requests.
#include <algorithm>

#include "core/game_manager.h"
#include "engine/date_time.h"
#include "home/ctr_home.h"
#include "home/lists/drawer_command_panel.h"
#include "home/lists/collection_grid.h"

namespace {
const char* const kRecordTitles[3] = {"RECORD", "COLLECTION", "LEADERBOARD"};

void Activate(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void CtrHome::Set_Record_Category(int n) {
  if (n < 1 || n > 3) return;
  for (size_t i = 0; i < Panel_Record_Category.size(); ++i) Activate(Panel_Record_Category[i], static_cast<int>(i) == n - 1);
  for (size_t i = 0; i < image_Record_Category.size(); ++i)
    if (image_Record_Category[i]) image_Record_Category[i]->gameObject()->SetActive(static_cast<int>(i) == n - 1);
  indexRecord_Category = n;
  if (textTitleRecord_Category) textTitleRecord_Category->text = kRecordTitles[n - 1];
  if (n == 3) Activate(Button_Leaderboard_MyRank, true);
}

void CtrHome::Close_Record_Category(int n) {
  if (n < 1 || n > 3) return;
  if (static_cast<size_t>(n - 1) < Panel_Record_Category.size()) Activate(Panel_Record_Category[static_cast<size_t>(n - 1)], false);
  if (n == 3) Activate(Button_Leaderboard_MyRank, false);
}

void CtrHome::Click_Record_Category_2() {
  Close_Record_Category(1);
  Close_Record_Category(3);
  Set_Record_Category(2);
  if (switch_Panel_Collection) return;
  switch_Panel_Collection = true;
  Activate(Panel_Collection, true);
  if (switchCollectionShow_Initial) {
    switchCollectionShow_Initial = false;
    RunTask(_Defer_DrawerCommandPanel_Collection_BottomMenu(0.25f));
  }
}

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

eng::Task CtrHome::_Defer_DrawerCommandPanel_Collection_BottomMenu(float delayTime) {
  co_await eng::Delay(delayTime);
  if (DrawerCommandPanel_Collection) DrawerCommandPanel_Collection->RequestScrollToSpecified_Collection_Home_BottomMenu(0);
  co_await eng::Delay(delayTime);
  const int year = std::max(0, eng::DateTime::Now().Year() - lists::CollectionGridLumo::kFirstYear);
  if (DrawerCommandPanel_Collection) DrawerCommandPanel_Collection->RequestSmoothScrollToSpecified_Collection_Home_BottomMenu(year);
}

eng::Task CtrHome::_Defer_DrawerCommandPanel_Leaderboard_BottomMenu(float delayTime) {
  co_await eng::Delay(delayTime);
  if (DrawerCommandPanel_Leaderboard) DrawerCommandPanel_Leaderboard->RequestSmoothScrollToSpecified_Rank_Home_BottomMenu();
}

void CtrHome::Click_Leaderboard_MyRank() {
  if (DrawerCommandPanel_Leaderboard) DrawerCommandPanel_Leaderboard->RequestSmoothScrollToSpecified_Rank_Home_BottomMenu();
}

void CtrHome::Go_DailyChallenge_Month() { Defer_Go_DailyChallenge(); }

void CtrHome::Show_LevelMap() {
  if (DrawerCommandPanel_LevelMap) DrawerCommandPanel_LevelMap->RequestSmoothScrollToSpecified_Level_Map_Home_BottomMenu();
}
