#pragma once
// The pure side of a draggable figure: its shape mask, the order its bricks are built in,
// the upright counter-turn of its bricks, and where a turned figure's bricks land.
#include <string_view>
#include <vector>

#include "board/vector2_int.h"
#include "engine/math.h"

// A rectangular 0/1 mask; row 0 is the top row on screen.
struct FigureShape {
  int rows = 0;
  int columns = 0;
  std::vector<int> mask;  // row-major, rows * columns entries

  // From rows written top first, separated by '/': "10/11" is an L of three bricks.
  static FigureShape FromRows(std::string_view text);
  bool IsBrick(int row, int column) const;
  int BrickCount() const;
  // (column, row-from-the-bottom) of every brick, bottom row first and left to right
  // within a row: the order in which the block modes build a figure's bricks.
  std::vector<Vector2Int> BricksBottomUp() const;
};

class Figures {
 public:
  // Turn of a figure's bricks that keeps their numbers upright when the figure turns.
  static float BrickRotation(float figureRotation) { return -figureRotation; }
  // A point turned counter-clockwise by `degrees` about the origin.
  static eng::Vector2 Rotate(eng::Vector2 point, float degrees);
  // The lowest y among the bricks' anchored positions turned with the figure: holding the
  // figure there puts its lowest brick on the finger.
  static float LowestRotatedY(const std::vector<eng::Vector2>& brickPositions, float degrees);
  // Cell offset of every brick of a figure turned by `degrees`, from its lowest-left brick:
  // (turned position − smallest turned x and y) / brick size, halves rounded to even.
  static std::vector<Vector2Int> LandingOffsets(const std::vector<eng::Vector2>& brickPositions, float degrees,
                                                eng::Vector2 brickSize);
  // Whether every offset from (x, y) lands inside a grid of `size` on a free cell.
  template <class IsFree>
  static bool IsCanPlaceFigure(int x, int y, const std::vector<Vector2Int>& offsets, Vector2Int size,
                               IsFree&& isFree) {
    for (const Vector2Int& o : offsets) {
      const Vector2Int c{x + o.x, y + o.y};
      if (c.x < 0 || c.y < 0 || c.x >= size.x || c.y >= size.y || !isFree(c)) return false;
    }
    return true;
  }
};
