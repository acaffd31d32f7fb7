// The home lists on the real home pages: the level map, the computed leaderboard and the trophy
// collection, with their command panels' scroll requests.
#include <climits>
#include <string>

#include "engine/image.h"
#include "home/calendar/date_picker_content.h"
#include "home/lists/collection_grid.h"
#include "home/lists/drawer_command_panel.h"
#include "home/lists/leaderboard_grid.h"
#include "home/lists/level_map_grid.h"
#include "home/lists/list_scene_entry.h"
#include "home_fixture.h"

namespace {
using P = eng::PlayerPrefs;
using lists::CollectionGridLumo;
using lists::LeaderboardGridLumo;
using lists::LeaderboardViewsHolder;
using lists::LevelMapGridLumo;
using lists::LevelMapViewsHolder;

// An unset reference reads as off, just like a hidden object, so callers need no null check for
// parts a row may lack.
bool On(const eng::Ref<eng::Image>& i) { return i && i->gameObject()->activeSelf(); }
bool On(const eng::Ref<eng::Button>& b) { return b && b->gameObject()->activeSelf(); }
bool On(const eng::Ref<eng::RectTransform>& r) { return r && r->gameObject()->activeSelf(); }

// The finders look their list up on each call, so they keep working after RestartHome. The row
// helpers scroll the list themselves, which means that reading a row also moves it.
class HomeListsTest : public HomeTest {
 protected:
  LevelMapGridLumo* Map() { return eng::Object::FindObjectOfType<LevelMapGridLumo>(); }
  LeaderboardGridLumo* Board() { return eng::Object::FindObjectOfType<LeaderboardGridLumo>(); }
  CollectionGridLumo* Collection() { return eng::Object::FindObjectOfType<CollectionGridLumo>(); }

  // The bound row of an item after a jump there.
  template <class Holder>
  Holder* RowAt(lists::ListAdapter* list, int index) {
    // Puts the item in the middle of the view, then runs a frame so that its row is laid out and
    // bound. The cast gives null when no row is visible for the index or it is of another type.
    // Rows are recycled, so use the result before jumping elsewhere.
    list->ScrollTo(index, 0.5f, 0.5f);
    engine->StepFrames(1);
    return dynamic_cast<Holder*>(list->GetItemViewsHolderIfVisible(index));
  }
  // The map runs from level 50 at the top down to level 1: level 50 is index 0, level 20 is index
  // 30 and level 1 is index 49.
  LevelMapViewsHolder* Level(int level) { return RowAt<LevelMapViewsHolder>(Map(), 50 - level); }

