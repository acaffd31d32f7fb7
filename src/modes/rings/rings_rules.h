#pragma once
// The rules of the rings board as plain functions over plain cells: a cell has three ring slots
// (0 big, 1 middle, 2 small), each a colour index or -1. A piece fits a cell when every slot it
// fills is empty there; a cell filled with one colour takes that colour off the whole board; a
// colour held by every cell of a column, row or diagonal comes off that line and scores.
//
// A drop is settled here in one go (the clears, the score, the star marks, the next piece and the
// game over); the board object then shows what the result reports.
#include <array>
#include <optional>
#include <vector>

#include "board/grid.h"
#include "board/random_source.h"
#include "board/vector2_int.h"

namespace RingsRules {

constexpr int kEmpty = -1;
constexpr int kSlots = 3;
constexpr int kBig = 0, kMiddle = 1, kSmall = 2;
// The most rings a drawn piece holds.
constexpr int kMaxRingsToSpawn = 2;

using Cell = std::array<int, kSlots>;
constexpr Cell kEmptyCell{kEmpty, kEmpty, kEmpty};
using Board = Grid<Cell>;

bool IsFull(const Cell& c);
bool IsEmpty(const Cell& c);
int FreeStates(const Cell& c);
bool IsFullSameColor(const Cell& c);
// The slot colours in slot order, empty slots left out; a colour in two slots is listed twice.
std::vector<int> GetColors(const Cell& c);
bool HasColor(const Cell& c, int color);
// The clash test: true when no slot is filled in both.
bool CanMerge(const Cell& cell, const Cell& piece);
// The piece's filled slots written into the cell (no clash test).
void Merge(Cell& cell, const Cell& piece);
// Every slot empty or a colour below `colors`.
bool IsValid(const Cell& c, int colors);
// One number per cell for the shared board layer: 0 empty, else each slot as (colour + 1) in a
// decimal digit, big ring first ({2, -1, 0} is 301).
int Code(const Cell& c);

// ---- colours in play ----
// startColors plus one per threshold reached (the last reached index counts), at most maxColors.
int ColorsCount(int score, const std::vector<int>& thresholds, int startColors, int maxColors);
// A weighted pick with r drawn uniformly in [0, total]; the last value when nothing matched.
int PickWeighted(const std::vector<int>& values, const std::vector<float>& weights, float r);

// ---- the next piece ----
// The largest free-slot count of any cell, capped at kMaxRingsToSpawn.
int MaxRingsCount(const Board& board);
// One or two rings of distinct colours in slots that are free in one cell of the board, so the
// piece fits at least that cell; on a full board one ring in the big or middle slot.
Cell DrawPiece(const Board& board, int colorsInPlay, const std::vector<float>& weights, RandomSource& random);
// A cell the piece fits, or none.
bool FitsAnywhere(const Board& board, const Cell& piece);
bool IsGameOver(const Board& board);

// ---- clears and scoring ----
struct Line {
  std::vector<Vector2Int> cells;  // in line order
  std::vector<int> colors;        // the colours that run through it, as tried
};
// A ring that a clear takes off, and whether it shows as a star (a small ring).
struct ClearedRing {
  Vector2Int cell;
  int slot = 0;
  int color = 0;
};
struct OneColorClear {
  int color = 0;
  std::vector<Vector2Int> cells;  // every cell that held the colour, column by column
};
struct DropResult {
  bool accepted = false;
  Vector2Int cell;
  Cell piece = kEmptyCell;
  std::optional<OneColorClear> oneColor;
  std::vector<ClearedRing> oneColorRings;
  std::vector<Line> lines;
  std::vector<ClearedRing> lineRings;
  int ringsCount = 0;  // ring slots the lines emptied
  int addScore = 0;    // one line's worth; the pass earns addScore x lines
  int lineScore = 0;
  // Cells whose small ring a clear took off, column by column, each once: a star each.
  std::vector<Vector2Int> starCells;
  int currentColor = 0;  // after the drop
};

// Columns by x, rows by y, the main diagonal, the anti-diagonal (square boards).
std::vector<Line> FindLines(const Board& board);
// The score of a pass: rings x 100 + colours in play x 10 + lines x (rings x currentColor + 1000).
int AddScore(int ringsCount, int colorsInPlay, int lines, int currentColor);
// Drops the piece on the cell and settles the board. Not accepted (nothing changes) when the
// cell is outside the board or clashes with the piece.
DropResult Drop(Board& board, Vector2Int cell, const Cell& piece, int colorsInPlay, int currentColor);

// ---- the ways back and the set-ups ----
// Every cell of the column emptied; the cells that held rings.
std::vector<Vector2Int> ClearColumn(Board& board, int x);
std::vector<Vector2Int> ClearRow(Board& board, int y);
bool ClearCell(Board& board, Vector2Int c);
// The daily goal of latches for a day of the month: day mod 5 + 7.
int DailyGoal(int dayOfMonth);
// The tutorial's two starting cells and its one piece.
constexpr Cell kTutorialCell00{kEmpty, 1, 1};
constexpr Cell kTutorialCell20{kEmpty, 0, 1};
constexpr Cell kTutorialPiece{1, kEmpty, kEmpty};

}  // namespace RingsRules
