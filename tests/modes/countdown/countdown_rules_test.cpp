// The countdown board's rules without a scene, as tables of cases.
#include <gtest/gtest.h>

#include "board/game_state_2048_bricks.h"
#include "modes/countdown/countdown_rules.h"
#include "modes/countdown/die_brick.h"
#include "support/board_text.h"
#include "support/scripted_random.h"

namespace {
using namespace CountdownRules;

// newFace comes from MergedFace, and points come from MergePoints given that new face, not the old
// one. Plain dice grow by one for each extra die: three 3s make 3 + 3 - 1 = 5, worth 10 * 5 * 2 =
// 100. Star dice add up their stars instead: two 9s hold 3 + 3 = 6 stars, and 6 stars is face 12.
struct MergeCase {
  int face, group, newFace, points;
};

TEST(CountdownRules, MergedFacesAndTheirPointsByFaceAndGroupSize) {
  const MergeCase cases[] = {
      {1, 2, 2, 20},    {3, 2, 4, 40},    {3, 3, 5, 100},   {5, 2, 6, 60},   {6, 2, 7, 100},  {6, 3, 8, 400},
      {7, 2, 8, 200},   {7, 3, 9, 600},   {8, 2, 10, 400},  {8, 3, 12, 1200}, {9, 2, 12, 600}, {12, 2, 18, 1200},
  };
  for (const MergeCase& c : cases) {
    // The computed face goes on into MergePoints, so a wrong merge shows in both expectations.
    // Three 6s make an 8, which scores by the star formula: (100 * 8 - 600) * 2 = 400.
    const int face = MergedFace(c.face, c.group);
    EXPECT_EQ(face, c.newFace) << c.face << " x" << c.group;
    EXPECT_EQ(MergePoints(face, c.group), c.points) << c.face << " x" << c.group;
  }
  EXPECT_EQ(MergePoints(0, 2), 0);
  // face 7 scores what the star row's formula would give it
  EXPECT_EQ(MergePoints(7, 4), (100 * 7 - 600) * 3);
}

// A star face lies in 8..1000, both ends included, and holds its face less 6 in stars. The tests
// on either side of each end would catch a bound moved by one.
TEST(CountdownRules, StarDiceAndTheirStars) {
  EXPECT_FALSE(IsStarFace(7));
  EXPECT_TRUE(IsStarFace(8));
  EXPECT_TRUE(IsStarFace(1000));
  EXPECT_FALSE(IsStarFace(1001));
  EXPECT_EQ(StarsFor(8), 2);
  EXPECT_EQ(StarsFor(9), 3);
  EXPECT_EQ(StarsFor(10), 4);
}

TEST(CountdownRules, TheComboCountStopsAtTen) {
  int combo = 0;
  // Eleven steps from 0 go one past the cap, so a count that kept growing would end at 11.
  for (int i = 0; i < 11; ++i) combo = NextCombo(combo);
  EXPECT_EQ(combo, 10);
  EXPECT_EQ(NextCombo(9), 10);
}

TEST(CountdownRules, TheClassicOpeningRowDealsOneFaceOfEachRangeToTheColumns) {
  // faces: 1, then 2 of 1..2, 3 of 1..3, 2 of 1..4, 5 of 1..5; dealt from the remaining list
  ScriptedRandom random({1, 2, 3, 2, 5, 4, 0, 1, 0, 0});
  // The first five draws build the list 1, 2, 3, 2, 5; the last five are positions in what remains
  // of it. Position 4 takes the 5, 0 the 1, 1 the 3 out of {2, 3, 2}, and the two 2s follow.
  EXPECT_EQ(ClassicOpeningRow(5, random), (std::vector<int>{5, 1, 3, 2, 2}));
  EXPECT_TRUE(random.Errors().empty());
  const std::vector<std::pair<int, int>> ranges = {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6},
                                                   {0, 5}, {0, 4}, {0, 3}, {0, 2}, {0, 1}};
  // Upper bounds are exclusive, so {1, 6} asks for 1..5. The shrinking {0, 5} to {0, 1} shows that
  // each dealt face leaves the list, and the order of the pairs holds all faces to be drawn before
  // any is dealt.
  EXPECT_EQ(random.Ranges(), ranges);
}