  // Time is stepped after each action so the records page is up before its category is chosen, and
  // the leaderboard has settled before the caller reads it.
  void OpenLeaderboard(CtrHome* ctr) {
    ctr->SetBottomPanelIndex(CtrHome::kPageRecords);
    engine->StepSeconds(0.5f);
    ctr->Click_Record_Category_3();
    engine->StepSeconds(1.5f);
  }
};

TEST_F(HomeListsTest, LevelMapRowsShowPassedCurrentAndLockedLevelsWithTheirChests) {
  GameData::SetBestStageLevel(11);  // levels 1..10 passed, 11 current
  CtrHome* ctr = StartHome();
  ASSERT_NE(ctr, nullptr);
  ASSERT_NE(Map(), nullptr);
  EXPECT_EQ(Map()->GetItemsCount(), 50);
  // The header counts passed levels, one less than the best level: 11 gives 10.
  EXPECT_EQ(Map()->levelForYouText->text, "10");
  // Scale and background tell the three states apart: 0.9 for passed, 1 with an opaque background
  // for current, 0.8 for locked. A chest is claimable when its level is passed and locked when its
  // level is. Among these levels 5, 10 and 15 have a first chest and only 10 has a second.
  struct Case {
    int level;
    bool lock, checker;
    float scale, bgAlpha;
    bool chest1, chest2, claimable1, chestLock1;
  } cases[] = {
      {10, false, true, 0.9f, 0, true, true, true, false},     // passed, both chests claimable
      {5, false, true, 0.9f, 0, true, false, true, false},     // passed, one chest
      {11, false, false, 1.f, 1, false, false, false, false},  // current, no chest
      {15, true, false, 0.8f, 0, true, false, false, true},    // locked, its chest locked
      {1, false, true, 0.9f, 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    LevelMapViewsHolder* row = Level(c.level);
    ASSERT_NE(row, nullptr) << c.level;
    EXPECT_EQ(row->levelText->text, std::to_string(c.level));
    EXPECT_EQ(On(row->levelImage_Lock), c.lock) << c.level;
    EXPECT_EQ(On(row->levelImage_Checker), c.checker) << c.level;
    EXPECT_FLOAT_EQ(row->levelImage->transform()->localScale().x, c.scale) << c.level;
    EXPECT_FLOAT_EQ(row->backgroundImage->color.a, c.bgAlpha) << c.level;
    EXPECT_EQ(On(row->Reward_1), c.chest1) << c.level;
    EXPECT_EQ(On(row->Reward_2), c.chest2) << c.level;
    if (c.chest1) {
      EXPECT_EQ(On(row->Button_Reward_1), c.claimable1) << c.level;
      EXPECT_EQ(On(row->Reward_1_LockImage), c.chestLock1) << c.level;
      // Shown once: the chest's key exists unclaimed.
      EXPECT_TRUE(P::HasKey(LevelMapGridLumo::RewardKey(c.level, 1))) << c.level;
      // The default of -1 keeps a missing key apart from a stored 0, which means shown but not
      // paid.
      EXPECT_EQ(P::GetInt(LevelMapGridLumo::RewardKey(c.level, 1), -1), 0) << c.level;
    } else {
      // A row without a chest must not leave a key in the store.
      EXPECT_FALSE(P::HasKey(LevelMapGridLumo::RewardKey(c.level, 1))) << c.level;
    }
  }
}

TEST_F(HomeListsTest, WithNoBestLevelOnlyLevelOneIsCurrentAndNoChestIsClaimable) {
  CtrHome* ctr = StartHome();
  ASSERT_NE(ctr, nullptr);
  LevelMapViewsHolder* first = Level(1);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(On(first->levelImage_Lock));
  EXPECT_FALSE(On(first->levelImage_Checker));
  // Levels 5 and 10 carry chests, so they show that a chest on a locked level offers no claim
  // button.
  for (int level : {2, 5, 10}) {
    LevelMapViewsHolder* row = Level(level);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(On(row->levelImage_Lock)) << level;
    EXPECT_FALSE(On(row->Button_Reward_1)) << level;
  }
}

TEST_F(HomeListsTest, AChestTapAsksThePopupForItsLevelAndAPullShowsTheStoredState) {
  // Best 21 means level 20 is passed, so its second chest can be claimed.
  GameData::SetBestStageLevel(21);
  CtrHome* ctr = StartHome();
  ASSERT_NE(ctr, nullptr);
  // A recycled row acts on the level it shows now: bind level 20 after other levels.
  Level(5);
  Level(30);
  LevelMapViewsHolder* row = Level(20);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(On(row->Button_Reward_2));
  row->Button_Reward_2->onClick.Invoke();
  EXPECT_EQ(gm()->levelReward_Granted, 20);
  EXPECT_EQ(gm()->indexReward_Granted, 5);
  // The check mark appears with the tap, before any payment is stored. The stored key is still 0,
  // and the next binding goes by the key.
  EXPECT_TRUE(On(row->Reward_2_CheckImage));
  EXPECT_FALSE(On(row->Button_Reward_2));

  auto* entry = eng::Object::FindObjectOfType<lists::LevelMapGridLumoSceneEntry>();
  ASSERT_NE(entry, nullptr);
  // Not paid yet: the next binding shows it claimable again.
  entry->OnPullReleased(+1);
  engine->StepSeconds(1.5f);
  EXPECT_EQ(Map()->GetItemsCount(), 50);  // the pull inserts nothing
  // Fetched anew, because after the pull the level may be shown by a different row object.
  row = Level(20);
  EXPECT_TRUE(On(row->Button_Reward_2));
  // Paid by the popup: the check mark after a pull.
  P::SetInt(LevelMapGridLumo::RewardKey(20, 2), 1);
  // A pull in the other direction must rebind the rows just the same.
  entry->OnPullReleased(-1);
  engine->StepSeconds(1.5f);
  row = Level(20);
  EXPECT_TRUE(On(row->Reward_2_CheckImage));
  EXPECT_FALSE(On(row->Button_Reward_2));
}

TEST_F(HomeListsTest, LevelMapRowsAreClampedToTheLastLevel) {
  CtrHome* ctr = StartHome();
  ASSERT_NE(ctr, nullptr);
  lists::DrawerCommandPanel* drawer = ctr->DrawerCommandPanel_LevelMap.get();
  ASSERT_NE(drawer, nullptr);
  // The count is typed as text. 500 is cut to the 50 levels there are, while a negative number or
  // text that is no number gives an empty list.
  struct Case { const char* count; int rows; } cases[] = {{"500", 50}, {"20", 20}, {"-3", 0}, {"abc", 0}};
  for (const Case& c : cases) {
    drawer->setCountPanel.text = c.count;
    drawer->RequestChangeItemCountToSpecified();
    EXPECT_EQ(Map()->GetItemsCount(), c.rows) << c.count;
  }
}

TEST_F(HomeListsTest, LeaderboardShowsThePlayerAmongComputedNeighboursForSmallAndHugeScores) {
  // The computed rivals score 2000000 - 2k for k = 1, 2 and so on, and the player ranks one below
  // the rivals with a strictly higher score, so ties go to the player. For 1234 the rivals up to k
  // = 999382 are ahead, giving rank 999383. For 1999998 the best rival only ties, giving rank 1.
  // INT_MAX checks that a huge score does not upset the sum.
  struct Case { int score; int rank; } cases[] = {
      {0, 1000000}, {7, 999997}, {1234, 999383}, {1999998, 1}, {2000001, 1}, {INT_MAX, 1}};
  for (const Case& c : cases) {
    P::SetInt("Leaderboard_scoreForYou", c.score);
    CtrHome* ctr = RestartHome();
    ASSERT_NE(ctr, nullptr);
    OpenLeaderboard(ctr);
    LeaderboardGridLumo* board = Board();
    ASSERT_NE(board, nullptr) << c.score;
    EXPECT_EQ(P::GetInt("Leaderboard_rankForYou", -1), c.rank) << c.score;
    EXPECT_EQ(board->rankForYouText->text, "#" + std::to_string(c.rank));
    // Ranks start at one and indexes at zero, so the player's row is at rank - 1.
    auto* you = RowAt<LeaderboardViewsHolder>(board, c.rank - 1);
    ASSERT_NE(you, nullptr) << c.score;
    EXPECT_EQ(you->nameText->text, "You");
    EXPECT_EQ(you->rankText->text, "#" + std::to_string(c.rank));
    // The player's own score is written with a leading space, the rivals' scores without one.
    EXPECT_EQ(you->scoreText->text, " " + std::to_string(c.score));
    EXPECT_FALSE(you->flagImage->gameObject()->activeSelf());
    // The rows above and below run on without a gap: k = R - 1 above, k = R below.
    if (c.rank > 1) {
      auto* above = RowAt<LeaderboardViewsHolder>(board, c.rank - 2);
      ASSERT_NE(above, nullptr);
      EXPECT_EQ(above->rankText->text, "#" + std::to_string(c.rank - 1));
      // For score 7 at rank 999997 the row above is k = 999996 with 2000000 - 1999992 = 8, and the
      // row below is k = 999997 with 6, so the player fits exactly between them.
      EXPECT_EQ(above->scoreText->text, std::to_string(2000000 - 2 * (c.rank - 1)));
      EXPECT_FALSE(above->nameText->text.empty());
    }
    // Rank 1000000 is the last row of the list, so nothing follows it.
    if (c.rank < 1000000) {
      auto* below = RowAt<LeaderboardViewsHolder>(board, c.rank);
      ASSERT_NE(below, nullptr);
      EXPECT_EQ(below->rankText->text, "#" + std::to_string(c.rank + 1));
      EXPECT_EQ(below->scoreText->text, std::to_string(2000000 - 2 * c.rank));
      EXPECT_TRUE(below->flagImage->gameObject()->activeSelf());
    }
  }
}

TEST_F(HomeListsTest, TrophyCollectionHasAYearRowPerYearSince2022WithNestedTrophies) {
  CtrHome* ctr = StartHome();
  ASSERT_NE(ctr, nullptr);
  // Written after the home start rewrote the flags from the day keys; the rows read them when
  // they bind. 2024: June bronze and gold without silver, May gold only, April all three,
  // March bronze 2.
  P::SetInt(lists::TrophyMonthKey("Bronze", 2024, 6), 1);
  P::SetInt(lists::TrophyMonthKey("Gold", 2024, 6), 1);
  P::SetInt(lists::TrophyMonthKey("Gold", 2024, 5), 1);
  // The one month with a full set, and so the only one expected to show silver and gold.
  for (const char* k : {"Bronze", "Silver", "Gold"}) P::SetInt(lists::TrophyMonthKey(k, 2024, 4), 1);
  P::SetInt(lists::TrophyMonthKey("Bronze", 2024, 3), 2);
  ctr->SetBottomPanelIndex(CtrHome::kPageRecords);
  engine->StepSeconds(0.5f);
  Tap("Btn_Record_Category_2");  // the page opens on the player's records
  engine->StepSeconds(1.0f);
  CollectionGridLumo* list = Collection();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetItemsCount(), 5);  // 2026 .. 2022 on 16 March 2026
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list->Data[static_cast<size_t>(i)].title, std::to_string(2026 - i));

