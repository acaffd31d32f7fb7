// The levels page's Classic level grid and journey challenge list, seen through the home scene.
#include <algorithm>

#include "core/home_grids_config.h"
#include "home/grids/home_level_grids.h"
#include "home_fixture.h"

using P = eng::PlayerPrefs;
using State = BaseRowColItem_Home::State;

// The finders search the scene on each call instead of keeping a pointer, so a test that calls
// RestartHome between its cases does not reuse an object of the previous home.
class HomeGridsTest : public HomeTest {
 protected:
  // Selects the levels page and gives it half a second before tapping the tab, so the button is
  // tapped on a page that is already up. Returns null without tapping when the home does not
  // start.
  CtrHome* OpenTab(const char* tab) {
    CtrHome* home = StartHome();
    if (!home) return nullptr;
    home->SetBottomPanelIndex(CtrHome::kPageLevels);
    engine->StepSeconds(0.5f);
    Tap(tab);
    return home;
  }
  // Has to find the grid before its tab is opened, because some tests read it straight after
  // StartHome.
  GridViewComplexDemoScript_Home* Classic() { return eng::Object::FindObjectOfType<GridViewComplexDemoScript_Home>(true); }
  GridViewDemoScript_Home* Challenges() { return eng::Object::FindObjectOfType<GridViewDemoScript_Home>(true); }
  // The index counts from zero, so level n is cell n - 1. The result is null when the grid shows
  // no view for that index. Views are reused for other levels, so fetch the cell again after a
  // scroll or a tab switch.
  BaseRowColItem_Home* Cell(int index) {
    LoopGridViewItem* item = Classic()->mLoopGridView->GetShownItemByItemIndex(index);
    return item ? item->GetComponent<BaseRowColItem_Home>() : nullptr;
  }
  BaseHorizontalItem_Home* Challenge(int index) {
    LoopGridViewItem* item = Challenges()->mLoopGridView->GetShownItemByItemIndex(index);
    return item ? item->GetComponent<BaseHorizontalItem_Home>() : nullptr;
  }
  // Reads the object's own active flag, not that of its parents, so an image can be on while its
  // page is hidden. An unset reference counts as off.
  static bool On(const eng::Ref<eng::Image>& img) { return img && img->gameObject()->activeSelf(); }
};

TEST_F(HomeGridsTest, TheStageLevelCapIsSetBeforeAnyBoardAndMatchesTheGrid) {
  // The app's manager alone, as a board started from the title (the first tutorial) finds it.
  GameManager::Instance();
  // Read before StartHome, so the cap cannot have come from the grid.
  EXPECT_EQ(gm()->Stage_Level_Max, HomeGridsConfig::Get().classicLevels);
  StartHome();
  ASSERT_NE(Classic(), nullptr);
  EXPECT_EQ(Classic()->mTotalDataCount, HomeGridsConfig::Get().classicLevels);
  EXPECT_EQ(gm()->Stage_Level_Max, Classic()->mTotalDataCount);
  EXPECT_EQ(Classic()->mLoopGridView->ItemTotalCount(), Classic()->mTotalDataCount);
}

TEST_F(HomeGridsTest, CellsArePaintedFromTheBestStageLevel) {
  // The best level is the one being played: the level before it is just completed, earlier ones
  // are completed and later ones locked. Best 4 gives 1 and 2 completed, 3 just completed, 4
  // current. Best 0 is treated like best 1, so level 1 is current in both.
  const struct {
    int best;
    State states[4];  // levels 1 .. 4
  } cases[] = {
      {0, {State::Current, State::Locked, State::Locked, State::Locked}},
      {1, {State::Current, State::Locked, State::Locked, State::Locked}},
      {2, {State::JustCompleted, State::Current, State::Locked, State::Locked}},
      {4, {State::Completed, State::Completed, State::JustCompleted, State::Current}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.best);
    // Stored before the restart because the cells are bound while the home starts.
    GameData::SetBestStageLevel(c.best);
    RestartHome();
    Tap("Btn_Menu_Levels");
    engine->StepSeconds(0.5f);
    Tap("Btn_Levels_Classic");
    if (c.best < 4) EXPECT_EQ(Classic()->mLoopGridView->ScrollOffset(), 0);  // below 4 the grid stays at the top
    for (int i = 0; i < 4; ++i) {
      BaseRowColItem_Home* cell = Cell(i);
      ASSERT_NE(cell, nullptr) << i;
      EXPECT_EQ(cell->state(), c.states[i]) << "level " << i + 1;
      EXPECT_EQ(cell->levelText->text, std::to_string(i + 1));
      EXPECT_EQ(On(cell->levelImage_Lock), c.states[i] == State::Locked);
      EXPECT_TRUE(On(cell->levelLine_Bottom));
      EXPECT_FALSE(On(cell->levelLine_Left));
    }
  }
  // Past the last level the last one is current.
  EXPECT_EQ(BaseRowColItem_Home::StateFor(10000, 10000), State::Current);
  // A stored best beyond the total is clamped to it: 12000 against 10000 levels gives 10000, which
  // leaves 9999 as the just completed level.
  GameData::SetBestStageLevel(12000);
  EXPECT_EQ(BaseRowColItem_Home::CurrentLevel(10000), 10000);
  EXPECT_EQ(BaseRowColItem_Home::StateFor(9999, BaseRowColItem_Home::CurrentLevel(10000)), State::JustCompleted);
}

