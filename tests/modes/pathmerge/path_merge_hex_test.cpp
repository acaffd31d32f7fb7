// The hexagonal board: six neighbours, raised odd columns, merges through them, its explosion.
#include "path_merge_fixture.h"

namespace {

class PathMergeHex : public PathMergeTest {};

TEST_F(PathMergeHex, NeighboursOfAnEvenAndAnOddColumnAndACorner) {
  GameController* board = MakeBoard(true, Saved({". . . . .", ". . . . .", ". . . . .", ". . . . .", "2 . . . ."}, {1, 1, 1}),
                                    {5, 5});
  struct Case {
    Vector2Int cell;
    std::vector<Vector2Int> neighbours;
  };
  const Case cases[] = {
      {{2, 3}, {{2, 4}, {2, 2}, {1, 3}, {3, 3}, {1, 2}, {3, 2}}},  // even: the lower diagonals
      {{3, 3}, {{3, 4}, {3, 2}, {2, 3}, {4, 3}, {2, 4}, {4, 4}}},  // odd: the upper ones
      {{0, 0}, {{0, 1}, {1, 0}}},
      {{1, 4}, {{1, 3}, {0, 4}, {2, 4}}},  // odd top edge: its upper diagonals are off the board
      {{4, 0}, {{4, 1}, {3, 0}}},          // even bottom corner
  };
  for (const Case& c : cases) EXPECT_EQ(board->GetAdjacentCoords(c.cell), c.neighbours) << c.cell;
}

TEST_F(PathMergeHex, OddColumnsStandHalfACellHigher) {
  GameController* board = MakeBoard(true, Saved({". . .", ". . .", ". . ."}, {1, 1, 1}), {3, 3});
  const eng::Vector2 size = board->fieldTransform->size();
  const float w = size.x / 3.f, h = size.y / 3.5f;
  EXPECT_FLOAT_EQ(board->GetBrickPosition({0, 0}).y, 0.5f * h);
  EXPECT_FLOAT_EQ(board->GetBrickPosition({1, 0}).y, 1.0f * h);
  EXPECT_FLOAT_EQ(board->GetBrickPosition({2, 2}).y, 2.5f * h);
  EXPECT_FLOAT_EQ(board->GetBrickPosition({1, 2}).y, 3.0f * h);
  EXPECT_FLOAT_EQ(board->GetBrickPosition({2, 1}).x, 2.5f * w);
  // the honeycomb is as tall as its hexagons: a cell is 2/sqrt(3) times as tall as wide
  EXPECT_NEAR(h / w, GameControllerHexagonal::kCellAspect, 1e-3);
  // the cells' tap areas sit where the bricks are drawn
  EXPECT_EQ(board->EmptyBricks()[1 * 3 + 2]->Rect()->anchoredPosition, board->GetBrickPosition({1, 2}));
}

TEST_F(PathMergeHex, BricksMergeThroughTheDiagonalNeighboursThatOnlyHexagonsHave) {
  const auto layout = [] {
    return Saved({". . . . . . .",
                  ". . . . . . .",
                  ". . . . . . .",
                  ". . 8 . . . .",
                  "8 . 8 . . . .",
                  ". . . . . . .",
                  ". . . . 8 . ."},
                 {1, 1, 1});
  };
  GameController* hex = MakeBoard(true, layout());
  rng = ScriptedRandom({}, {0.9f});
  Move(hex, {4, 0}, {1, 1});  // odd column: (0, 2) and (2, 2) touch it
  Settle(hex);
  EXPECT_EQ(Rows(hex), ". . . . . . .\n"
                       ". . . . . . .\n"
                       ". . . . . . .\n"
                       ". . . . . . .\n"
                       ". . . . . . .\n"
                       ". 32 . . . . .\n"
                       ". . . . . . .\n");
  EXPECT_EQ(hex->gameState->Score(), 32);

  // the same cells on square ones touch nothing: the move brings the announced bricks
  GameController* square = MakeBoard(false, layout(), {7, 7}, "PathMerge_Square");
  rng = ScriptedRandom({0, 0, 0, 0, 0, 0});
  Move(square, {4, 0}, {1, 1});
  Settle(square);
  EXPECT_EQ(square->Numbers()[Vector2Int(1, 1)], 8);
  EXPECT_EQ(square->Numbers()[Vector2Int(2, 2)], 8);
  EXPECT_EQ(square->gameState->Score(), 0);
}

TEST_F(PathMergeHex, TheExplosionShowsTheHexagonalEffect) {
  GameController* board = MakeBoard(true, Saved({". . .", ". 4 .", ". . ."}, {1, 1, 1}), {3, 3});
  EXPECT_EQ(board->destroyVfx, "DestroyVFX_Hex");
  bool done = false;
  board->AnimateDestroy({1, 1}, [&done] { done = true; });
  EXPECT_NE(eng::GameObject::Find("DestroyVFX_Hex"), nullptr);
  Seconds(1.1f);
  EXPECT_TRUE(done);
  EXPECT_TRUE(board->IsFieldEmpty());
}

}  // namespace
