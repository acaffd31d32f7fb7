// The path-merge rules that need no scene.
#include <gtest/gtest.h>

#include "board/board_geometry.h"
#include "modes/pathmerge/path_merge_rules.h"
#include "support/board_text.h"
#include "support/scripted_random.h"

namespace {

// Checks the path-merge arithmetic and the searches on plain number grids, with no board object.
// The searches take the board's shape from a neighbour function; the one made here keeps only the
// grid's size, so it also returns occupied cells and the rules themselves must sort those out.
// Grids are written top row first, so the last string is y = 0.
PathMergeRules::Neighbours Square(const Grid<int>& g) {
  return [size = g.Size()](Vector2Int c) { return BoardGeometry(size).GetAdjacentCoords(c); };
}

// 3 has a logarithm of about 1.58 and rounds up to 2, while 5 has about 2.32 and rounds down to 2.
// Zero and negative numbers have no logarithm and take index 0.
TEST(PathMergeRules, ColourIndexIsTheBaseTwoLogarithmRounded) {
  const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}, {32, 5}, {2048, 11}, {3, 2}, {5, 2}, {0, 0}, {-8, 0}};
  for (auto [number, index] : cases) EXPECT_EQ(PathMergeRules::GetColorIndex(number), index) << number;
}

TEST(PathMergeRules, NewNumbersAreOneTwoFourOrEight) {
  ScriptedRandom rng({0, 1, 2, 3});
  for (int want : {1, 2, 4, 8}) EXPECT_EQ(PathMergeRules::GetRandomNumber(rng), want);
  for (const auto& r : rng.Ranges()) EXPECT_EQ(r, std::make_pair(0, 4));
}

TEST(PathMergeRules, TheMembersOfAGroupWalkAlongTheGroupIntoTheTarget) {
  // an L of 16s; the one at the far end walks round the corner, not across the empty cell
  const Grid<int> g = BoardFromRows({"16 . .",
                                     "16 . .",
                                     "16 16 4"});
  const auto group = PathMergeRules::FindMergeGroup(g, {1, 0}, Square(g), 4);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->number, 16);
  // The target comes first, then the members by their steps from it; the walks keep that order
  // without the target.
  EXPECT_EQ(group->area, (std::vector<Vector2Int>{{1, 0}, {0, 0}, {0, 1}, {0, 2}}));
  ASSERT_EQ(group->walks.size(), 3u);
  EXPECT_EQ(group->walks[2].from, Vector2Int(0, 2));
  // A walk leaves out the member's own cell and ends on the target.
  EXPECT_EQ(group->walks[2].path, (std::vector<Vector2Int>{{0, 1}, {0, 0}, {1, 0}}));
  EXPECT_EQ(group->walks[0].path, (std::vector<Vector2Int>{{1, 0}}));
}

TEST(PathMergeRules, NoGroupBelowTheSizeOrOnAnEmptyCell) {
  const Grid<int> g = BoardFromRows({"8 8 .", "8 . 8", ". . 8"});
  EXPECT_FALSE(PathMergeRules::FindMergeGroup(g, {0, 1}, Square(g), 4));  // three touch, one apart
  EXPECT_TRUE(PathMergeRules::FindMergeGroup(g, {0, 1}, Square(g), 3));
  // Even a minimum size of 1 finds no group on an empty cell.
  EXPECT_FALSE(PathMergeRules::FindMergeGroup(g, {1, 1}, Square(g), 1));
}

TEST(PathMergeRules, AMoveGoesThroughEmptyCellsOnly) {
  const Grid<int> g = BoardFromRows({". . .",
                                     "2 2 .",
                                     "4 . ."});
  // A move path, unlike a walk, includes its starting cell, whose own brick does not block it.
  EXPECT_EQ(PathMergeRules::GetMovePath(g, {0, 0}, {0, 2}, Square(g)),
            (std::vector<Vector2Int>{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}));
  const Grid<int> boxed = BoardFromRows({". . .", "2 . .", "4 2 ."});
  EXPECT_TRUE(PathMergeRules::GetMovePath(boxed, {0, 0}, {2, 2}, Square(boxed)).empty());
  // A target outside the grid gives an empty path, just like an unreachable one.
  EXPECT_TRUE(PathMergeRules::GetMovePath(boxed, {0, 0}, {5, 5}, Square(boxed)).empty());
  EXPECT_EQ(PathMergeRules::EmptyCells(boxed).size(), 6u);
  EXPECT_FALSE(PathMergeRules::IsFull(boxed));
  EXPECT_TRUE(PathMergeRules::IsFull(BoardFromRows({"1 2", "2 1"})));
}

}  // namespace