TEST_F(HomeGridsTest, TheCurrentLevelPulsesAndTheJustCompletedOneFillsItsLine) {
  // Best 2 puts both effects side by side: level 2 (index 1) pulses and level 1 (index 0) fills
  // its line.
  GameData::SetBestStageLevel(2);
  OpenTab("Btn_Levels_Classic");
  BaseRowColItem_Home* current = Cell(1);
  BaseRowColItem_Home* done = Cell(0);
  ASSERT_NE(current, nullptr);
  ASSERT_NE(done, nullptr);
  // Both images must start off, otherwise the checks after the animation would not prove that the
  // effects switched them on.
  EXPECT_FALSE(On(current->levelImage_Current));
  EXPECT_FALSE(On(done->levelImage_Checker));
  float biggest = 0;
  // The scale ends back at 1, so the peak can only be caught by sampling after every frame.
  for (int f = 0; f < 120; ++f) {
    engine->StepFrames(1);
    biggest = std::max(biggest, current->levelImage->transform()->localScale().x);
  }
  // Frames may fall on either side of the exact peak, hence the tolerance: about 1.499 to 1.601
  // passes.
  EXPECT_NEAR(biggest, 1.55f, 0.051f);
  EXPECT_FLOAT_EQ(current->levelImage->transform()->localScale().x, 1);
  EXPECT_TRUE(On(current->levelImage_Current));
  EXPECT_TRUE(On(current->backgroundImage));
  EXPECT_TRUE(On(done->levelImage_Checker));
  EXPECT_TRUE(On(done->levelLine_Top));
  EXPECT_NEAR(done->levelLine_Top->fillAmount, 1, 1e-4);
}

// The home binds the grid's cells while the Levels page is still hidden; their effects wait for
// the page, and a tab switch in the middle of the pulse runs it again when the tab comes back.
TEST_F(HomeGridsTest, CellsBoundWhileHiddenPulseWhenShownAndAgainAfterAnInterruptedPulse) {
  GameData::SetBestStageLevel(2);
  // Capturing starts before the home does, so messages logged while the cells are first bound are
  // included.
  eng::Debug::BeginCapture();
  CtrHome* home = OpenTab("Btn_Levels_Classic");
  ASSERT_NE(home, nullptr);
  EXPECT_FALSE(eng::Debug::CapturedContains("is inactive")) << "an effect was started on a hidden cell";
  BaseRowColItem_Home* current = Cell(1);
  ASSERT_NE(current, nullptr);
  engine->StepSeconds(1.1f);  // half way through the pulse
  Tap("Btn_Levels_Challenges");
  engine->StepSeconds(0.5f);
  Tap("Btn_Levels_Classic");
  // Fetched again because the level may have been given another view during the tab switch.
  current = Cell(1);
  ASSERT_NE(current, nullptr);
  // Long enough for a whole new pulse, not just the half that was cut off.
  engine->StepSeconds(2.5f);
  EXPECT_FLOAT_EQ(current->levelImage->transform()->localScale().x, 1);
  EXPECT_TRUE(On(current->levelImage_Current));
  EXPECT_TRUE(On(current->backgroundImage));
}