  auto* y2026 = RowAt<lists::ChildAdapterViewsHolder>(list, 0);
  ASSERT_NE(y2026, nullptr);
  // Cells run from December at 0 to January at 11, so month m is cell 12 - m and March is cell 9.
  ASSERT_EQ(y2026->childGrid->GetItemsCount(), 12);
  // The fake date is in March 2026. Later months are grey and have no Go button, the current month
  // has its own tint, and past months are white. The current and the past months can be opened.
  struct MonthCase { int cell; const char* month; eng::Color color; bool go; } months[] = {
      {0, "Dec.", {0.7f, 0.7f, 0.7f, 1}, false}, {8, "Apr.", {0.7f, 0.7f, 0.7f, 1}, false},
      {9, "Mar.", {0.6f, 1, 1, 1}, true}, {10, "Feb.", {1, 1, 1, 1}, true}, {7, "May", {0.7f, 0.7f, 0.7f, 1}, false}};
  for (const MonthCase& m : months) {
    lists::MyCellViewsHolder* cell = y2026->childGrid->Cell(m.cell);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textMonth->text, m.month);
    EXPECT_EQ(cell->textYear->text, "2026");
    EXPECT_EQ(cell->image->color, m.color) << m.month;
    EXPECT_EQ(cell->button_Go->gameObject()->activeSelf(), m.go) << m.month;
  }

  auto* y2024 = RowAt<lists::ChildAdapterViewsHolder>(list, 2);
  ASSERT_NE(y2024, nullptr);
  // Trophies show only as an unbroken chain from bronze upwards. June lacks silver, so its gold
  // stays hidden, and May has gold alone, so it shows the question mark. Only a stored 1 counts:
  // March, with bronze 2, is treated like January, which has nothing.
  struct TrophyCase { int month; bool bronze, silver, gold, question; } trophies[] = {
      {6, true, false, false, false}, {5, false, false, false, true}, {4, true, true, true, false},
      {3, false, false, false, true}, {1, false, false, false, true}};
  for (const TrophyCase& t : trophies) {
    lists::MyCellViewsHolder* cell = y2024->childGrid->Cell(12 - t.month);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(On(cell->imageTrophy_Bronze), t.bronze) << t.month;
    EXPECT_EQ(On(cell->imageTrophy_Silver), t.silver) << t.month;
    EXPECT_EQ(On(cell->imageTrophy_Gold), t.gold) << t.month;
    EXPECT_EQ(On(cell->imageTrophy_question), t.question) << t.month;
    EXPECT_TRUE(cell->button_Go->gameObject()->activeSelf());
  }
  // Go on March 2024: the daily challenge's date and the calendar page.
  y2024->childGrid->Cell(9)->button_Go->onClick.Invoke();
  // A month cell stands for the first day of its month, and the calendar page must open on that
  // same date.
  EXPECT_EQ(gm()->go_date_DailyChallenge, eng::DateTime(2024, 3, 1));
  engine->StepSeconds(1.f);
  EXPECT_EQ(ctr->indexBottomMenu, CtrHome::kPageCalendar);
  ASSERT_NE(ctr->CalendarBody(), nullptr);
  EXPECT_EQ(ctr->CalendarBody()->DisplayDate(), eng::DateTime(2024, 3, 1));

  // One row for each year from 2022 to the clock's year, both included: 2030 gives 2030 - 2022 + 1
  // = 9. A clock set before 2022 gives an empty list, not a negative count.
  struct YearCase { int year; int rows; } years[] = {{2022, 1}, {2021, 0}, {2030, 9}};
  for (const YearCase& y : years) {
    eng::Clock::SetFake(LocalMillis(y.year, 6, 1, 12, 0, 0), 60);
    // The clock is changed under an existing list, so the years have to be computed again
    // explicitly.
    list->ResetYears();
    EXPECT_EQ(list->GetItemsCount(), y.rows) << y.year;
  }
}

