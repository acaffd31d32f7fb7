// Cells and positions through a board component with a real field rectangle.
#include <gtest/gtest.h>

#include "board/wave_algorithm.h"
#include "board_engine_fixture.h"
#include "support/board_text.h"

namespace {

using Cells = std::vector<Vector2Int>;

// Makes boards of several sizes on a real rectangle and checks the way from cells to positions and
// back, then the neighbour lists and searches that work on cells. The rectangle grows with the
// number of cells, so a cell stays 100 x 100 until a test scales the field. Positions of bricks in
// the field are local to it, while the way back to cells starts from world points, so a moved or
// scaled field tells the two apart.
class BoardGeometryOnField : public BoardEngineTest {};

TEST_F(BoardGeometryOnField, CellSizeAndBrickPositionsComeFromTheFieldRectangle) {
  TestBoard* board = MakeBoard({5, 4});
  EXPECT_EQ(board->GetBrickSize(), eng::Vector2(100, 100));
  EXPECT_EQ(board->GetWorldBrickSize(), eng::Vector2(100, 100));
  // The pivot shifts the position inside the cell: (2 + 0.5) * 100 = 250 and (3 + 0.5) * 100 =
  // 350. With a pivot of zero the same cell gives its corner, (200, 300).
  EXPECT_EQ(board->GetBrickPosition({2, 3}), eng::Vector2(250, 350));
  board->brickTemplatePivot = {0, 0};
  EXPECT_EQ(board->GetBrickPosition({2, 3}), eng::Vector2(200, 300));
  // halfway positions between cells
  EXPECT_EQ(board->GetBrickPosition({0.5f, 0}), eng::Vector2(50, 0));
}

TEST_F(BoardGeometryOnField, EverySpawnedBrickMapsBackToItsCell) {
  TestBoard* board = MakeBoard({5, 5});
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) {
      // The spawn goes from cell to local position and GetCoords back from the placed brick, so an
      // error in one direction alone, or x and y swapped, shows up.
      NumberedBrick* b = board->Spawn({x, y}, 1);
      EXPECT_EQ(board->GetCoords(b), Vector2Int(x, y));
    }
}

TEST_F(BoardGeometryOnField, PositionsHalfwayBetweenCellsRoundToTheEvenCell) {
  TestBoard* board = MakeBoard({5, 5});
  // lower-left world corner (290, 710), 100 per cell, pivot 0.5: cell k is centred at 340 + 100 k
  struct Case {
    float x, y;
    Vector2Int cell;
  } cases[] = {
      {340, 760, {0, 0}},   {390, 760, {0, 0}},  // 0.5 -> 0
      {490, 760, {2, 0}},                        // 1.5 -> 2
      {590, 810, {2, 0}},                        // 2.5 -> 2, y 0.5 -> 0
      {690, 910, {4, 2}},                        // 3.5 -> 4, y 1.5 -> 2
      {290, 760, {0, 0}},                        // -0.5 -> 0
      {240, 660, {-1, -1}},                      // outside the board
      {391, 760, {1, 0}},
  };
  // Cells outside the board come back as they are, such as (-1, -1), and are not clamped, so a
  // caller has to check the bounds itself.
  for (const Case& c : cases)
    EXPECT_EQ(board->BrickPositionToCoords({c.x, c.y}, {0.5f, 0.5f}), c.cell) << c.x << ", " << c.y;
}

TEST_F(BoardGeometryOnField, GeometryFollowsAMovedAndScaledField) {
  TestBoard* board = MakeBoard({4, 4});
  eng::RectTransform* field = board->fieldTransform.get();
  field->anchoredPosition = {-100, 200};
  // The scale changes the world size of a cell and not its local size, which is why the two sizes
  // differ below.
  field->SetLocalScale({0.5f, 0.5f, 1});
  // 400 x 400 local at half scale: 50 world units per cell, lower-left at (540 - 100 - 100, 960 + 200 - 100)
  EXPECT_EQ(board->GetWorldBrickSize(), eng::Vector2(50, 50));
  EXPECT_EQ(board->GetBrickSize(), eng::Vector2(100, 100));
  // The point is (515, 1135): (515 - 340) / 50 - 0.5 = 3 and (1135 - 1060) / 50 - 0.5 = 1.
  EXPECT_EQ(board->BrickPositionToCoords({340 + 25 + 50 * 3, 1060 + 25 + 50}, {0.5f, 0.5f}), Vector2Int(3, 1));
  NumberedBrick* b = board->Spawn({2, 3}, 1);
  EXPECT_EQ(board->GetCoords(b), Vector2Int(2, 3));
}

