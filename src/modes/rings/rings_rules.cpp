/*
 * Settles the rings game on a Board that the caller owns; nothing is kept between calls. Drop is
 * the main path: it merges the piece, takes off a one-colour cell's colour, then finds, marks,
 * clears and scores the lines, reporting each step in its result. It neither draws the next piece
 * nor tests for the end, so DrawPiece, FitsAnywhere and IsGameOver are separate calls on the
 * settled board. Chance enters only through the RandomSource passed to DrawPiece.
 */
#include "modes/rings/rings_rules.h"

#include <algorithm>

namespace RingsRules {

bool IsFull(const Cell& c) { return std::none_of(c.begin(), c.end(), [](int s) { return s == kEmpty; }); }
bool IsEmpty(const Cell& c) { return std::all_of(c.begin(), c.end(), [](int s) { return s == kEmpty; }); }
int FreeStates(const Cell& c) { return static_cast<int>(std::count(c.begin(), c.end(), kEmpty)); }
// IsFull comes first because three empty slots are equal too.
bool IsFullSameColor(const Cell& c) { return IsFull(c) && c[0] == c[1] && c[1] == c[2]; }

std::vector<int> GetColors(const Cell& c) {
  std::vector<int> colors;
  for (int s : c)
    if (s != kEmpty) colors.push_back(s);
  return colors;
}

bool HasColor(const Cell& c, int color) { return std::find(c.begin(), c.end(), color) != c.end(); }

// An empty piece clashes with nothing and passes on any cell, which is why Drop and FitsAnywhere
// test for it first.
bool CanMerge(const Cell& cell, const Cell& piece) {
  for (int i = 0; i < kSlots; ++i)
    if (piece[i] != kEmpty && cell[i] != kEmpty) return false;
  return true;
}

void Merge(Cell& cell, const Cell& piece) {
  for (int i = 0; i < kSlots; ++i)
    if (piece[i] != kEmpty) cell[i] = piece[i];
}

bool IsValid(const Cell& c, int colors) {
  return std::all_of(c.begin(), c.end(), [colors](int s) { return s == kEmpty || (s >= 0 && s < colors); });
}

// Adding 1 turns an empty slot into the digit 0. A slot has one decimal digit, so the codes stay
// distinct only for colours up to 8; a 9 would carry into the next slot.
int Code(const Cell& c) {
  if (IsEmpty(c)) return 0;
  int code = 0;
  for (int s : c) code = code * 10 + (s + 1);
  return code;
}

// With thresholds 2000, 6000, 12000 and 3 start colours, a score of 6500 stops at index 1 and
// gives 1 + 3 + 1 = 5. Below the first threshold k stays -1, which leaves the start count.
int ColorsCount(int score, const std::vector<int>& thresholds, int startColors, int maxColors) {
  int k = -1;
  for (int i = static_cast<int>(thresholds.size()) - 1; i >= 0; --i)
    if (score >= thresholds[static_cast<std::size_t>(i)]) {
      k = i;
      break;
    }
  return std::clamp(k + startColors + 1, 0, std::max(0, maxColors));
}

// Walks a running sum until it reaches r. With weights 1, 1, 0.5, r = 1.4 passes the first sum, 1,
// and stops at the second, 2. The last value is left out of the loop as the fallback, so rounding
// in r or a short weight list still yields a value.
int PickWeighted(const std::vector<int>& values, const std::vector<float>& weights, float r) {
  if (values.empty()) return kEmpty;
  float sum = 0.f;
  const std::size_t n = std::min(values.size(), weights.size());
  for (std::size_t i = 0; i + 1 < values.size() && i < n; ++i) {
    sum += weights[i];
    if (r <= sum) return values[i];
  }
  return values.back();
}

int MaxRingsCount(const Board& board) {
  int most = 0;
  for (const Cell& c : board.cells) most = std::max(most, FreeStates(c));
  return std::min(most, kMaxRingsToSpawn);
}

Cell DrawPiece(const Board& board, int colorsInPlay, const std::vector<float>& weights, RandomSource& random) {
  const int most = MaxRingsCount(board);
  // r is the ring count less one, since the upper bound of Range is exclusive: 0 or 1 when two
  // rings are possible.
  const int r = most > 0 ? random.Range(0, most) : 0;
  Cell pattern{kEmpty, kEmpty, 1};  // a full board: a ring that fits nowhere
  if (most > 0) {
    std::vector<const Cell*> candidates;
    for (int x = 0; x < board.width; ++x)
      for (int y = 0; y < board.height; ++y)
        if (FreeStates(board[{x, y}]) > r) candidates.push_back(&board[{x, y}]);
    // At least one candidate exists, because r is below the largest free count. The rings go only
    // into this one cell's free slots, so the piece is sure to fit there.
    pattern = *candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
  }
  std::vector<int> free;
  for (int i = 0; i < kSlots; ++i)
    if (pattern[i] == kEmpty) free.push_back(i);
  std::vector<int> colors;
  std::vector<float> w;
  for (int c = 0; c < colorsInPlay; ++c) {
    colors.push_back(c);
    w.push_back(c < static_cast<int>(weights.size()) ? std::max(0.f, weights[static_cast<std::size_t>(c)]) : 1.f);
  }
  Cell piece = kEmptyCell;
  // Each ring uses up its slot and its colour, so two rings never share either. With a single
  // colour in play the piece has one ring even when r is 1; with none it comes out empty.
  for (int n = 0; n <= r && !free.empty() && !colors.empty(); ++n) {
    const int p = random.Range(0, static_cast<int>(free.size()));
    // Summed again for each ring, because the weight of the colour just used has been removed.
    float total = 0.f;
    for (float x : w) total += x;
    const int c = PickWeighted(colors, w, random.Value() * total);
    piece[static_cast<std::size_t>(free[static_cast<std::size_t>(p)])] = c;
    const auto at = std::find(colors.begin(), colors.end(), c) - colors.begin();
    colors.erase(colors.begin() + at);
    w.erase(w.begin() + at);
    free.erase(free.begin() + p);
  }
  return piece;
}

bool FitsAnywhere(const Board& board, const Cell& piece) {
  if (IsEmpty(piece)) return false;
  return std::any_of(board.cells.begin(), board.cells.end(), [&](const Cell& c) { return CanMerge(c, piece); });
}

// Asks for a full board, not whether the piece in hand fits; FitsAnywhere answers that.
bool IsGameOver(const Board& board) {
  return std::all_of(board.cells.begin(), board.cells.end(), [](const Cell& c) { return IsFull(c); });
}

namespace {

// The colours of the source cell that every cell of the line holds.
std::vector<int> ColorsThrough(const Board& board, const std::vector<Vector2Int>& cells, Vector2Int source) {
  std::vector<int> found;
  if (!board.Contains(source)) return found;
  for (int c : GetColors(board[source])) {
    const bool all = std::all_of(cells.begin(), cells.end(), [&](Vector2Int v) { return HasColor(board[v], c); });
    if (all) found.push_back(c);
  }
  return found;
}

// A line with no common colour is dropped. One that carries two colours is still a single entry,
// so the score counts lines, not colours.
void AddLine(const Board& board, std::vector<Line>& lines, std::vector<Vector2Int> cells, Vector2Int source) {
  if (cells.empty()) return;
  std::vector<int> colors = ColorsThrough(board, cells, source);
  if (!colors.empty()) lines.push_back({std::move(cells), std::move(colors)});
}

void AddStar(std::vector<Vector2Int>& stars, Vector2Int c) {
  if (std::find(stars.begin(), stars.end(), c) == stars.end()) stars.push_back(c);
}

void SortColumnByColumn(std::vector<Vector2Int>& cells) {
  std::sort(cells.begin(), cells.end(), [](Vector2Int a, Vector2Int b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
}

}  // namespace

std::vector<Line> FindLines(const Board& board) {
  std::vector<Line> lines;
  const int w = board.width, h = board.height;
  for (int x = 0; x < w; ++x) {
    std::vector<Vector2Int> cells;
    for (int y = 0; y < h; ++y) cells.push_back({x, y});
    AddLine(board, lines, std::move(cells), {x, 0});
  }
  for (int y = 0; y < h; ++y) {
    std::vector<Vector2Int> cells;
    for (int x = 0; x < w; ++x) cells.push_back({x, y});
    AddLine(board, lines, std::move(cells), {0, y});
  }
  if (w != h) return lines;  // the diagonals are those of a square board
  std::vector<Vector2Int> main, anti;
  for (int i = 0; i < w; ++i) {
    main.push_back({i, i});
    anti.push_back({i, h - 1 - i});
  }
  AddLine(board, lines, std::move(main), {0, 0});
  // The source must lie on the line, as only its colours are tried. On a 3 x 3 board this diagonal
  // is {0, 2}, {1, 1}, {2, 0}.
  AddLine(board, lines, std::move(anti), {0, w - 1});
  return lines;
}

// 5 rings, 3 colours in play, 2 lines and current colour 2 give 500 + 30 + 2 x (10 + 1000) = 2550.
// Drop multiplies by the lines once more, so that pass earns 5100.
int AddScore(int ringsCount, int colorsInPlay, int lines, int currentColor) {
  return ringsCount * 100 + colorsInPlay * 10 + lines * (ringsCount * currentColor + 1000);
}

DropResult Drop(Board& board, Vector2Int cell, const Cell& piece, int colorsInPlay, int currentColor) {
  DropResult result;
  result.cell = cell;
  result.piece = piece;
  result.currentColor = currentColor;
  // The bounds test must come before board[cell] is read. A refused drop still reports the cell,
  // the piece and the unchanged current colour.
  if (!board.Contains(cell) || IsEmpty(piece) || !CanMerge(board[cell], piece)) return result;
  result.accepted = true;
  Merge(board[cell], piece);

  // a cell of one colour takes that colour off the whole board
  if (IsFullSameColor(board[cell])) {
    OneColorClear clear;
    clear.color = board[cell][0];
    for (int x = 0; x < board.width; ++x)
      for (int y = 0; y < board.height; ++y) {
        Cell& c = board[{x, y}];
        if (!HasColor(c, clear.color)) continue;
        clear.cells.push_back({x, y});
        // Tested before the loop below empties the small slot.
        if (c[kSmall] == clear.color) AddStar(result.starCells, {x, y});
        for (int s = 0; s < kSlots; ++s)
          if (c[static_cast<std::size_t>(s)] == clear.color) {
            result.oneColorRings.push_back({{x, y}, s, clear.color});
            c[static_cast<std::size_t>(s)] = kEmpty;
          }
      }
    // This clear earns no points itself, but its colour enters the score of any lines found next.
    result.currentColor = clear.color;
    result.oneColor = std::move(clear);
  }

  // the lines as they stand, their marks, then their clears one colour after another
  result.lines = FindLines(board);
  // Marking needs the board still uncleared, or a ring shared by two lines would be missing from
  // the second. A row and a column of one colour on a 3 x 3 board, one ring per cell, list 6 line
  // rings, the crossing one twice.
  for (const Line& line : result.lines)
    for (int color : line.colors)
      for (Vector2Int v : line.cells) {
        const Cell& c = board[v];
        if (c[kSmall] == color) AddStar(result.starCells, v);
        for (int s = 0; s < kSlots; ++s)
          if (c[static_cast<std::size_t>(s)] == color) result.lineRings.push_back({v, s, color});
      }
  // A slot emptied for one line no longer matches for the next, so the crossing ring counts once:
  // 5 in that example.
  for (const Line& line : result.lines)
    for (int color : line.colors)
      for (Vector2Int v : line.cells)
        for (int& s : board[v])
          if (s == color) {
            s = kEmpty;
            ++result.ringsCount;
          }
  SortColumnByColumn(result.starCells);
  if (!result.lines.empty()) {
    const int n = static_cast<int>(result.lines.size());
    result.addScore = AddScore(result.ringsCount, colorsInPlay, n, result.currentColor);
    result.lineScore = result.addScore * n;
  }
  return result;
}

std::vector<Vector2Int> ClearColumn(Board& board, int x) {
  std::vector<Vector2Int> cleared;
  for (int y = 0; y < board.height; ++y)
    if (ClearCell(board, {x, y})) cleared.push_back({x, y});
  return cleared;
}

std::vector<Vector2Int> ClearRow(Board& board, int y) {
  std::vector<Vector2Int> cleared;
  for (int x = 0; x < board.width; ++x)
    if (ClearCell(board, {x, y})) cleared.push_back({x, y});
  return cleared;
}

// False means nothing was there to take, so ClearColumn and ClearRow list only cells that held
// rings, and a column or row outside the board gives an empty list.
bool ClearCell(Board& board, Vector2Int c) {
  if (!board.Contains(c) || IsEmpty(board[c])) return false;
  board[c] = kEmptyCell;
  return true;
}

// Runs from 7 to 11 and repeats every five days: day 4 gives 11, day 5 gives 7.
int DailyGoal(int dayOfMonth) { return dayOfMonth % 5 + 7; }

}  // namespace RingsRules