TEST_F(HomeListsTest, ScrollRequestsCentreTheRowsOfTheStoredRankAndLevel) {
  CtrHome* ctr = StartHome();
  ASSERT_NE(ctr, nullptr);
  OpenLeaderboard(ctr);
  lists::DrawerCommandPanel* board = ctr->DrawerCommandPanel_Leaderboard.get();
  lists::DrawerCommandPanel* map = ctr->DrawerCommandPanel_LevelMap.get();
  ASSERT_NE(board, nullptr);
  ASSERT_NE(map, nullptr);
  struct Case {
    const char* what;
    lists::DrawerCommandPanel* drawer;
    int score;        // "Leaderboard_scoreForYou" (-1: no stored rank)
    int levelsReached;
    // A pointer to the request method lets one loop drive the different requests of both panels.
    void (lists::DrawerCommandPanel::*request)();
    // The index expected in the middle afterwards. On the map index 50 - level applies, so 44 is
    // level 6 and 39 is level 11, the level after ten reached ones. For score 1234 the rank is
    // 999383 and the player's index 999382, so the expected 999381 is the row just above the
    // player.
    int row;
  } cases[] = {
      {"initial show, no rank", board, -1, 0, &lists::DrawerCommandPanel::RequestScrollToSpecified_Rank_InitialShow, 999995},
      {"game initial, rank 1000", board, 1998000, 0, &lists::DrawerCommandPanel::RequestSmoothScrollToSpecified_Rank_Game_Initial, 2008},
      {"game initial, rank 1001", board, 1997998, 0, &lists::DrawerCommandPanel::RequestSmoothScrollToSpecified_Rank_Game_Initial, 9},
      {"level map, none reached", map, 0, 0, &lists::DrawerCommandPanel::RequestScrollToSpecified_Level_Map_Home_BottomMenu, 44},
      {"level map, 10 reached", map, 0, 10, &lists::DrawerCommandPanel::RequestScrollToSpecified_Level_Map_Home_BottomMenu, 44},
      {"level map smooth, 10 reached", map, 0, 10, &lists::DrawerCommandPanel::RequestSmoothScrollToSpecified_Level_Map_Home_BottomMenu, 39},
      {"rank smooth", board, 1234, 0, &lists::DrawerCommandPanel::RequestSmoothScrollToSpecified_Rank_Home_BottomMenu, 999381},
  };
  for (const Case& c : cases) {
    // Deleting the key is different from storing rank 0: the request then finds no rank at all and
    // needs its own fallback.
    if (c.score < 0)
      P::DeleteKey("Leaderboard_rankForYou");
    else
      P::SetInt("Leaderboard_rankForYou", LeaderboardGridLumo::RankForScore(c.score));
    P::SetInt("LevelMap_levelForYou", c.levelsReached);
    (c.drawer->*c.request)();
    // Lets the smooth requests come to rest, since the centre read below would otherwise be a row
    // passed on the way.
    engine->StepSeconds(1.2f);
    lists::ListAdapter* list = c.drawer->Adapters().front().get();
    EXPECT_EQ(list->CentreItemIndex(), c.row) << c.what;
  }
  // Rows outside the list: nothing moves.
  P::SetInt("Leaderboard_rankForYou", 1000000);
  // With 999995 rows the last index is 999994, so the row for the stored rank 1000000 no longer
  // exists.
  board->setCountPanel.text = "999995";
  board->RequestChangeItemCountToSpecified();
  // Parks the list far from the end, so that any movement caused by the request would show.
  Board()->ScrollTo(10, 0.5f, 0.5f);
  board->RequestScrollToSpecified_Rank_InitialShow();
  engine->StepFrames(2);
  EXPECT_EQ(Board()->CentreItemIndex(), 10);
}

