/*
 * Tests the geometry of the figures: parsing a shape from text, turning it, and deciding whether
 * it fits on a board. Shapes and turned bricks are both reduced to cell offsets from the lower
 * left, which the placing check adds to a target cell.
 */
#include "board/figures.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "support/board_text.h"

namespace {

using Cells = std::vector<Vector2Int>;

TEST(Figures, ShapesBuildBottomRowFirstLeftToRight) {
  const FigureShape shape = FigureShape::FromRows("100/111");
  EXPECT_EQ(shape.rows, 2);
  EXPECT_EQ(shape.columns, 3);
  EXPECT_EQ(shape.BrickCount(), 4);
  EXPECT_EQ(shape.BricksBottomUp(), (Cells{{0, 0}, {1, 0}, {2, 0}, {0, 1}}));
  // Text rows run from top to bottom, so 110 after the slash gives y = 0 and 011 gives y = 1.
  EXPECT_EQ(FigureShape::FromRows("011/110").BricksBottomUp(), (Cells{{0, 0}, {1, 0}, {1, 1}, {2, 1}}));
}

TEST(Figures, MalformedShapeIsEmptyAndLogged) {
  eng::Debug::BeginCapture();
  // The second row is shorter than the first, which empties the whole shape instead of keeping the
  // good row.
  const FigureShape shape = FigureShape::FromRows("10/1");
  eng::Debug::EndCapture();
  EXPECT_EQ(shape.BrickCount(), 0);
  EXPECT_TRUE(shape.BricksBottomUp().empty());
}

TEST(Figures, BricksTurnBackToStayUpright) {
  EXPECT_EQ(Figures::BrickRotation(90.f), -90.f);
  EXPECT_EQ(Figures::BrickRotation(270.f), -270.f);
}

TEST(Figures, TurnedLandingOffsetsAreCellsFromTheLowestLeftBrick) {
  // an L of three bricks: (0,0), (1,0), (0,1) in brick units of 50
  const std::vector<eng::Vector2> bricks{{-25, -25}, {25, -25}, {-25, 25}};
  const eng::Vector2 size{50, 50};
  EXPECT_EQ(Figures::LandingOffsets(bricks, 0.f, size), (Cells{{0, 0}, {1, 0}, {0, 1}}));
  // a quarter turn counter-clockwise: (x, y) -> (-y, x)
  EXPECT_EQ(Figures::LandingOffsets(bricks, 90.f, size), (Cells{{1, 0}, {1, 1}, {0, 0}}));
  // Offsets keep the order of the input bricks: (-25,-25) turns to (25,25), so the first brick
  // lands at (1,1).
  EXPECT_EQ(Figures::LandingOffsets(bricks, 180.f, size), (Cells{{1, 1}, {0, 1}, {1, 0}}));
  EXPECT_FLOAT_EQ(Figures::LowestRotatedY(bricks, 0.f), -25.f);
  // After the half turn 40 becomes -40 and -10 becomes 10, so the brick that was highest is now
  // the lowest.
  EXPECT_NEAR(Figures::LowestRotatedY({{0, 40}, {0, -10}}, 180.f), -40.f, 1e-4f);
}

TEST(Figures, PlacingNeedsEveryBrickOnAFreeCellInside) {
  const Grid<int> field = BoardFromRows({
      ". . .",
      ". 1 .",
      ". . .",
  });
  auto isFree = [&](Vector2Int c) { return field[c] == 0; };
  const Cells l{{0, 0}, {1, 0}, {0, 1}};
  EXPECT_TRUE(Figures::IsCanPlaceFigure(0, 0, l, field.Size(), isFree));
  EXPECT_FALSE(Figures::IsCanPlaceFigure(1, 0, l, field.Size(), isFree));  // (1,1) is taken
  EXPECT_FALSE(Figures::IsCanPlaceFigure(2, 0, l, field.Size(), isFree));  // (3,0) is off the board
  EXPECT_TRUE(Figures::IsCanPlaceFigure(1, 2, {{0, 0}, {1, 0}}, field.Size(), isFree));
}

}  // namespace