// in is filled by position, so a field added or moved in PieceSizeInput shifts the meaning of each
// row below. draws must be exactly what the rule asks for: an empty list says that the size is
// settled without chance.
struct SizeCase {
  const char* name;
  PieceSizeInput in;
  std::vector<int> draws;
  int size;
};

// In the Daily rows the first draw decides on a double and the second on a three. Filled rows in
// the centre column then cut the piece down: draws of 1 and 1 would give a three, but over row 2
// it comes out as a pair.
TEST(CountdownRules, PieceSizesByPlayTypeStageAndCentreColumn) {
  const SizeCase cases[] = {
      {"Classic stage 10: always one", {0, 10, 1, 0, false, false, false, 0}, {}, 1},
      {"Classic 11, a high draw", {0, 11, 1, 0, false, false, false, 0}, {50}, 1},
      {"Classic 11, a low draw", {0, 11, 1, 0, false, false, false, 0}, {11}, 2},
      {"Classic 11, row 2 filled and a die above it", {0, 11, 1, 3, true, false, false, 0}, {50}, 2},
      {"Classic 11, rows 2 and 3 filled", {0, 11, 1, 3, true, true, false, 0}, {11}, 1},
      {"Classic 11 after a pair", {0, 11, 2, 3, true, false, false, 0}, {11}, 1},
      {"Classic 31, a three", {0, 31, 1, 0, false, false, false, 0}, {90, 10}, 3},
      {"Classic 31, a three over row 2", {0, 31, 1, 2, true, false, false, 0}, {90, 10}, 2},
      {"Daily: a pair", {1, 1, 1, 0, false, false, false, 0}, {30, 16}, 2},
      {"Daily: a three", {1, 1, 1, 0, false, false, false, 0}, {30, 15}, 3},
      {"Daily: no double", {1, 1, 1, 0, false, false, false, 0}, {31}, 1},
      {"Daily: a three over row 2", {1, 1, 1, 0, true, false, false, 0}, {1, 1}, 2},
      {"Daily after a pair", {1, 1, 2, 0, false, false, false, 0}, {}, 1},
      {"Journey on a rising board", {2, 1, 1, 0, false, false, false, 5}, {1, 1}, 1},
      {"Tutorial", {3, 40, 1, 0, false, false, false, 0}, {}, 1},
  };
  for (const SizeCase& c : cases) {
    ScriptedRandom random(c.draws);
    // PieceSize may write the chance back, so each case starts with its own. The value counts
    // double as a percentage: 15 lets a first draw of 30 through and stops 31, while the second
    // draw is held against 15 itself.
    int chance = 15;
    EXPECT_EQ(PieceSize(c.in, chance, random), c.size) << c.name;
    // No errors and nothing left over together pin the number of draws. A rule that drew once more
    // or once less would shift the random sequence for whatever is drawn next, even where the size
    // came out right.
    EXPECT_TRUE(random.Errors().empty()) << c.name;
    EXPECT_EQ(random.Left(), 0u) << c.name;
  }
}

TEST(CountdownRules, ADoubleDiceChancePastItsRangeIsBroughtBack) {
  const PieceSizeInput daily{1, 1, 1, 0, false, false, false, 0};
  int chance = 45;  // 90 %: held at 60 % and kept as 30
  // The 60 just passes the held limit of 60 %, and the 100 then fails to make a three, which
  // leaves a pair.
  ScriptedRandom random({60, 100});
  EXPECT_EQ(PieceSize(daily, chance, random), 2);
  EXPECT_EQ(chance, 30);
  // A negative chance is raised to 0, and with it even a draw of 1 makes no double.
  chance = -4;
  ScriptedRandom never({1});
  EXPECT_EQ(PieceSize(daily, chance, never), 1);
  EXPECT_EQ(chance, 0);
}

