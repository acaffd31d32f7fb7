// The pure rules of the make-ten board: dealt numbers, line sums and the merge choice.
#include <gtest/gtest.h>

#include <cstdint>

#include "modes/make10/make10_rules.h"
#include "support/board_text.h"

namespace {

// A small deterministic generator, so every deal below is one of many different ones.
struct Lcg : RandomSource {
  explicit Lcg(std::uint32_t seed) : s(seed) {}
  int Range(int lo, int hi) override {
    s = s * 1664525u + 1013904223u;
    return hi > lo ? lo + static_cast<int>((s >> 8) % static_cast<std::uint32_t>(hi - lo)) : lo;
  }
  float Value() override { return static_cast<float>(Range(0, 1 << 20)) / static_cast<float>(1 << 20); }
  std::uint32_t s;
};
// Always the largest number allowed: the worst case for the line bound.
struct Greedy : RandomSource {
  int Range(int, int hi) override { return hi - 1; }
  float Value() override { return 0.99f; }
};

// The numbers of a dealt figure laid back on its mask (rows top first).
std::vector<std::vector<int>> Laid(const FigureShape& shape, const std::vector<int>& numbers) {
  std::vector<std::vector<int>> grid(static_cast<std::size_t>(shape.rows),
                                     std::vector<int>(static_cast<std::size_t>(shape.columns), 0));
  const std::vector<Vector2Int> places = shape.BricksBottomUp();
  for (std::size_t k = 0; k < places.size(); ++k)
    grid[static_cast<std::size_t>(shape.rows - 1 - places[k].y)][static_cast<std::size_t>(places[k].x)] = numbers[k];
  return grid;
}

TEST(Make10Rules, NoRowOrColumnOfADealtFigureReachesTheTargetAndNumbersStayInRange) {
  for (int index = 0; index < Make10Rules::kShapeCount; ++index) {
    const FigureShape& shape = Make10Rules::Shape(index);
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
      Lcg lcg(seed);
      Greedy greedy;
      RandomSource& rng = seed == 0 ? static_cast<RandomSource&>(greedy) : lcg;
      const std::vector<int> numbers = Make10Rules::DealNumbers(shape, {}, 1, 6, 10, rng);
      ASSERT_EQ(static_cast<int>(numbers.size()), shape.BrickCount()) << index;
      for (int n : numbers) EXPECT_TRUE(n >= 1 && n <= 6) << "shape " << index << " number " << n;
      const auto laid = Laid(shape, numbers);
      for (int r = 0; r < shape.rows; ++r) {
        int sum = 0;
        for (int c = 0; c < shape.columns; ++c) sum += laid[r][c];
        EXPECT_LE(sum, 9) << "shape " << index << " row " << r << " seed " << seed;
      }
      for (int c = 0; c < shape.columns; ++c) {
        int sum = 0;
        for (int r = 0; r < shape.rows; ++r) sum += laid[r][c];
        EXPECT_LE(sum, 9) << "shape " << index << " column " << c << " seed " << seed;
      }
    }
  }
}

TEST(Make10Rules, TheBarOfThreeLeavesRoomForItsLaterBricks) {
  // the greedy deal of the bar: 6, then at most 9 - 6 - 1 = 2, then what is left of 9
  Greedy greedy;
  EXPECT_EQ(Make10Rules::DealNumbers(Make10Rules::Shape(2), {}, 1, 6, 10, greedy), (std::vector<int>{6, 2, 1}));
  // saved numbers come back as they were; a missing one is drawn
  EXPECT_EQ(Make10Rules::DealNumbers(Make10Rules::Shape(4), {3, 4, 2}, 1, 6, 10, greedy).size(), 4u);
  EXPECT_EQ(Make10Rules::DealNumbers(Make10Rules::Shape(4), {3, 4, 2, 5}, 1, 6, 10, greedy),
            (std::vector<int>{3, 4, 2, 5}));
}

struct LineCase {
  const char* name;
  std::vector<std::string> rows;
  Vector2Int cell;
  int count;
  std::size_t cells;
};

TEST(Make10Rules, LinesThroughACellThatMakeTen) {
  const LineCase cases[] = {
      {"a row of 4 and 6 with gaps", {". . . .", ". . . .", ". . . .", "4 . . 6"}, {0, 0}, 1, 2},
      {"a row of 11 is no line", {". . . .", ". . . .", ". . . .", "5 . . 6"}, {0, 0}, 0, 0},
      {"a column of three", {"2 . . .", "3 . . .", ". . . .", "5 . . ."}, {0, 3}, 1, 3},
      {"a row and a column crossing", {"6 . . .", ". . . .", ". . . .", "4 3 3 ."}, {0, 0}, 2, 5},
      {"a row of 9 waits", {". . . .", ". . . .", ". . . .", "4 5 . ."}, {1, 0}, 0, 0},
  };
  for (const LineCase& c : cases) {
    std::vector<Vector2Int> cells;
    EXPECT_EQ(Make10Rules::GetBrickLines(BoardFromRows(c.rows), c.cell, 10, cells), c.count) << c.name;
    EXPECT_EQ(cells.size(), c.cells) << c.name;
  }
}

TEST(Make10Rules, TheMergeTargetIsTheCandidateWithMostLinesAndWalksTheCrossingOnce) {
  const Grid<int> board = BoardFromRows({"6 . . 5", ". . . 5", ". . . .", "4 3 3 ."});
  // (0,0) completes its row and its column; (3,3) only its column: the double wins
  auto choice = Make10Rules::ChooseMerge(board, {{3, 3}, {0, 0}}, 10);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->target, (Vector2Int{0, 0}));
  EXPECT_EQ(choice->cells, (std::vector<Vector2Int>{{1, 0}, {2, 0}, {0, 3}}));
  // on a tie the earlier candidate wins
  choice = Make10Rules::ChooseMerge(board, {{3, 3}, {3, 2}}, 10);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->target, (Vector2Int{3, 3}));
  // the board scan runs column by column from the left, each from the bottom
  choice = Make10Rules::ChooseBoardMerge(BoardFromRows({". . 5", ". . 5", "7 3 ."}), 10);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->target, (Vector2Int{0, 0}));
  EXPECT_FALSE(Make10Rules::ChooseBoardMerge(BoardFromRows({"9 .", "2 3"}), 10));
}

TEST(Make10Rules, SumsAndTheLimit) {
  const Grid<int> board = BoardFromRows({"6 5 .", ". . .", "4 . 2"});
  EXPECT_EQ(Make10Rules::ColumnSums(board), (std::vector<int>{10, 5, 2}));
  EXPECT_EQ(Make10Rules::RowSums(board), (std::vector<int>{6, 0, 11}));
  EXPECT_FALSE(Make10Rules::IsOverLimit(10, 10));
  EXPECT_TRUE(Make10Rules::IsOverLimit(11, 10));
}

}  // namespace