// A dragged pair: two bricks of a piece, placed in world space over the board.
class DraggedPair : public BoardGeometryOnField {
 protected:
  // The piece hangs under the canvas and not in the field, as the board must find the cells from
  // world positions. Its bricks are anchored to the middle of the piece, 50 pixels to the left and
  // right of it, so they are one cell apart.
  void SetUp() override {
    BoardGeometryOnField::SetUp();
    board = MakeBoard({5, 5});
    using UB = eng::UIBuilder;
    piece = UB::CreateObject("Piece", canvas->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {200, 100}));
    for (int i = 0; i < 2; ++i) {
      eng::GameObject* go = eng::GameObject::Instantiate(BrickTemplates::Merged(), piece->transform());
      go->rectTransform()->anchorMin = go->rectTransform()->anchorMax = {0.5f, 0.5f};
      go->rectTransform()->sizeDelta = {100, 100};
      go->rectTransform()->anchoredPosition = {i * 100.f - 50.f, 0};
      bricks.push_back(go->GetComponent<Brick>());
    }
  }
  // Puts the piece so that its first brick's centre sits at a world point.
  void PlaceFirstAt(eng::Vector2 world) { piece->rectTransform()->anchoredPosition = {world.x - 540 + 50, world.y - 960}; }

  TestBoard* board = nullptr;
  eng::GameObject* piece = nullptr;
  std::vector<eng::Ref<Brick>> bricks;
};

TEST_F(DraggedPair, LandsOnTheCellsUnderItsBricks) {
  std::vector<Vector2Int> coords;
  // The point (460, 930) is 1.2 and 1.7 cells from the centre of cell (0, 0), which rounds to (1,
  // 2); the second brick follows one cell to the right.
  PlaceFirstAt({340 + 100 + 20, 760 + 200 - 30});  // near cell (1, 2)
  ASSERT_TRUE(board->TryGetCoords(bricks, coords));
  EXPECT_EQ(coords, (Cells{{1, 2}, {2, 2}}));
}

TEST_F(DraggedPair, FailsWhenOneBrickIsOverAnOccupiedCellEvenIfTheOtherFits) {
  board->Spawn({2, 2}, 3);
  std::vector<Vector2Int> coords;
  PlaceFirstAt({440, 960});
  EXPECT_FALSE(board->TryGetCoords(bricks, coords));
  // The occupied cell is in the list too, so a filled list does not mean that the piece fits; the
  // return value decides.
  EXPECT_EQ(coords, (Cells{{1, 2}, {2, 2}}));
}

TEST_F(DraggedPair, FailsAtTheEdgesAndKeepsTheCellsFoundBeforeTheFailure) {
  struct Case {
    eng::Vector2 first;
    bool fits;
    Cells coords;
  } cases[] = {
      {{340, 760}, true, {{0, 0}, {1, 0}}},
      {{640, 1160}, true, {{3, 4}, {4, 4}}},
      {{740, 760}, false, {{4, 0}, {5, 0}}},   // second brick right of the board
      {{240, 760}, false, {{-1, 0}, {0, 0}}},  // first brick left of the board: fails at once
      {{340, 1260}, false, {{0, 5}, {0, 0}}},  // above the board
  };
  for (const Case& c : cases) {
    // A new list for each case, so the zeros in it come from the call. The list gets room for both
    // bricks at the start, and the search stops at the first that fails: above the board the first
    // entry is (0, 5) and the second stays (0, 0), although that brick lies over (1, 5).
    std::vector<Vector2Int> coords;
    PlaceFirstAt(c.first);
    EXPECT_EQ(board->TryGetCoords(bricks, coords), c.fits) << c.first.x << ", " << c.first.y;
    EXPECT_EQ(coords, c.coords) << c.first.x << ", " << c.first.y;
  }
}

