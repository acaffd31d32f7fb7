// The daily-challenge calendar: the month fill, paging, the selection's change events, the
// drawn shapes, and the daily play button's looks on the real home screen with a fake clock.
#include <cmath>
#include <regex>
#include <set>

#include "home/calendar/calendar_graphics.h"
#include "home/calendar/calendar_rules.h"
#include "home/calendar/common_vectors.h"
#include "home/calendar/date_picker_collection.h"
#include "core/pref_keys.h"
#include "home_fixture.h"
#include "platform/localization.h"
#include "rewards/reward_tables.h"
#include "platform/rewarded_ads.h"

namespace {
using P = eng::PlayerPrefs;
namespace DC = DailyCalendar;
using eng::DateTime;

// Builds a run of consecutive day numbers: WonSet(7, 10) holds 7 to 16.
std::set<int> WonSet(int first, int count) {
  std::set<int> s;
  for (int d = first; d < first + count; ++d) s.insert(d);
  return s;
}
}  // namespace

// --- the month fill -----------------------------------------------------------------------------

TEST(DailyCalendarRules, TheMonthFillCountsBarsRewardsAndPicksADay) {
  // Today counts as enabled although its end is still ahead, so March has 16 enabled days and 15
  // future ones.
  const DateTime now(2026, 3, 16, 10, 0, 0);
  struct Case {
    const char* name;
    DateTime month;
    std::set<int> won;
    int enabled, wonCount;
    // The bar is piecewise: 3 wins fill 0.2, 10 wins fill 0.5, and the rest of the month fills the
    // other half. With 16 of 31 won, 6 of the remaining 21 days are done, giving 0.5 + 6/21 * 0.5,
    // about 0.643.
    float fill;
    // The three rewards fall due at 3 wins, at 10 wins and when the whole month is won.
    bool r1, r2, r3;
    // Today is picked while it is open, otherwise the latest open day of the month: with 7 to 16
    // won that is 6 March. When no open day is left, the pick is tomorrow, even if the month shown
    // is an earlier one.
    DateTime selected;
    bool adIcon;
  } cases[] = {
      {"3 won this month", DateTime(2026, 3, 1), {2, 5, 9}, 16, 3, 0.2f, true, false, false, DateTime(2026, 3, 16), false},
      {"10 won this month, today too", DateTime(2026, 3, 1), WonSet(7, 10), 16, 10, 0.5f, true, true, false, DateTime(2026, 3, 6), false},
      {"every day to today won", DateTime(2026, 3, 1), WonSet(1, 16), 16, 16, 0.5f + 6.f / 21.f * 0.5f, true, true, false,
       DateTime(2026, 3, 17), false},
      {"a whole past month won", DateTime(2026, 2, 1), WonSet(1, 28), 28, 28, 1.f, true, true, true, DateTime(2026, 3, 17), false},
      {"a past month with open days", DateTime(2026, 2, 1), {1, 2, 3}, 28, 3, 0.2f, true, false, false, DateTime(2026, 2, 28), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The 1 makes Monday the first day of the week. The predicate also compares the month, because
    // the grid contains days of the neighbouring months whose day numbers would otherwise match
    // the won set.
    const DC::MonthFill fill = DC::FillMonth(c.month, 1, now, [&](const DateTime& d) {
      return DC::SameMonth(d, c.month) && c.won.count(d.Day()) != 0;
    });
    EXPECT_EQ(fill.days, DateTime::DaysInMonth(c.month.Year(), c.month.Month()));
    EXPECT_EQ(fill.enabled, c.enabled);
    EXPECT_EQ(fill.won, c.wonCount);
    // Each cell has exactly one state, so the four tallies must add up to the whole grid. The
    // checks inside the switch tie the state of a cell to its own date.
    int outside = 0, future = 0, won = 0, open = 0;
    for (const DC::DayCell& cell : fill.cells) {
      switch (cell.state) {
        case DC::DayState::Outside: ++outside; EXPECT_FALSE(DC::SameMonth(cell.date, c.month)); break;
        case DC::DayState::Future: ++future; EXPECT_GT(cell.date, now); break;
        case DC::DayState::Won: ++won; EXPECT_TRUE(c.won.count(cell.date.Day())); break;
        case DC::DayState::Open: ++open; EXPECT_LE(cell.date, now); break;
      }
    }
    EXPECT_EQ(outside, DC::kCells - fill.days);
    EXPECT_EQ(future, fill.days - c.enabled);
    EXPECT_EQ(won, c.wonCount);
    EXPECT_EQ(open, c.enabled - c.wonCount);
    // The bar is optional, so it is asserted before its fill is read.
    const auto bar = DC::Bar(fill.won, fill.days);
    ASSERT_TRUE(bar);
    EXPECT_NEAR(bar->fill, c.fill, 1e-5f);
    EXPECT_EQ(DC::RewardReached(1, fill.won, fill.days), c.r1);
    EXPECT_EQ(DC::RewardReached(2, fill.won, fill.days), c.r2);
    EXPECT_EQ(DC::RewardReached(3, fill.won, fill.days), c.r3);
    const DC::InitialSelection pick = DC::ChooseInitialSelection(fill, now);
    EXPECT_EQ(pick.date, c.selected);
    EXPECT_EQ(pick.adIcon, c.adIcon);
  }
}

TEST(DailyCalendarRules, TheGridStartsOnTheFirstDayOfTheWeek) {
  // February 2027 begins on a Monday: four full rows, 14 days outside.
  const DC::MonthFill fill = DC::FillMonth(DateTime(2027, 2, 1), 1, DateTime(2027, 3, 1), {});
  EXPECT_EQ(fill.cells[0].date, DateTime(2027, 2, 1));
  EXPECT_EQ(fill.cells[27].date, DateTime(2027, 2, 28));
  EXPECT_EQ(fill.cells[28].state, DC::DayState::Outside);
  EXPECT_EQ(DC::FirstGridDate(DateTime(2026, 3, 1), 1), DateTime(2026, 2, 23));  // a Sunday 1st
  // With Sunday as the first day of the week, the same month starts in the very first cell and no
  // days of February come before it.
  EXPECT_EQ(DC::FirstGridDate(DateTime(2026, 3, 1), 0), DateTime(2026, 3, 1));
}

// Going forward ends at the month that contains now. Going back ends at January 2022 even though
// the year range passed in starts at 1960, and a month before that limit cannot go back either.
TEST(DailyCalendarRules, PagingStopsAtJanuary2022AndTheCurrentMonth) {
  const DateTime now(2026, 3, 16, 10, 0, 0);
  struct Case {
    DateTime shown;
    bool next, prev;
  } cases[] = {{DateTime(2026, 3, 1), false, true}, {DateTime(2026, 2, 1), true, true}, {DateTime(2025, 12, 1), true, true},
               {DateTime(2022, 1, 1), true, false}, {DateTime(2021, 1, 1), true, false}, {DateTime(2022, 2, 1), true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown.ToString("yyyy-MM"));
    EXPECT_EQ(DC::CanGoNext(c.shown, now), c.next);
    EXPECT_EQ(DC::CanGoPrev(c.shown, {1960, 2030}), c.prev);
  }
  // After 2030 the last displayable year follows the clock, so the current month still shows.
  const DateTime later(2033, 7, 2, 9, 0, 0);
  // The configured end of 2030 is raised to the clock's year, 2033. A date beyond the range is
  // clamped to its last month, so July 2034 becomes December 2033 and not July 2033.
  const DC::YearRange range = DC::ValidYears({1960, 2030}, later);
  EXPECT_EQ(range.endYear, 2033);
  EXPECT_EQ(DC::ClampToYears(DateTime(2033, 7, 1), range), DateTime(2033, 7, 1));
  EXPECT_EQ(DC::ClampToYears(DateTime(2034, 7, 1), range), DateTime(2033, 12, 1));
}

TEST(DailyCalendarRules, TheButtonLookFollowsTheMonthOnScreenAndTheDayThatPlays) {
  const DateTime now(2026, 3, 16, 10, 0, 0);
  struct Case {
    const char* name;
    DateTime shown;
    int enabled, won;
    std::optional<DateTime> selected;
    // The stored state of the selected day: missing or 0 means untouched, 1 means unlocked by a
    // video and 2 means won.
    std::optional<int> key;
    DC::ButtonLook look;
  } cases[] = {
      {"today, no key", DateTime(2026, 3, 1), 16, 3, DateTime(2026, 3, 16), std::nullopt, DC::ButtonLook::Play},
      {"past day, no key", DateTime(2026, 3, 1), 16, 3, DateTime(2026, 3, 4), std::nullopt, DC::ButtonLook::PlayAfterVideo},
      {"past day, unlocked", DateTime(2026, 3, 1), 16, 3, DateTime(2026, 3, 4), 1, DC::ButtonLook::PlayAfterVideo},
      {"past day, won", DateTime(2026, 3, 1), 16, 3, DateTime(2026, 3, 4), 2, DC::ButtonLook::Play},
      {"this month all won", DateTime(2026, 3, 1), 16, 16, DateTime(2026, 3, 17), std::nullopt, DC::ButtonLook::Countdown},
      {"an earlier month all won", DateTime(2026, 1, 1), 31, 31, DateTime(2026, 3, 17), std::nullopt, DC::ButtonLook::Completed},
      // Today selected while a won earlier month is on screen: that month's look, by the month shown.
      {"earlier month shown, today selected", DateTime(2026, 1, 1), 31, 31, DateTime(2026, 3, 16), 0, DC::ButtonLook::Completed},
      {"earlier month not won, today selected", DateTime(2026, 1, 1), 31, 30, DateTime(2026, 3, 16), 0, DC::ButtonLook::Play},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A month counts as won when all its enabled days are won, so 16 of 16 is enough in the
    // current month. That state comes before the selected day: the current month then counts down
    // and an earlier one reads as completed. Only otherwise does the day decide, and a past day
    // that is not won asks for a video even when its key is already 1.
    const DC::ButtonState s = DC::DecideButton(c.shown, c.enabled, c.won, c.selected, c.key, now);
    EXPECT_EQ(s.look, c.look);
    // The timer switch is on for both looks of a won month, not just for the countdown.
    EXPECT_EQ(s.timerSwitch, c.look == DC::ButtonLook::Countdown || c.look == DC::ButtonLook::Completed);
  }
  EXPECT_FALSE(DC::Playable(DateTime(2026, 3, 17), now));
  // Today's date stands for midnight, which is before now, and is still playable. The comparison
  // goes by the day, so tomorrow is refused.
  EXPECT_TRUE(DC::Playable(DateTime(2026, 3, 16), now));
  // From 20:54:51 to midnight there are 3 hours, 5 minutes and 9 seconds.
  EXPECT_EQ(DC::TimeToMidnight(DateTime(2026, 3, 16, 20, 54, 51)), "03:05:09");
  EXPECT_EQ(DC::TimeToMidnight(DateTime(2026, 3, 16, 0, 0, 0)), "00:00:00");  // a whole day: hours wrap as shown
}

// --- the selection ---------------------------------------------------------------------------------

TEST(DatePickerCollectionTest, EachEffectiveChangeIsReportedOnce) {
  // Clearing the collection falls back to today, so the clock must be fixed for the steps below.
  // The fake time is given in milliseconds since 1970, hence the subtraction.
  eng::Clock::SetFake(DateTime(2026, 3, 16, 10, 0, 0).Millis() - DateTime(1970, 1, 1).Millis(), 0);
  DatePickerCollection c;
  int events = 0;
  c.SelectionModified.push_back([&] { ++events; });
  // The steps share one collection and each starts from what the last one left, so their order
  // matters. The expected events are those of the single step, while the count is the size of the
  // whole selection.
  struct Step {
    const char* name;
    std::function<void()> act;
    int events;
    int count;
  } steps[] = {
      {"select a day", [&] { c.SelectOne(DateTime(2026, 3, 4, 13, 0, 0)); }, 1, 1},
      {"the same day again", [&] { c.SelectOne(DateTime(2026, 3, 4)); }, 0, 1},
      {"another day", [&] { c.SelectOne(DateTime(2026, 3, 2)); }, 1, 1},
      {"a range", [&] { c.SelectRange(DateTime(2026, 3, 5), DateTime(2026, 3, 1)); }, 1, 5},
      {"the same range", [&] { c.SelectRange(DateTime(2026, 3, 1), DateTime(2026, 3, 5)); }, 0, 5},
      {"add a known day", [&] { c.Add(DateTime(2026, 3, 3)); }, 0, 5},
      {"clear: today stays", [&] { c.Clear(); }, 1, 1},
      {"clear again", [&] { c.Clear(); }, 0, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Reset before each step so that a change reported twice, or a report without a change, shows
    // up against the step that caused it. The time of day is ignored: 4 March at 13:00 and 4 March
    // at midnight are the same selection.
    events = 0;
    s.act();
    EXPECT_EQ(events, s.events);
    EXPECT_EQ(c.Count(), s.count);
  }
  EXPECT_EQ(c.GetItem(0), DateTime(2026, 3, 16));
  // The ends are given in reverse, yet the items must come out in ascending order from 7 to 9
  // March.
  c.SelectRange(DateTime(2026, 3, 9), DateTime(2026, 3, 7));
  EXPECT_EQ(c.GetItem(0), DateTime(2026, 3, 7));
  EXPECT_EQ(c.GetItem(2), DateTime(2026, 3, 9));
  // The clock is shared by the whole process, so it is handed back here for the tests that follow.
  eng::Clock::UseSystem();
}

// --- the drawn shapes -------------------------------------------------------------------------------

TEST(CalendarShapes, LinesGridsAndPolygonsAndDegenerateShapesDrawNothing) {
  // One helper receives all the meshes, so each shape has to clear it before drawing. Otherwise
  // the 44 vertices of the grid would still be there when the two-edged shape is expected to leave
  // none.
  VertexHelper vh;
  FlexibleGrid grid;
  grid.OnPopulateMesh(vh, {0, 0, 700, 600});
  // The default grid has 7 columns and 6 rows, each 100 wide or high in this rectangle. Only the
  // inner lines are drawn, each as a quad of 4 vertices: 11 lines, 44 vertices.
  EXPECT_EQ(vh.currentVertCount(), (6 + 5) * 4);  // 6 inner columns, 5 inner rows
  EXPECT_FLOAT_EQ(vh.vertices[0].position.x, 99);  // first line centred on x = 100

  struct Case {
    const char* name;
    int edges;
    float offset;
    int segments;
    eng::Rect rect;
    // A square takes its 4 corners plus one more vertex. Rounding with 4 segments turns a corner
    // into 5 points, so the triangle needs 3 * 5 + 1 = 16. Shapes that cannot be drawn must leave
    // the mesh empty.
    int vertices;
  } cases[] = {{"two edges", 2, 0, 0, {0, 0, 100, 100}, 0},
               {"a square", 4, 0, 0, {0, 0, 100, 100}, 5},
               {"a rounded triangle", 3, 5, 4, {0, 0, 100, 100}, 16},
               {"rounding without segments", 3, 5, 0, {0, 0, 100, 100}, 0},
               {"a zero-size box", 4, 0, 0, {0, 0, 0, 100}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParameterizedShape shape;
    shape.EdgeCount = c.edges;
    shape.EdgeRoundingOffset = c.offset;
    shape.EdgeRoundingSegments = c.segments;
    shape.OnPopulateMesh(vh, c.rect);
    EXPECT_EQ(vh.currentVertCount(), c.vertices);
    // Divisions by a length or a size could produce NaN or infinity without changing the vertex
    // count, so the coordinates are checked as well.
    for (const UIVertex& v : vh.vertices) {
      EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
      EXPECT_TRUE(std::isfinite(v.uv.x) && std::isfinite(v.uv.y));
    }
  }
  // Parallel lines have no crossing; a corner on a straight edge cannot be rounded.
  EXPECT_FALSE(CommonVectors::LineInsersection({0, 0}, {1, 0}, {0, 1}, {1, 1}));
  std::vector<eng::Vector2> out;
  // The point (1, 0) lies on the straight line from (0, 0) to (2, 0), so there is no angle to
  // round. The whole call fails and must not leave the corners it had already done in the output.
  EXPECT_FALSE(CommonVectors::SmoothCorners({{0, 0}, {1, 0}, {2, 0}, {1, 1}}, 0.2f, 3, out));
  EXPECT_TRUE(out.empty());
  // Has no expectation of its own: the empty rectangle just has to be handled without crashing.
  CommonMethods::DrawRect(vh, {0, 0, 0, 0}, CommonMethods::UVAbsolute, eng::Color::white());
}

// --- on the home screen -------------------------------------------------------------------------------

class DailyCalendarTest : public HomeTest {
 protected:
  // Level 8 is past the unlock at 5, so the daily button is available. The ad settings give a
  // rewarded video that counts as watched after half a second, with nobody there to watch it.
  void SetUp() override {
    HomeTest::SetUp();
    P::SetInt("complete_the_tutorial", 1);
    GameData::SetBestStageLevel(8);
    eng::Settings::Override("ads.duration", "0.5");
    eng::Settings::Override("ads.headless_watch", "true");
  }
  // Stores the won state, 2, for the given days. The calendar reads these keys when it fills a
  // month, so this has to run before the home starts.
  void Won(int year, int month, std::set<int> days) {
    for (int d : days) P::SetInt(PrefKeys::DailyChallenge(year, month, d), 2);
  }
  // Brings the home up with the calendar page in view. The page has to be centred before a test
  // can tap on a day, and waiting for the home to settle first keeps the start's own delayed steps
  // from interfering.
  CtrHome* Open() {
    CtrHome* home = StartHome();
    UntilHomeSettled();
    home->SetBottomPanelIndex(CtrHome::kPageCalendar);
    engine->StepSeconds(0.5f);
    return home;
  }
  DatePickerContent* Body(CtrHome* home) { return home->CalendarBody(); }
  // The calendar works with a single selected day here, so the first item is the whole selection.
  DateTime Selected(CtrHome* home) { return Body(home)->Selection().GetItem(0); }
  using HomeTest::Shown;
  // An overload for images next to those of the fixture. A missing image counts as not shown, and
  // so does one whose parent is inactive.
  bool Shown(const eng::Ref<eng::Image>& img) const { return img && img->gameObject()->activeInHierarchy(); }
  // The day cells are named by column and then row. The helpers below hold only for March 2026
  // with Monday first: day 10 gives 15, which is column 1 of row 2.
  void TapDay(int day) { Tap("day_" + std::to_string(DayColumn(day)) + "_" + std::to_string(DayRow(day))); }
  // March 2026 starts on a Sunday, the last column of the first row.
  static int DayColumn(int day) { return (day + 5) % 7; }
  static int DayRow(int day) { return (day + 5) / 7; }
};

TEST_F(DailyCalendarTest, TheMonthFillShowsRewardsAsTheyAreReached) {
  struct Case {
    std::set<int> won;
    std::array<bool, 3> reached;
    float fill;
  } cases[] = {{{2, 5, 9}, {true, false, false}, 0.2f}, {WonSet(3, 10), {true, true, false}, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.won.size()) + " won");
    // Wipes what the last case stored, including the reward keys, and with it the keys from
    // SetUp(), which is why they are written again.
    P::DeleteAll();
    P::SetInt("complete_the_tutorial", 1);
    GameData::SetBestStageLevel(8);
    Won(2026, 3, c.won);
    CtrHome* home = RestartHome();
    UntilHomeSettled();
    DatePickerContent* body = Body(home);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(home->numberOfDaysCompleted_Month, static_cast<int>(c.won.size()));
    EXPECT_EQ(home->numberOfDaysEnabled_Month, 16);
    EXPECT_EQ(home->numberOfDays_Month, 31);
    EXPECT_NEAR(body->imageProgressbar_Completed->fillAmount, c.fill, 1e-5f);
    EXPECT_EQ(body->dayCompleted->text, std::to_string(c.won.size()));
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE("reward " + std::to_string(n));
      const std::string key = "reward_" + std::to_string(n) + "_Month_202603";
      // The key of a reward is created when the reward is reached, so its mere presence is the
      // sign. A reward not yet reached has its lock showing in place of the button.
      EXPECT_EQ(P::HasKey(key), c.reached[static_cast<size_t>(n - 1)]);
      EXPECT_EQ(body->ButtonReward[static_cast<size_t>(n - 1)]->activeSelf(), c.reached[static_cast<size_t>(n - 1)]);
      EXPECT_EQ(body->imageLock[static_cast<size_t>(n - 1)]->activeSelf(), !c.reached[static_cast<size_t>(n - 1)]);
    }
    // Today is not won: it is the day selected, and it plays without a video.
    EXPECT_EQ(Selected(home), DateTime(2026, 3, 16));
    EXPECT_FALSE(Shown(home->imageAdsPlayDailyChallenge));
    EXPECT_EQ(home->textPlayDailyChallenge->text, "PLAY\nMarch 16");
    EXPECT_EQ(home->textPlayDailyChallenge_Home->text, "PLAY\nMarch 16");
    // The default of -1 tells a stored 0 from a missing key: picking today has to create its
    // entry.
    EXPECT_EQ(P::GetInt("DailyChallenge_20260316", -1), 0);
  }
  // A claimed reward stays claimed on a refill.
  P::SetInt("reward_1_Month_202603", 1);
  // This continues with the last case's ten wins, so the first two rewards are reached. A stored 1
  // means claimed, and the new fill must show the check mark and not offer the button again.
  CtrHome* home = RestartHome();
  UntilHomeSettled();
  EXPECT_FALSE(Body(home)->ButtonReward[0]->activeSelf());
  EXPECT_TRUE(Body(home)->imageCheck[0]->activeSelf());
  // Claims directly, without the popup, to check that this call alone stores the claim and updates
  // the picture.
  Body(home)->GrantedReward(2);
  EXPECT_EQ(P::GetInt("reward_2_Month_202603", 0), 1);
  EXPECT_TRUE(Body(home)->imageCheck[1]->activeSelf());
}

TEST_F(DailyCalendarTest, APastDayAsksForAVideoThenPlaysThatDay) {
  // Only today is won, which leaves 15 March as the latest open day.
  Won(2026, 3, {16});
  CtrHome* home = Open();
  // Today is won: the latest open day before it is picked.
  EXPECT_EQ(Selected(home), DateTime(2026, 3, 15));
  TapDay(10);
  EXPECT_EQ(Selected(home), DateTime(2026, 3, 10));
  // The game manager's date has to follow the selection, because it names the day that will be
  // played.
  EXPECT_EQ(gm()->date_DailyChallenge, DateTime(2026, 3, 10));
  EXPECT_TRUE(Shown(home->imageAdsPlayDailyChallenge));
  EXPECT_EQ(home->DailyButtonLook(), DC::ButtonLook::PlayAfterVideo);
  EXPECT_EQ(home->textPlayDailyChallenge->text, "PLAY\nMarch 10");
  // A won day and a later day cannot be picked.
  TapDay(16);
  TapDay(20);
  // Day 16 is already won and day 20 is still ahead, so both taps must leave the selection alone.
  EXPECT_EQ(Selected(home), DateTime(2026, 3, 10));

  Tap("Btn_Play_Daily_Calendar");
  // Longer than the half-second video, so by now it has finished and its result has been handled,
  // but short enough to look before the play scene has taken over.
  engine->StepSeconds(0.7f);
  ASSERT_EQ(platform::RewardedAds::History().size(), 1u);
  EXPECT_EQ(platform::RewardedAds::History()[0].placement, CtrHome::kPlacementDailyPrevious);
  // Watching the video stores 1 for that day, which is the unlocked state and not yet a win.
  EXPECT_EQ(P::GetInt("DailyChallenge_20260310", -1), 1);
  EXPECT_EQ(gm()->game_mode, 1);
  EXPECT_EQ(gm()->dayMM_DailyChallenge, "March 10");
  engine->StepSeconds(2.f);
  EXPECT_EQ(Scene(), "3_Play");
}

TEST_F(DailyCalendarTest, AWonMonthCountsDownAndAWonDayDoesNotPlayAgain) {
  // Replaces the fixture's clock before the home starts. At 20:54:40 there are 3:05:20 left until
  // midnight.
  eng::Clock::SetFake(LocalMillis(2026, 3, 16, 20, 54, 40), 60);
  Won(2026, 3, WonSet(1, 16));
  CtrHome* home = Open();
  EXPECT_TRUE(home->switch_Timer_Daily_Challenge);
  EXPECT_EQ(home->DailyButtonLook(), DC::ButtonLook::Countdown);
  EXPECT_TRUE(Shown(home->imageTimerPlayDailyChallenge));
  EXPECT_FALSE(Shown(home->imageAdsPlayDailyChallenge));
  // 16 of 31 days leave the bar short of full. The countdown needs all the days so far to be won,
  // not the whole month.
  EXPECT_TRUE(Body(home)->imageProgressbar_Completed->fillAmount < 1.f);
  // The clock keeps running while the home opens, so the pattern accepts both 03:05 and 03:04 and
  // leaves the seconds open.
  const std::regex countdown("Time left: 03:0[45]:[0-5][0-9]");
  EXPECT_TRUE(std::regex_match(home->textPlayDailyChallenge->text, countdown)) << home->textPlayDailyChallenge->text;
  EXPECT_EQ(home->textPlayDailyChallenge_Home->text, home->textPlayDailyChallenge->text);

  // Today, already won, is not started again, whichever way in.
  gm()->date_DailyChallenge = DateTime(2026, 3, 16);
  // With the switch forced off, the countdown cannot be what holds the click back. The refusal has
  // to come from the day's own won state.
  home->switch_Timer_Daily_Challenge = false;
  home->Click_DailyChallenge();
  // Gives a wrongly started game time to change the scene, and a wrongly requested video time to
  // appear.
  engine->StepSeconds(1.f);
  EXPECT_EQ(Scene(), "2_Home");
  EXPECT_TRUE(platform::RewardedAds::History().empty());
}

TEST_F(DailyCalendarTest, AtMidnightTheNewDayOpensAndAPastWonMonthShowsCompleted) {
  // Ten seconds before midnight: the time spent in Open() plus the 8 s below carry the clock into
  // 17 March without a restart.
  eng::Clock::SetFake(LocalMillis(2026, 3, 16, 23, 59, 50), 60);
  Won(2026, 3, WonSet(1, 16));
  Won(2026, 2, WonSet(1, 28));
  CtrHome* home = Open();
  EXPECT_EQ(home->DailyButtonLook(), DC::ButtonLook::Countdown);
  engine->StepSeconds(8.f);
  EXPECT_EQ(Selected(home), DateTime(2026, 3, 17));
  // The selection alone proves little, because 17 March is already the pick while the won month
  // counts down. The change of look and the cleared switch show that the new day was noticed.
  EXPECT_EQ(home->DailyButtonLook(), DC::ButtonLook::Play);
  EXPECT_FALSE(home->switch_Timer_Daily_Challenge);
  EXPECT_EQ(home->textPlayDailyChallenge->text, "PLAY\nMarch 17");
  EXPECT_FALSE(Shown(home->imageTimerPlayDailyChallenge));

  // Back one month: February is all won.
  Tap("Prev Month Button");
  EXPECT_EQ(Body(home)->DisplayDate(), DateTime(2026, 2, 1));
  // The look goes by the month on screen: February is complete, although the day now open belongs
  // to March.
  EXPECT_EQ(home->DailyButtonLook(), DC::ButtonLook::Completed);
  EXPECT_EQ(home->textPlayDailyChallenge->text, "Completed\nFebruary, 2026");
  EXPECT_TRUE(Shown(home->imageCheckPlayDailyChallenge));
  EXPECT_TRUE(Body(home)->Background_Completed->activeSelf());
  EXPECT_TRUE(Shown("Next Month Button"));
  Tap("Next Month Button");
  EXPECT_EQ(Body(home)->DisplayDate(), DateTime(2026, 3, 1));
  // March is the current month, so there is nothing to page to. The direct call below shows that
  // NextMonth() refuses by itself and does not rely on the hidden button.
  EXPECT_FALSE(Shown("Next Month Button"));
  Body(home)->NextMonth();
  EXPECT_EQ(Body(home)->DisplayDate(), DateTime(2026, 3, 1));
}

TEST_F(DailyCalendarTest, ALanguageChangeRenamesTheMonthTheDaysAndTheButton) {
  CtrHome* home = Open();
  platform::Localization::SetCurrentLanguage(platform::Language::French);
  // One frame is enough for the texts to change in place; the home is not restarted.
  engine->StepFrames(1);
  EXPECT_EQ(eng::GameObject::Find("Month Text Box")->GetComponent<eng::Text>()->text, "Mars, 2026");
  // The first column must read Monday, so this checks the start of the week together with the
  // translation.
  EXPECT_EQ(eng::GameObject::Find("Day Title")->transform()->Find("day_0")->Find("Text")->gameObject()->GetComponent<eng::Text>()->text,
            "Lun");
  EXPECT_EQ(home->textPlayDailyChallenge->text, "JOUER\nMars 16");
  // Redrawing the calendar in another language must not move the selection.
  EXPECT_EQ(Selected(home), DateTime(2026, 3, 16));
}

TEST_F(DailyCalendarTest, BackFromADailyGameTheCalendarReturnsToTheDayPlayed) {
  struct Case {
    const char* name;
    // The state the game left for 10 February. With 1 the day is still open and is selected again;
    // with 2 it can no longer be picked, so the choice moves to the latest open day, 28 February.
    // The month shown stays February in both cases.
    std::optional<int> key;
    DateTime shown, selected;
    bool adIcon;
  } cases[] = {{"unlocked by a video, lost", 1, DateTime(2026, 2, 1), DateTime(2026, 2, 10), true},
               {"won", 2, DateTime(2026, 2, 1), DateTime(2026, 2, 28), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    P::DeleteAll();
    P::SetInt("complete_the_tutorial", 1);
    GameData::SetBestStageLevel(8);
    if (c.key) P::SetInt("DailyChallenge_20260210", *c.key);
    // A new run whose last game was that daily day, coming home as the play scene does.
    platform::ResetAll();
    // The old engine is destroyed before a new one is built, and the scenes are registered again
    // with the new one. The preferences written above survive this, as they would between two
    // runs.
    engine.reset();
    UserProgress::ResetCurrent();
    engine = std::make_unique<eng::Engine>();
    RegisterScenes();
    // 1 is the mode a daily game sets. Both this and the date must be in place before the home
    // scene loads, since its start uses them to decide which month and day to return to.
    gm()->game_mode_old = 1;
    gm()->date_DailyChallenge = DateTime(2026, 2, 10);
    PlayManager::Instance();
    engine->StepFrames(1);
    eng::SceneManager::LoadScene("2_Home");
    engine->StepFrames(2);
    CtrHome* home = eng::Object::FindObjectOfType<CtrHome>();
    ASSERT_NE(home, nullptr);
    UntilHomeSettled();
    EXPECT_EQ(Body(home)->DisplayDate(), c.shown);
    EXPECT_EQ(Selected(home), c.selected);
    EXPECT_EQ(gm()->date_DailyChallenge, c.selected);
    // Both selected days are in the past, so the video icon is expected even for the day whose key
    // is already 1.
    EXPECT_EQ(Shown(home->imageAdsPlayDailyChallenge), c.adIcon);
  }
}

TEST_F(DailyCalendarTest, AMonthlyRewardIsClaimedOnceThroughTheRewardPopup) {
  Won(2026, 3, {2, 5, 9});
  CtrHome* home = Open();
  DatePickerContent* body = Body(home);
  ASSERT_TRUE(body->ButtonReward[0]->activeInHierarchy());
  // Taken just before the claim, so the payout is checked as a difference and does not depend on
  // the coins a new player starts with.
  const int before = UserProgress::Current().Coins();
  Tap("ButtonReward_1");
  engine->StepSeconds(0.5f);
  // The button hands its reward's number to the popup through the game manager. The popup pays by
  // this index, so it must be set before the claim is tapped.
  EXPECT_EQ(gm()->indexReward_Granted, 1);
  Tap("ButtonClaim");
  engine->StepSeconds(1.f);
  EXPECT_EQ(UserProgress::Current().Coins(), before + RewardTables::GrantedCoins(1));
  // The claim has to be stored along with the payout: this 1 is what later fills read to keep the
  // button hidden.
  EXPECT_EQ(P::GetInt("reward_1_Month_202603", 0), 1);
  EXPECT_FALSE(body->ButtonReward[0]->activeSelf());
  EXPECT_TRUE(body->imageCheck[0]->activeSelf());
  EXPECT_FALSE(body->imageLock[0]->activeSelf());
  // Once claimed, the month's fill keeps it claimed and pays nothing more.
  body->FillCells(body->DisplayDate());
  EXPECT_FALSE(body->ButtonReward[0]->activeSelf());
  // Compares with the same sum as before the refill, so a second payout would show up here.
  EXPECT_EQ(UserProgress::Current().Coins(), before + RewardTables::GrantedCoins(1));
}