TEST_F(HomeGridsTest, TheGridMovesThreeLevelsBeforeTheBestOneAndAgainHalfASecondLater) {
  GameData::SetBestStageLevel(10);
  StartHome();
  LoopGridView* grid = Classic()->mLoopGridView.get();
  // Item 6 (level 7) starts the second row of five.
  const float row = grid->padding.y + grid->cellSize.y + grid->spacing.y;
  // Best 10 less three is level 7, index 6. With five cells to a row 6 / 5 = 1, so exactly one row
  // lies above it and the offset is the padding plus one cell and one gap.
  EXPECT_FLOAT_EQ(grid->ScrollOffset(), row);
  grid->content->anchoredPosition.y = 0;  // the player looks elsewhere at once
  // Just past the half second after which the grid repeats its move, which must undo the reset to
  // 0 above.
  engine->StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(grid->ScrollOffset(), row);
}

TEST_F(HomeGridsTest, AStarAt99StepsToZeroAndTurnsGrey) {
  OpenTab("Btn_Levels_Classic");
  BaseRowColItem_Home* cell = Cell(0);
  ASSERT_NE(cell, nullptr);
  // Starts two clicks from the wrap: 98 goes to 99, still red, then to 0 instead of 100. Grey goes
  // with a count of zero.
  cell->mItemData->mStarCount = 98;
  cell->OnStarClicked();
  EXPECT_EQ(cell->mStarCount->text, "99");
  EXPECT_EQ(cell->mStarIcon->color, cell->mRedStarColor);
  cell->OnStarClicked();
  EXPECT_EQ(cell->mStarCount->text, "0");
  EXPECT_EQ(cell->mStarIcon->color, cell->mGrayStarColor);
}

TEST_F(HomeGridsTest, TenThousandLevelsScrollWithABoundedNumberOfCellViews) {
  OpenTab("Btn_Levels_Classic");
  LoopGridView* grid = Classic()->mLoopGridView.get();
  // The jumps go both ways and touch both ends (9999 and 0), so reused cells must be bound anew. A
  // stale one would show the wrong level number.
  for (int target : {500, 4000, 9999, 0, 7777}) {
    grid->MovePanelToItemByIndex(target);
    engine->StepFrames(1);
    EXPECT_NE(grid->GetShownItemByItemIndex(target), nullptr) << target;
    BaseRowColItem_Home* cell = Cell(target);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->levelText->text, std::to_string(target + 1));
  }
  // Read after all the jumps, so cells created on any of them count towards the limit.
  EXPECT_LE(grid->CreatedItemCount(), 40);
  EXPECT_EQ(grid->GetShownItemByItemIndex(10000), nullptr);
}

TEST_F(HomeGridsTest, ChallengesUnlockAtFiveLevelsEachAndShowTheVideoMarkOnlyOnceCompleted) {
  const struct {
    // Challenge n opens once level 5n is passed, which means a best level above 5n. Best 5 is
    // still playing level 5 and opens nothing, 6 opens the first challenge and 11 the first two.
    int best;
    bool locked[3];  // challenges 1 .. 3
  } cases[] = {{0, {true, true, true}}, {5, {true, true, true}}, {6, {false, true, true}}, {11, {false, false, true}}};
  // Challenge 3 stays locked in every case, which shows that the video mark follows this key and
  // not the lock.
  P::SetInt("complete_JourneyLevel_3", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.best);
    GameData::SetBestStageLevel(c.best);
    RestartHome();
    Tap("Btn_Menu_Levels");
    engine->StepSeconds(0.5f);
    Tap("Btn_Levels_Challenges");
    for (int i = 0; i < 3; ++i) {
      BaseHorizontalItem_Home* item = Challenge(i);
      ASSERT_NE(item, nullptr);
      // Despite its name, this frame is active while the challenge is locked.
      EXPECT_EQ(item->unlock_Frame->activeSelf(), c.locked[i]) << "challenge " << i + 1;
      EXPECT_EQ(item->mNameText->text, std::to_string(i + 1));
      EXPECT_EQ(item->Text_Required_Level->text, std::to_string(5 * (i + 1)));
      EXPECT_EQ(item->mStarCount->text, "50");
      EXPECT_EQ(item->mPlayAdsIcon->enabled(), i == 2);
    }
  }
}