// In Classic, mode 0, each face takes two draws and the stars change nothing. The other modes
// listed take one draw per face, and their range grows by one face once the game has 6 stars.
TEST(CountdownRules, FacesByPlayTypeAndTheGamesStars) {
  struct Case {
    int mode, stars, bottomMax, secondMax, topMax;
  };
  const Case cases[] = {{0, 0, 4, 5, 6}, {0, 9, 4, 5, 6}, {1, 5, 5, 5, 5}, {1, 6, 6, 6, 6}, {2, 0, 5, 5, 5}};
  for (const Case& c : cases) {
    ScriptedRandom random({99, 99, 99, 99, 99, 99});
    // a draw past its range is recorded and answered with the minimum: read the ranges asked
    BottomFace(c.mode, c.stars, random);
    SecondFace(c.mode, c.stars, random);
    TopFace(c.mode, c.stars, random);
    const auto& r = random.Ranges();
    // This is the exclusive upper bound: 6 allows faces up to 5, and 7 allows faces up to 6.
    const int early = c.stars <= 5 ? 6 : 7;
    if (c.mode == 0) {
      ASSERT_EQ(r.size(), 6u);
      // Indices 1, 3 and 5 are the second draws of the bottom, second and top face. One is taken
      // off because the range's end is exclusive.
      EXPECT_EQ(r[1].second - 1, c.bottomMax);
      EXPECT_EQ(r[3].second - 1, c.secondMax);
      EXPECT_EQ(r[5].second - 1, c.topMax);
    } else {
      ASSERT_EQ(r.size(), 3u) << c.mode;
      for (const auto& range : r) EXPECT_EQ(range.second, early) << c.mode << " " << c.stars;
    }
  }
  ScriptedRandom random({3});
  EXPECT_EQ(BottomFace(3, 0, random), 5) << "the tutorial's dice are fives";
}

// Speed starts at 0.4, gains 0.1 for each stage after the first, and adds the filled share of the
// goal cut down to whole tenths. Stage 7 with 2 of 7 gives 0.4 + 0.6 + 0.2 = 1.2. At stage 40, 21
// of 20 adds 0.9 and no more: 0.4 + 3.9 + 0.9 = 5.2.
TEST(CountdownRules, StageGoalsAndTheFallSpeed) {
  struct Case {
    int stage, exp, goal, expLeft;
    float speed;
  };
  const Case cases[] = {
      {1, 0, 4, 0, 0.4f}, {1, 1, 4, 1, 0.6f},   {2, 0, 4, 0, 0.5f},  {3, 3, 5, 3, 1.2f},
      {7, 2, 7, 2, 1.2f}, {40, 21, 20, 21, 5.2f}, {48, 0, 20, 0, 5.1f}, {0, 1003, 4, 3, 1.1f},
  };
  for (const Case& c : cases) {
    const StageRules r = StageFor(c.stage, c.exp);
    EXPECT_EQ(r.max_Stage_Exp, c.goal) << c.stage;
    EXPECT_EQ(r.stageExp, c.expLeft) << c.stage;
    EXPECT_NEAR(ClassicSpeed(r.stageLevel, r.stageExp, r.max_Stage_Exp), c.speed, 1e-4f) << c.stage;
  }
  // stage 40: the experience stands at the goal, the bar shows full
  const StageRules full = StageFor(40, 21);
  EXPECT_GE(full.stageExp, full.max_Stage_Exp);
  EXPECT_NEAR(ClassicSpeed(1, 0, 0), 0.4f, 1e-4f) << "a goal of 0 divides nothing";
}

struct DailyCase {
  int d, m, y;
  std::vector<std::string> rows;  // rows 3 .. 0
  int dice;
};