TEST_F(HomeListsTest, SmoothScrollDurationIsClampedBetweenAHundredthAndNineSeconds) {
  CtrHome* ctr = StartHome();
  ASSERT_NE(ctr, nullptr);
  OpenLeaderboard(ctr);
  lists::DrawerCommandPanel* drawer = ctr->DrawerCommandPanel_Leaderboard.get();
  // Each case brackets the clamped duration. 20 becomes 9, so the scroll still runs at 8.8 seconds
  // and is over by 9.2. 0 and -4 become a hundredth of a second, and 2 is used as it is.
  struct Case { const char* duration; float stillRunningAt; float doneBy; } cases[] = {
      {"20", 8.8f, 9.2f}, {"0", 0, 0.1f}, {"-4", 0, 0.1f}, {"2", 1.8f, 2.2f}};
  int target = 100;
  for (const Case& c : cases) {
    drawer->durationAdvPanel.text = c.duration;
    // The target advances with each case (5100, 10100, 15100, 20100), so there is always a long
    // way to go and no scroll can end early by being there already.
    drawer->RequestSmoothScrollTo(target += 5000);
    // Zero means the scroll is too short to be caught running, so only its end is checked.
    if (c.stillRunningAt > 0) {
      engine->StepSeconds(c.stillRunningAt);
      EXPECT_TRUE(Board()->IsSmoothScrolling()) << c.duration;
      // Steps only the remainder, so the total time since the request equals doneBy.
      engine->StepSeconds(c.doneBy - c.stillRunningAt);
    } else {
      engine->StepSeconds(c.doneBy);
    }
    EXPECT_FALSE(Board()->IsSmoothScrolling()) << c.duration;
    EXPECT_EQ(Board()->CentreItemIndex(), target) << c.duration;
  }
}