TEST_F(HomeGridsTest, ThePlayButtonStartsItsChallengeAndTheLockKeepsTapsOff) {
  GameData::SetBestStageLevel(6);
  P::SetInt("complete_the_tutorial", 1);
  OpenTab("Btn_Levels_Challenges");
  UntilHomeSettled();
  // Challenge 2 is locked: its play button is covered.
  BaseHorizontalItem_Home* locked = Challenge(1);
  ASSERT_NE(locked, nullptr);
  eng::Vector2 corners[4];
  locked->mButtonPlayIcon->rectTransform()->GetWorldCorners(corners);
  // The tap goes through the input queue at the button's centre, the midpoint of two opposite
  // corners. Invoking onClick directly would bypass the lock that covers the button.
  eng::Input::QueueTap(eng::Input::ScreenToCanvas((corners[0] + corners[2]) * 0.5f));
  while (!eng::Input::QueueIdle()) engine->StepFrames(1);
  // Gives a wrongly accepted tap time to change the scene before the scene name is read.
  engine->StepSeconds(1.f);
  EXPECT_EQ(Scene(), "2_Home");

  BaseHorizontalItem_Home* open = Challenge(0);
  ASSERT_NE(open, nullptr);
  open->mButtonPlayIcon->rectTransform()->GetWorldCorners(corners);
  eng::Input::QueueTap(eng::Input::ScreenToCanvas((corners[0] + corners[2]) * 0.5f));
  while (!eng::Input::QueueIdle()) engine->StepFrames(1);
  engine->StepSeconds(2.f);
  // Challenges are numbered from one here, so row 0 starts challenge 1.
  EXPECT_EQ(gm()->level_Journery, 1);
  EXPECT_EQ(Scene(), "3_Play");
}

TEST_F(HomeGridsTest, IndexesPastTheChallengesYieldNoItem) {
  OpenTab("Btn_Levels_Challenges");
  LoopGridView* grid = Challenges()->mLoopGridView.get();
  const int count = Challenges()->mTotalDataCount;
  grid->SetListItemCount(count + 10);  // the grid asks beyond the data source
  // Brings the last real row into view, where the surplus indexes would come next.
  grid->MovePanelToItemByIndex(count - 1);
  engine->StepFrames(1);
  EXPECT_EQ(grid->GetShownItemByItemIndex(count), nullptr);
  EXPECT_NE(grid->GetShownItemByItemIndex(count - 1), nullptr);
}

// The challenge panel's round button sits under the challenge list: no visible part of any
// row's play button lies beneath it, however the list is scrolled.
TEST_F(HomeGridsTest, TheChallengeInfoButtonCoversNoRowsPlayButton) {
  GameData::SetBestStageLevel(60);
  OpenTab("Btn_Levels_Challenges");
  UntilHomeSettled();
  struct Box {
    float x0, y0, x1, y1;
  };
  // Taking the minimum and maximum of two opposite corners keeps x0 <= x1 and y0 <= y1 whichever
  // way the corners run.
  auto box = [](eng::RectTransform* rt) {
    eng::Vector2 c[4];
    rt->GetWorldCorners(c);
    return Box{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
  };
  // The comparisons are strict, so boxes that merely share an edge do not overlap.
  auto overlap = [](Box a, Box b) { return std::min(a.x1, b.x1) > std::max(a.x0, b.x0) && std::min(a.y1, b.y1) > std::max(a.y0, b.y0); };
  eng::GameObject* info = eng::GameObject::Find("Btn_Challenges_Info");
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(info->activeInHierarchy());
  const Box button = box(info->rectTransform());
  LoopGridView* grid = Challenges()->mLoopGridView.get();
  const Box view = box(grid->GetComponent<eng::ScrollRect>()->viewport.get());
  int rows = 0;
  for (int top : {0, 3, 7}) {
    grid->MovePanelToItemByIndex(top);
    engine->StepFrames(2);
    for (int i = top; i < top + 8; ++i) {
      BaseHorizontalItem_Home* row = Challenge(i);
      if (!row) continue;
      Box play = box(row->mButtonPlayIcon->rectTransform());
      if (!overlap(play, view)) continue;
      ++rows;
      // Only the part inside the viewport counts. A row may extend beneath the info button as long
      // as that part is clipped away.
      play = {std::max(play.x0, view.x0), std::max(play.y0, view.y0), std::min(play.x1, view.x1), std::min(play.y1, view.y1)};
      EXPECT_FALSE(overlap(play, button)) << "challenge " << i + 1 << " scrolled to " << top + 1;
    }
  }
  // Guards against an empty pass: if rows were missing or all skipped, the loop above would check
  // nothing and still succeed.
  EXPECT_GE(rows, 9);
}