TEST_F(DraggedPair, ATurnedPairLandsInOneColumn) {
  piece->transform()->SetLocalRotation(90);  // the second brick now sits above the first
  // PlaceFirstAt counts on an unturned piece, so the position is worked out here: the piece's
  // centre is at (440, 910), the first brick 50 below it at 860, the second 50 above it at 960.
  piece->rectTransform()->anchoredPosition = {440 - 540, 860 - 960 + 50};
  std::vector<Vector2Int> coords;
  ASSERT_TRUE(board->TryGetCoords(bricks, coords));
  EXPECT_EQ(coords, (Cells{{1, 1}, {1, 2}}));
}

TEST_F(BoardGeometryOnField, NeighboursAreUpDownLeftRightWithinTheField) {
  TestBoard* board = MakeBoard({5, 4});
  // The order is part of the check: up, down, left, right, with cells outside the field left out.
  EXPECT_EQ(board->GetAdjacentCoords({0, 0}), (Cells{{0, 1}, {1, 0}}));
  EXPECT_EQ(board->GetAdjacentCoords({2, 0}), (Cells{{2, 1}, {1, 0}, {3, 0}}));
  EXPECT_EQ(board->GetAdjacentAreaCoords({0, 0}), (Cells{{0, 1}, {1, 0}, {1, 1}}));
  EXPECT_EQ(board->GetAdjacentAreaCoords({4, 3}), (Cells{{4, 2}, {3, 3}, {3, 2}}));
  EXPECT_EQ(board->GetAdjacentAreaCoords({2, 2}).size(), 8u);
}

TEST_F(BoardGeometryOnField, SearchesRunOnTheLiveGridWithTheBoardsNeighbours) {
  TestBoard* board = MakeBoard({4, 4});
  // rows top first:  2 2 . .  /  . 2 5 .  /  5 . 2 2  /  2 2 5 .
  const int rows[4][4] = {{2, 2, 0, 0}, {0, 2, 5, 0}, {5, 0, 2, 2}, {2, 2, 5, 0}};
  // Row 0 is the top one, so it goes to y = 3.
  for (int r = 0; r < 4; ++r)
    for (int x = 0; x < 4; ++x)
      if (rows[r][x]) board->Spawn({x, 3 - r}, rows[r][x]);
  auto neighbours = [board](Vector2Int c) { return board->GetAdjacentCoords(c); };
  auto number = [](int n) { return [n](const eng::Ref<NumberedBrick>& b) { return b && b->Number() == n; }; };
  // The 2s at (2, 1) and (3, 1) touch this group at a corner only and stay out of it, since the
  // neighbours passed in have no diagonals.
  EXPECT_EQ(WaveAlgorithm::GetArea(board->field, {1, 2}, neighbours, number(2)), (Cells{{1, 2}, {1, 3}, {0, 3}}));
  EXPECT_EQ(WaveAlgorithm::GetArea(board->field, {0, 0}, neighbours, number(2)), (Cells{{0, 0}, {1, 0}}));
  auto empty = [](const eng::Ref<NumberedBrick>& b) { return !b; };
  // A path holds both its ends. The direct way through (2, 2) is blocked by a 5, so it goes round
  // by (3, 3).
  EXPECT_EQ(WaveAlgorithm::GetPath(board->field, {2, 3}, {3, 2}, neighbours, empty), (Cells{{2, 3}, {3, 3}, {3, 2}}));
  // (1, 1) is empty but walled in by bricks: no path
  EXPECT_TRUE(WaveAlgorithm::GetPath(board->field, {3, 3}, {1, 1}, neighbours, empty).empty());
  // a destroyed brick reads as an empty cell
  board->field[Vector2Int(2, 2)]->Destroy();
  // The destruction is complete after the frame; the grid entry then reads as empty without being
  // cleared by hand.
  Frame();
  EXPECT_EQ(WaveAlgorithm::GetPath(board->field, {2, 3}, {2, 2}, neighbours, empty), (Cells{{2, 3}, {2, 2}}));
}

}  // namespace