TEST_F(HomeListsTest, AMillionRowListScrollsWithABoundedNumberOfRowObjects) {
  CtrHome* ctr = StartHome();
  ASSERT_NE(ctr, nullptr);
  OpenLeaderboard(ctr);
  LeaderboardGridLumo* board = Board();
  ASSERT_EQ(board->GetItemsCount(), 1000000);
  // The view holds about nine rows; a few more may straddle its edges.
  const int bound = 14;
  // Jumps between both ends and the middle, so the rows of one place are of no use in the next and
  // must be recycled.
  for (int index : {0, 999999, 500000, 1, 777777}) {
    auto* row = RowAt<LeaderboardViewsHolder>(board, index);
    ASSERT_NE(row, nullptr) << index;
    EXPECT_EQ(row->rankText->text, "#" + std::to_string(index + 1));
    // Rows waiting in the pool are counted with the visible ones. Counting the visible ones alone
    // would miss a pool that grows with every jump.
    EXPECT_LE(board->VisibleItemsCount() + board->PooledItemsCount(), bound) << index;
  }
  board->SmoothScrollTo(3, 2.f, 0.5f, 0.5f);
  // The scroll crosses more than 777000 rows in two seconds, and the limit is checked on every
  // frame because rows could pile up on the way. The frames must outlast the scroll, as the centre
  // is read right after the loop.
  for (int i = 0; i < 130; ++i) {
    engine->StepFrames(1);
    ASSERT_LE(board->VisibleItemsCount() + board->PooledItemsCount(), bound) << i;
  }
  EXPECT_EQ(board->CentreItemIndex(), 3);
}