TEST(CountdownRules, TheDailyLayoutOfADate) {
  const DailyCase cases[] = {
      {1, 1, 2026, {". . . . .", "7 . 6 . 7", "6 1 . 1 6", ". . 2 . ."}, 8},
      {20, 12, 2026, {". 4 6 4 .", ". 6 4 6 .", "6 . 6 . 6", "1 6 . 6 1"}, 13},
      {31, 12, 2026, {". . 1 . .", "2 . . . 2", ". . . . .", "2 . . . 2"}, 5},
  };
  for (const DailyCase& c : cases) {
    const Grid<int> g = DailyLayout(c.d, c.m, c.y, 5, 7);
    // The layouts list only four rows, so the empty rows 6, 5 and 4 go in front to fill the
    // board's seven, top row first.
    std::vector<std::string> rows = {". . . . .", ". . . . .", ". . . . ."};
    rows.insert(rows.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(BoardToRows(g), BoardToRows(BoardFromRows(rows))) << c.d << "." << c.m;
    int dice = 0;
    for (int v : g.cells) dice += v > 0;
    EXPECT_EQ(dice, c.dice) << c.d << "." << c.m;
  }
}

TEST(CountdownRules, EveryDailyLayoutOfAYearIsSymmetricWithAnEmptyFifthRow) {
  // Each month runs to 31, so days that no calendar has, such as 30 February, must give a valid
  // layout too.
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= 31; ++d) {
      const Grid<int> g = DailyLayout(d, m, 2026, 5, 7);
      // The second call must give the same grid, since the layout may depend on nothing but the
      // date and the size.
      EXPECT_EQ(g, DailyLayout(d, m, 2026, 5, 7));
      bool one = false;
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x) {
          // Column x mirrors column 4 - x, with column 2 as the axis. The extra parentheses keep
          // the commas inside the braces from splitting the macro's arguments.
          EXPECT_EQ((g[Vector2Int{x, y}]), (g[Vector2Int{4 - x, y}])) << d << "." << m;
          const int v = g[Vector2Int{x, y}];
          EXPECT_TRUE(v >= 0 && v <= 7) << v;
          if (y >= 4) {
            EXPECT_EQ(v, 0) << d << "." << m;
          }
          one = one || v == 1;
        }
      EXPECT_TRUE(one) << "every day has a 1: " << d << "." << m;
    }
}

