// The rules of the rings board as tables of boards: clashes, one-colour cells, lines and their
// score, the colour draw and the next piece, the game over.
#include <gtest/gtest.h>

#include "modes/rings/rings_rules.h"
#include "rings_fixture.h"
#include "support/scripted_random.h"

namespace {
using namespace RingsRules;
using rings_text::CellText;
using rings_text::FromRows;
using rings_text::ParseCell;
using rings_text::ToRows;

// Only slots count, so `2.0` takes `.4.` and becomes `240`, while `012` refuses `..3` although it
// holds no ring of colour 3, because its small slot is taken.
TEST(RingsRules, APieceFitsACellWhenEverySlotItFillsIsEmptyThere) {
  struct Case {
    const char* cell;
    const char* piece;
    bool fits;
    const char* after;
  } cases[] = {
      {"2.0", ".4.", true, "240"},  // colours do not matter
      {"2.0", "3..", false, "2.0"},
      {".", "12.", true, "12."},
      {"..5", "..5", false, "..5"},
      {"012", "..3", false, "012"},
  };
  for (const Case& c : cases) {
    Cell cell = ParseCell(c.cell);
    EXPECT_EQ(CanMerge(cell, ParseCell(c.piece)), c.fits) << c.cell << " + " << c.piece;
    // Merge runs only after CanMerge has agreed; for a refused piece the `after` text is the cell
    // as it was, which also shows that asking changes nothing.
    if (c.fits) Merge(cell, ParseCell(c.piece));
    EXPECT_EQ(CellText(cell), c.after) << c.cell << " + " << c.piece;
  }
}

TEST(RingsRules, ACellFilledWithOneColourTakesItOffTheWholeBoardAndMarksTheSmallRings) {
  // The last row is y = 0, so the drop at (0, 0) lands on `55.` and completes it to `555`.
  Board b = FromRows({"5.. 15. .", "..5 . 2.5", "55. . 3.."});
  const DropResult r = Drop(b, {0, 0}, ParseCell("..5"), 6, 0);
  ASSERT_TRUE(r.accepted);
  ASSERT_TRUE(r.oneColor);
  EXPECT_EQ(r.oneColor->color, 5);
  // The vectors compare in order: by x first, then upwards by y.
  EXPECT_EQ(r.oneColor->cells, (std::vector<Vector2Int>{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 1}}));
  // Only rings of colour 5 go, and a mixed cell keeps the rest: `15.` becomes `1..` and `2.5`
  // becomes `2..`.
  EXPECT_EQ(ToRows(b), (std::vector<std::string>{". 1.. .", ". . 2..", ". . 3.."}));
  // the small rings that held the colour: the dropped cell, (0, 1) and (2, 1)
  EXPECT_EQ(r.starCells, (std::vector<Vector2Int>{{0, 0}, {0, 1}, {2, 1}}));
  // Column 0 has a 5 in each of its cells after the merge, yet no line is reported: a one-colour
  // cell is settled first and leaves that column nothing to score.
  EXPECT_TRUE(r.lines.empty());
  EXPECT_EQ(r.lineScore, 0);  // a one-colour clear pays its stars only
  EXPECT_EQ(r.currentColor, 5);
}

// A line counts once however many colours run through it: `1.2`, `21.` and `12.` share 1 and 2, so
// six rings go as one line. A cell can also lose two rings to one colour: `112` over `..1` and
// `1..` gives up four 1s in all and keeps its 2.
TEST(RingsRules, LinesScoreTheRingsTheyEmptyWithTheComboOfTheirCount) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    const char* piece;
    int colors, currentColor;
    // `addScore` is the amount before the combo and `lineScore` is that times the number of lines:
    // 2580 * 2 = 5160 for the crossing pair. With one line both are equal.
    int lines, rings, addScore, lineScore;
    std::vector<std::string> after;
    std::vector<Vector2Int> stars;
  } cases[] = {
      {"a column of one colour", {"2.. . .", ".2. . .", ". . ."}, "..2", 4, 0, 1, 3, 1340, 1340,
       {". . .", ". . .", ". . ."}, {{0, 0}}},
      // the column is scored first and empties the crossing cell, so five rings go
      {"a crossing row and column", {"5.. . .", ".5. . .", ". 5.. .5."}, "..5", 5, 3, 2, 5, 2580, 5160,
       {". . .", ". . .", ". . ."}, {{0, 0}}},
      {"a colour the first cell holds twice", {"1.. . .", "..1 . .", "11. . ."}, "..2", 3, 0, 1, 4, 1430, 1430,
       {". . .", ". . .", "..2 . ."}, {{0, 1}}},
      {"two colours through one line", {"12. . .", "21. . .", ". . ."}, "1.2", 3, 0, 1, 6, 1630, 1630,
       {". . .", ". . .", ". . ."}, {{0, 0}}},
      {"a line through an empty cell", {"2.. . .", ". . .", ". . ."}, "..2", 4, 0, 0, 0, 0, 0,
       {"2.. . .", ". . .", "..2 . ."}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board b = FromRows(c.rows);
    const DropResult r = Drop(b, {0, 0}, ParseCell(c.piece), c.colors, c.currentColor);
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(static_cast<int>(r.lines.size()), c.lines);
    EXPECT_EQ(r.ringsCount, c.rings);
    EXPECT_EQ(r.addScore, c.addScore);
    EXPECT_EQ(r.lineScore, c.lineScore);
    EXPECT_EQ(ToRows(b), c.after);
    // A cell is marked once for the small ring it loses, even where two lines cross, as at (0, 0)
    // in the second case.
    EXPECT_EQ(r.starCells, c.stars);
  }
}