TEST_F(HomeListsTest, InAClassicPlaySceneTheLevelMapHeaderCountsFromTheLastShownValues) {
  GameData::SetBestStageLevel(11);
  P::SetInt("LevelMap_levelForYou_old", 30);
  P::SetInt("LevelMap_scoreForYou_old", 0);
  CtrHome* ctr = StartHome();
  ASSERT_NE(ctr, nullptr);
  // In the home scene the header lands at once and the old values follow it.
  EXPECT_EQ(Map()->levelForYouText->text, "10");
  EXPECT_EQ(P::GetInt("LevelMap_levelForYou_old", -1), 10);
  // Stored again because the home start has just overwritten it with 10. The count needs a start
  // value different from its end.
  P::SetInt("LevelMap_levelForYou_old", 30);
  // Only the scene type is switched, without loading another scene, so the same list object takes
  // the counting path.
  PlayManager::Instance()->sceneType = SceneType::Play;
  gm()->game_mode = 0;
  Map()->UpdatelevelForYouText();
  // After one frame the header still shows the old value, which proves that it counts instead of
  // landing at once. The old value of 30 is above the new 10, so this also covers counting down.
  engine->StepFrames(1);
  EXPECT_EQ(Map()->levelForYouText->text, "30");
  engine->StepSeconds(4.f);
  EXPECT_EQ(Map()->levelForYouText->text, "10");
  EXPECT_EQ(P::GetInt("LevelMap_levelForYou_old", -1), 10);
  // The flag has to be cleared when the count ends, and the old value in the store has caught up
  // by then.
  EXPECT_FALSE(Map()->onShowingRankScore);
}

TEST_F(HomeListsTest, PullingTheLevelMapDownFromItsTopRebindsItsRowsFromTheStore) {
  CtrHome* ctr = StartHome();
  ASSERT_NE(ctr, nullptr);
  ctr->SetBottomPanelIndex(CtrHome::kPageLevels);
  engine->StepSeconds(1.5f);
  LevelMapViewsHolder* top = Level(50);
  ASSERT_NE(top, nullptr);
  ASSERT_FALSE(On(top->Reward_1_CheckImage));
  // Written directly to the store, so the row on screen does not learn of it until it is bound
  // again.
  P::SetInt(LevelMapGridLumo::RewardKey(50, 1), 1);  // paid elsewhere
  eng::Vector2 corners[4];
  Map()->rectTransform()->GetWorldCorners(corners);
  const eng::Vector2 centre = eng::Input::ScreenToCanvas((corners[0] + corners[2]) * 0.5f);
  // A pull of 120 is too short to refresh and 520 is enough. The short one has to come first,
  // because after a refresh the check mark would stay on and hide a wrong result.
  struct Case { float pull; bool refreshed; } cases[] = {{120, false}, {520, true}};
  for (const Case& c : cases) {
    // Starts 200 units off the list's centre, so even the long pull ends only 320 units beyond it.
    eng::Input::QueueDrag({centre.x, centre.y - 200}, {centre.x, centre.y - 200 + c.pull}, 0.4f);
    while (!eng::Input::QueueIdle()) engine->StepFrames(1);
    engine->StepSeconds(1.5f);
    // Brings level 50 back to the middle after the drag. The short pull also relies on this jump
    // not reading the store again by itself.
    Map()->ScrollTo(0, 0.5f, 0.5f);
    engine->StepFrames(1);
    top = dynamic_cast<LevelMapViewsHolder*>(Map()->GetItemViewsHolderIfVisible(0));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(On(top->Reward_1_CheckImage), c.refreshed) << c.pull;
  }
}

// The collection runs from this year back to 2022; its first opening settles on this year's row.
TEST_F(HomeListsTest, TheCollectionOpensOnThisYearsRow) {
  CtrHome* ctr = StartHome();
  ASSERT_NE(ctr, nullptr);
  ctr->SetBottomPanelIndex(CtrHome::kPageRecords);
  engine->StepSeconds(0.5f);
  Tap("Btn_Record_Category_2");
  engine->StepSeconds(3.f);  // the jump, then the smooth scroll
  CollectionGridLumo* list = Collection();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Data.front().title, "2026");
  EXPECT_NE(list->GetItemViewsHolderIfVisible(0), nullptr) << "2026 scrolled out of sight";
  // The other half of the check: with 2022 out of view, the list really rests at its newest end
  // and is not merely showing all five years at once.
  EXPECT_EQ(list->GetItemViewsHolderIfVisible(list->GetItemsCount() - 1), nullptr) << "2022 in sight instead";
}

}  // namespace