TEST(CountdownRules, ATapGoesWhereTheWayAlongTheRowIsFree) {
  const Grid<int> g = BoardFromRows({". . . . .", ". . . 3 .", "1 . . 4 ."});
  // Contains comes first because g must not be indexed outside the board; a cell out there counts
  // as free.
  auto occupied = [&g](Vector2Int c) { return g.Contains(c) && g[c] != 0; };
  struct Case {
    int x, y, tapped, target;
  };
  // The move is all or nothing. From column 2 in row 0, a tap on column 0 stays at 2 although
  // column 1 is free, because the 1 stands in the target. In row 1 the 3 blocks the way to the
  // free column 4.
  const Case cases[] = {{2, 0, 0, 2}, {2, 0, 1, 1}, {2, 0, 4, 2}, {2, 2, 4, 4}, {2, 2, 0, 0}, {2, 1, 2, 2}, {2, 1, 4, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(TapTarget(c.x, c.y, c.tapped, occupied), c.target) << c.x << "," << c.y << " -> " << c.tapped;
}

// The spots stack upward from the column's top: top 5 with three dice gives rows 6, 7 and 8, where
// 6 and 7 are red and 8 is hidden. A top of 0 means two things, so the empty flag decides whether
// the first spot is row 0 or row 1. A single die's spot has alpha 0.1, those of a longer piece
// 0.5.
TEST(CountdownRules, LandingSpotsTurnRedFromRowFiveAndHideFromRowEight) {
  struct Case {
    int top;
    bool empty;
    int dice;
    std::vector<Spot> spots;
  };
  const Case cases[] = {
      {0, true, 1, {{true, 0, false, 0.1f}}},
      {0, true, 2, {{true, 0, false, 0.5f}, {true, 1, false, 0.5f}}},
      {4, false, 1, {{true, 5, true, 0.1f}}},
      {3, false, 2, {{true, 4, false, 0.5f}, {true, 5, true, 0.5f}}},
      {5, false, 3, {{true, 6, true, 0.5f}, {true, 7, true, 0.5f}, {false, 8, false, 0.5f}}},
      {7, false, 1, {{false, 8, false, 0.1f}}},
  };
  for (const Case& c : cases) {
    const std::vector<Spot> spots = LandingSpots(c.top, c.empty, c.dice);
    // The sizes must match before the loop, which indexes both lists with the same k.
    ASSERT_EQ(spots.size(), c.spots.size()) << c.top;
    for (std::size_t k = 0; k < spots.size(); ++k) {
      EXPECT_EQ(spots[k].shown, c.spots[k].shown) << c.top << " spot " << k;
      EXPECT_EQ(spots[k].row, c.spots[k].row) << c.top << " spot " << k;
      EXPECT_EQ(spots[k].red, c.spots[k].red) << c.top << " spot " << k;
      EXPECT_FLOAT_EQ(spots[k].alpha, c.spots[k].alpha) << c.top << " spot " << k;
    }
  }
}

TEST(CountdownRules, ASavedGameIsCheckedWholeBeforeItIsResumed) {
  // Cells are stored column by column, seven to a column, so index 9 is 1 * 7 + 2. The next piece
  // has two dice and therefore needs both nextBrick and nextBrick_1.
  auto good = [] {
    GameState2048Bricks s;
    s.field.assign(35, 0);
    s.field[9] = 3;  // column 1, row 2
    s.currentBrick = 2;
    s.numberOfCurrentBricks = 1;
    s.numberOfNextBricks = 2;
    s.nextBrick = 4;
    s.nextBrick_1 = 5;
    return s;
  };
  std::string why;
  EXPECT_TRUE(CanResume(good(), {5, 7}, why)) << why;
  struct Case {
    const char* name;
    std::function<void(GameState2048Bricks&)> spoil;
  };
  // Each case spoils one thing in a fresh good state, so a refusal can come only from that change.
  // The spawn cell 2 * 7 + 6 is the top row of the centre column.
  const Case cases[] = {
      {"over", [](GameState2048Bricks& s) { s.isGameOver = true; }},
      {"no board", [](GameState2048Bricks& s) { s.field.clear(); }},
      {"another size", [](GameState2048Bricks& s) { s.field.assign(25, 0); }},
      {"a negative face", [](GameState2048Bricks& s) { s.field[3] = -2; }},
      {"a face past the dice", [](GameState2048Bricks& s) { s.field[3] = 5000; }},
      {"no next piece", [](GameState2048Bricks& s) { s.numberOfNextBricks = 0; }},
      {"a next piece of four", [](GameState2048Bricks& s) { s.numberOfNextBricks = 4; }},
      {"a missing next face", [](GameState2048Bricks& s) { s.nextBrick_1 = 0; }},
      {"no falling face", [](GameState2048Bricks& s) { s.currentBrick = 0; }},
      {"a falling piece of none", [](GameState2048Bricks& s) { s.numberOfCurrentBricks = 0; }},
      {"the spawn cell taken", [](GameState2048Bricks& s) { s.field[2 * 7 + 6] = 1; }},
  };
  for (const Case& c : cases) {
    GameState2048Bricks s = good();
    c.spoil(s);
    // Clearing the text first keeps one case's reason from standing in for the next one's.
    why.clear();
    EXPECT_FALSE(CanResume(s, {5, 7}, why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
}

TEST(CountdownRules, EachPlainFaceShowsItsPips) {
  for (int face = 1; face <= 7; ++face) {
    const std::array<bool, 9> pips = DieBrick::PipsOf(face);
    EXPECT_EQ(std::count(pips.begin(), pips.end(), true), face) << face;
    // Spots i and 8 - i lie opposite each other, so the pattern looks the same after a half turn.
    // An odd face therefore has to use the middle spot, index 4.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(pips[static_cast<std::size_t>(i)], pips[static_cast<std::size_t>(8 - i)]) << face;
  }
  // From face 8 the die is a star die and has no pips to show.
  const std::array<bool, 9> none = DieBrick::PipsOf(8);
  EXPECT_EQ(std::count(none.begin(), none.end(), true), 0);
}

}  // namespace