TEST(RingsRules, LinesRunThroughColumnsRowsAndBothDiagonalsInThatOrder) {
  // The centre `245` serves three lines, each with a different colour: 2 in the column, 4 and 5 in
  // the diagonals. The top row shares 3 without it.
  const Board b = FromRows({"35. 23. 34.", ". 245 .", "4.. 2.. 5.."});
  const std::vector<Line> lines = FindLines(b);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].cells, (std::vector<Vector2Int>{{1, 0}, {1, 1}, {1, 2}}));
  EXPECT_EQ(lines[0].colors, std::vector<int>{2});
  EXPECT_EQ(lines[1].cells, (std::vector<Vector2Int>{{0, 2}, {1, 2}, {2, 2}}));
  EXPECT_EQ(lines[1].colors, std::vector<int>{3});
  EXPECT_EQ(lines[2].cells, (std::vector<Vector2Int>{{0, 0}, {1, 1}, {2, 2}}));
  EXPECT_EQ(lines[2].colors, std::vector<int>{4});
  EXPECT_EQ(lines[3].cells, (std::vector<Vector2Int>{{0, 2}, {1, 1}, {2, 0}}));
  EXPECT_EQ(lines[3].colors, std::vector<int>{5});
}

// Each threshold reached adds one colour to the starting 3, and equality counts: 2000 reaches 500
// and 2000, giving 5. Ten reached thresholds would give 13, but the cap holds it at 8.
TEST(RingsRules, TheColoursInPlayGrowWithTheScoreUpToTheMost) {
  struct Case {
    int score;
    std::vector<int> thresholds;
    int expected;
  } cases[] = {
      {499, {500, 2000, 5000}, 3},  {2000, {500, 2000, 5000}, 5}, {0, {}, 3},
      {99999, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 8},                {0, {0}, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorsCount(c.score, c.thresholds, 3, 8), c.expected) << c.score;
}

// The weights are summed until the sum is at least the roll: with 1, 1, 1 a roll of 1.5 passes 1
// and stops at 2, the second value. A roll equal to the full sum still gets the last value.
TEST(RingsRules, AWeightedPickFallsOnTheFirstWeightItReaches) {
  const std::vector<int> values{0, 1, 2};
  EXPECT_EQ(PickWeighted(values, {1, 0, 0}, 0.7f), 0);
  EXPECT_EQ(PickWeighted(values, {0, 0}, 0.f), 0);  // all weights zero: the first
  EXPECT_EQ(PickWeighted(values, {1, 1, 1}, 1.5f), 1);
  EXPECT_EQ(PickWeighted(values, {1, 1, 1}, 3.f), 2);
}

TEST(RingsRules, TheNextPieceFitsACellOfTheBoardInDistinctColours) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<int> ints;
    std::vector<float> floats;
    const char* piece;
  } cases[] = {
      // one free slot: one ring, in it
      {"one free slot", {"012 345 670", "123 456 701", "234 567 0.2"}, {0, 0, 0}, {0.2f}, ".0."},
      // two rings drawn: slot 2 of the pattern first, then the other free one; no colour twice
      {"an empty board", {". . .", ". . .", ". . ."}, {1, 0, 2, 0}, {0.f, 0.f}, "1.0"},
      // a full board: one ring in the big or middle slot
      {"a full board", {"012 345 670", "123 456 701", "234 567 012"}, {1}, {0.99f}, ".2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Board b = FromRows(c.rows);
    ScriptedRandom random(c.ints, c.floats);
    // The scripted numbers are used in draw order, so reordering the draws in DrawPiece changes
    // these results. On the empty board both floats are 0, yet the rings differ: colour 0 goes to
    // the small slot and is then excluded, leaving 1 for the big slot.
    const Cell piece = DrawPiece(b, 3, {1, 1, 1}, random);
    EXPECT_EQ(CellText(piece), c.piece);
    EXPECT_EQ(random.Errors(), std::vector<std::string>{});
  }
}

// IsGameOver takes no piece: a single free slot, as in `01.`, keeps the game going.
TEST(RingsRules, TheGameIsOverOnlyWhenEverySlotIsTaken) {
  EXPECT_FALSE(IsGameOver(FromRows({"012 345 670", "123 456 701", "234 567 01."})));
  EXPECT_TRUE(IsGameOver(FromRows({"012 345 670", "123 456 701", "234 567 012"})));
  EXPECT_FALSE(FitsAnywhere(FromRows({"012 345 670", "123 456 701", "234 567 012"}), ParseCell("3..")));
}

TEST(RingsRules, TheDailyGoalFollowsTheDayOfTheMonth) {
  const std::pair<int, int> cases[] = {{1, 8}, {5, 7}, {9, 11}, {12, 9}, {31, 8}};
  // All five rows equal 7 plus the day modulo 5: day 9 gives 7 + 4 = 11, day 5 gives 7 + 0.
  for (auto [day, goal] : cases) EXPECT_EQ(DailyGoal(day), goal) << day;
}

}  // namespace
