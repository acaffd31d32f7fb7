/*
 * Holds the rules of the 1010 board as functions over a grid of ints, in which a cell is empty, a
 * stone or a brick's number. Drop is the centre: it writes a figure into the grid, empties full
 * lines, merges groups of equal bricks around the placed cells and reports each step in a
 * DropResult. The other functions test where figures fit, turn a board into its saved form and
 * back, and set up journey levels. No changing state is kept between calls, and chance comes in
 * through the RandomSource passed by the caller.
 */
#include "modes/block1010/block1010_rules.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "board/level.h"
#include "board/wave_algorithm.h"
#include "engine/log.h"

namespace Block1010Rules {

namespace {
// Built once, on first use. A shape is known by its place in this list, so reordering the list
// changes which figure an index means.
const std::array<FigureShape, kShapeCount>& Shapes() {
  static const std::array<FigureShape, kShapeCount> shapes = {
      FigureShape::FromRows("1"),           FigureShape::FromRows("11"),         FigureShape::FromRows("111"),
      FigureShape::FromRows("1111"),        FigureShape::FromRows("10/11"),      FigureShape::FromRows("11/11"),
      FigureShape::FromRows("100/111"),     FigureShape::FromRows("001/111"),    FigureShape::FromRows("011/110"),
      FigureShape::FromRows("110/011"),     FigureShape::FromRows("010/111"),
  };
  return shapes;
}

// A stone is emptied as soon as it is found. One that lies between two cleared bricks is therefore
// reported once: the second brick already finds an empty cell there.
void BreakStonesBeside(Board& board, Vector2Int c, std::vector<Vector2Int>& broken) {
  for (const Vector2Int& n : StoneNeighbours(board, c))
    if (IsStone(board[n])) {
      board[n] = kEmpty;
      broken.push_back(n);
    }
}
}  // namespace

// An index out of range gives shape 0, the single brick, and not an error.
const FigureShape& Shape(int index) { return Shapes()[static_cast<std::size_t>(IsShape(index) ? index : 0)]; }

bool IsShape(int index) { return index >= 0 && index < kShapeCount; }

// Gives the bricks consecutive numbers that wrap at maxColorIndex: with 4 colours and three
// bricks, start 3 gives 3, 0, 1. The double modulo brings a negative start into range, so -1
// becomes 3. A maxColorIndex below 1 counts as 1, and then all the bricks get 0.
std::vector<int> FigureNumbers(const FigureShape& shape, int start, int maxColorIndex) {
  const int m = std::max(1, maxColorIndex);
  int a = ((start % m) + m) % m;
  std::vector<int> numbers;
  for (std::size_t i = 0; i < shape.BricksBottomUp().size(); ++i) {
    numbers.push_back(a);
    a = (a + 1) % m;
  }
  return numbers;
}

// ---- the saved form ----

int EncodeCell(int cell) {
  // Bricks are saved one higher, so that 0 is free to mean empty: brick 0 is saved as 1. A stone
  // keeps its own value.
  if (IsStone(cell)) return kStone;
  if (IsBrick(cell)) return cell + 1;
  return 0;
}

// The reverse of EncodeCell. A negative value other than kStone cannot come from it; such a value
// is read as empty and reported through valid.
int DecodeCell(int saved, bool* valid) {
  if (valid) *valid = true;
  if (saved == 0) return kEmpty;
  if (saved == kStone) return kStone;
  if (saved > 0) return saved - 1;
  if (valid) *valid = false;
  return kEmpty;
}

std::vector<int> EncodeBoard(const Board& board) {
  std::vector<int> out(board.cells.size(), 0);
  for (std::size_t i = 0; i < board.cells.size(); ++i) out[i] = EncodeCell(board.cells[i]);
  return out;
}

bool DecodeBoard(const std::vector<int>& saved, int width, int height, Board& out, int* damaged) {
  if (damaged) *damaged = 0;
  // A size that does not match the data fails the whole board and leaves `out` as it was. A bad
  // single value costs only its own cell: it is counted in damaged and the result is still true.
  // The product is taken in size_t so that large sizes do not overflow an int.
  if (width <= 0 || height <= 0 || saved.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return false;
  out = Board(width, height, kEmpty);
  for (std::size_t i = 0; i < saved.size(); ++i) {
    bool valid = true;
    out.cells[i] = DecodeCell(saved[i], &valid);
    if (!valid && damaged) ++*damaged;
  }
  return true;
}

// ---- geometry ----

std::vector<Vector2Int> Adjacent(const Board& board, Vector2Int c) {
  std::vector<Vector2Int> out;
  for (const Vector2Int& n : {Vector2Int{c.x, c.y + 1}, Vector2Int{c.x, c.y - 1}, Vector2Int{c.x - 1, c.y},
                              Vector2Int{c.x + 1, c.y}})
    if (board.Contains(n)) out.push_back(n);
  return out;
}

// The same four neighbours as in Adjacent, but left and right come first. This order decides the
// order in which broken stones are reported.
std::vector<Vector2Int> StoneNeighbours(const Board& board, Vector2Int c) {
  std::vector<Vector2Int> out;
  for (const Vector2Int& n : {Vector2Int{c.x - 1, c.y}, Vector2Int{c.x + 1, c.y}, Vector2Int{c.x, c.y - 1},
                              Vector2Int{c.x, c.y + 1}})
    if (board.Contains(n)) out.push_back(n);
  return out;
}

// Finds the bricks of the start's number that are joined to it by their sides. A start off the
// board, on an empty cell or on a stone gives an empty list, so stones do not form groups.
std::vector<Vector2Int> GetArea(const Board& board, Vector2Int start) {
  if (!board.Contains(start) || !IsBrick(board[start])) return {};
  const int number = board[start];
  return WaveAlgorithm::GetArea(
      board, start, [&board](Vector2Int c) { return Adjacent(board, c); }, [number](int v) { return v == number; });
}

std::vector<Vector2Int> FigureCells(Vector2Int at, const std::vector<Vector2Int>& offsets) {
  std::vector<Vector2Int> cells;
  cells.reserve(offsets.size());
  for (const Vector2Int& o : offsets) cells.push_back({at.x + o.x, at.y + o.y});
  return cells;
}

// Beside the check against the board, the inner loop refuses a list that names a cell twice; the
// board alone would not show that, as the cell is empty both times. A figure without cells fits
// nowhere.
bool CanPlace(const Board& board, const std::vector<Vector2Int>& cells) {
  if (cells.empty()) return false;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (!board.Contains(cells[i]) || !IsEmpty(board[cells[i]])) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (cells[j] == cells[i]) return false;
  }
  return true;
}

// Each board cell in turn is taken as the place of offset {0, 0}, and the first fit ends the
// search.
bool FitsAnywhere(const Board& board, const std::vector<Vector2Int>& offsets) {
  if (offsets.empty()) return false;
  for (int x = 0; x < board.width; ++x)
    for (int y = 0; y < board.height; ++y)
      if (CanPlace(board, FigureCells({x, y}, offsets))) return true;
  return false;
}

std::vector<Vector2Int> ShapeOffsets(int index, float degrees) {
  // Brick centres are measured from the figure's middle, so the rotation turns it about that
  // point. In a shape two columns wide, the bricks lie at x 0 + 0.5 - 1 = -0.5 and 1 + 0.5 - 1 =
  // 0.5. A cell counts as 1 by 1.
  const FigureShape& shape = Shape(index);
  std::vector<eng::Vector2> positions;
  for (const Vector2Int& b : shape.BricksBottomUp())
    positions.push_back({static_cast<float>(b.x) + 0.5f - shape.columns * 0.5f,
                         static_cast<float>(b.y) + 0.5f - shape.rows * 0.5f});
  return Figures::LandingOffsets(positions, degrees, {1.f, 1.f});
}

// ---- lines and merges ----

std::vector<Vector2Int> LineClearCells(const Board& board) {
  std::vector<Vector2Int> cells;
  // Marks the cells already listed, so that one where a full column and a full row cross is listed
  // once: on an 8 by 8 board the two give 8 + 8 - 1 = 15 cells. Drop pays a point per listed cell,
  // so a duplicate would pay twice.
  std::vector<char> taken(board.cells.size(), 0);
  auto take = [&](Vector2Int c) {
    if (taken[board.Index(c)]) return;
    taken[board.Index(c)] = 1;
    cells.push_back(c);
  };
  // A stone or an empty cell keeps a line from being full. The board is not changed here, so a
  // full column does not spoil the rows that cross it.
  for (int x = 0; x < board.width; ++x) {
    bool full = true;
    for (int y = 0; y < board.height && full; ++y) full = IsBrick(board[{x, y}]);
    if (full)
      for (int y = 0; y < board.height; ++y) take({x, y});
  }
  for (int y = 0; y < board.height; ++y) {
    bool full = true;
    for (int x = 0; x < board.width && full; ++x) full = IsBrick(board[{x, y}]);
    if (full)
      for (int x = 0; x < board.width; ++x) take({x, y});
  }
  return cells;
}

// Below the star range the old number does not count, only the size of the group. With
// numberForStars 5, three bricks of any number from 0 to 3 become 3 + 5 - 3 = 5, while three 4s
// become 4 + 3 - 1 = 6.
int GetMergeNumberUpdate(int baseNumber, int mergedBlocks, int numberForStars) {
  if (baseNumber < numberForStars - 1) return mergedBlocks + numberForStars - 3;
  return baseNumber + mergedBlocks - 1;
}

// 4 pays nothing, 5 pays one star and 7 pays three. The limit is fixed here and does not follow
// the numberForStars of the rules.
int StarsFor(int number) { return number > 4 ? number - 4 : 0; }

// Plays one figure on the board in place. Cells are overwritten without a look at what they hold;
// CanPlace is the test for that. Points add up from one per placed brick, one per cleared cell,
// the new number of each merge and kPointsPerStar for each star.
DropResult Drop(Board& board, const std::vector<Vector2Int>& cells, const std::vector<int>& numbers,
                const Rules& rules) {
  DropResult r;
  const std::size_t count = std::min(cells.size(), numbers.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (!board.Contains(cells[i])) continue;
    board[cells[i]] = numbers[i];
    r.placed.push_back(cells[i]);
    r.points += 1;
  }
  // Lines go before merges, so a brick that completes a line is gone and cannot merge any more.
  r.cleared = LineClearCells(board);
  for (const Vector2Int& c : r.cleared) board[c] = kEmpty;
  r.points += static_cast<int>(r.cleared.size());

  std::vector<std::size_t> order(r.placed.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // The lowest numbers merge first. Equal numbers keep the order in which they were placed,
  // because the sort is stable, so the same drop gives the same merges.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return numbers[a] < numbers[b]; });
  const int toMerge = std::max(1, rules.bricksToMerge);
  for (std::size_t i : order) {
    const Vector2Int c0 = r.placed[i];
    // a brick that a line or an earlier merge took is no longer there
    while (IsBrick(board[c0])) {
      // The group is looked up anew in each round: a merged brick has a new number and may now
      // touch enough bricks of that number to merge again. The loop ends when the group is too
      // small or the target itself has been cleared.
      const std::vector<Vector2Int> group = GetArea(board, c0);
      if (static_cast<int>(group.size()) < toMerge) break;
      MergeStep step;
      step.target = c0;
      step.before = board[c0];
      const int number = step.before;
      // Entry 0 is taken to be the target and is left out. The paths have to be found while the
      // group still stands, since they lead only through cells that hold the old number.
      for (std::size_t g = 1; g < group.size(); ++g) {
        std::vector<Vector2Int> path = WaveAlgorithm::GetPath(
            board, group[g], c0, [&board](Vector2Int c) { return Adjacent(board, c); },
            [number](int v) { return v == number; });
        if (!path.empty()) path.erase(path.begin());
        // Added for an empty path as well, so that absorbed and paths stay matched by index.
        step.absorbed.push_back(group[g]);
        step.paths.push_back(std::move(path));
      }
      // The absorbed cells are emptied in a loop of their own before any stone is broken. A stone
      // that touches only the target stays, unless the merge pays stars.
      for (const Vector2Int& c : step.absorbed) board[c] = kEmpty;
      for (const Vector2Int& c : step.absorbed) BreakStonesBeside(board, c, step.stonesBroken);
      step.after = GetMergeNumberUpdate(number, static_cast<int>(group.size()), rules.numberForStars);
      r.points += step.after;
      if (step.after >= rules.numberForStars) r.starBrickMade = true;
      step.stars = StarsFor(step.after);
      if (step.stars > 0) {
        step.targetCleared = true;
        // A brick that pays stars leaves the board at once and breaks the stones beside it too.
        // With its cell empty, the loop for this brick ends.
        board[c0] = kEmpty;
        BreakStonesBeside(board, c0, step.stonesBroken);
        r.stars += step.stars;
        r.points += step.stars * kPointsPerStar;
      } else {
        board[c0] = step.after;
      }
      // Has to come before the push below, which moves the step's lists away.
      r.stonesBroken += static_cast<int>(step.stonesBroken.size());
      r.merges.push_back(std::move(step));
    }
  }
  return r;
}

// Takes each brick from numberForStars up to 1000 off the board and lists it with its pay. With
// numberForStars 5, a 5 pays 5 + 2 - 5 = 2 and a 6 pays 3, so this is another scale than StarsFor.
std::vector<StarPay> StarCheck(Board& board, int numberForStars) {
  std::vector<StarPay> paid;
  for (int x = 0; x < board.width; ++x)
    for (int y = 0; y < board.height; ++y) {
      const int n = board[{x, y}];
      if (n < numberForStars || n > 1000) continue;
      paid.push_back({{x, y}, n, n + 2 - numberForStars});
      board[{x, y}] = kEmpty;
    }
  return paid;
}

std::vector<Vector2Int> SpawnStartingBricks(Board& board, RandomSource& random, int count, int maxColorIndex) {
  std::vector<Vector2Int> free;
  for (int x = 0; x < board.width; ++x)
    for (int y = 0; y < board.height; ++y)
      if (IsEmpty(board[{x, y}])) free.push_back({x, y});
  std::vector<Vector2Int> taken;
  // Each brick draws its cell first and its number second; swapping the draws would give other
  // boards for the same random sequence. A used cell leaves the list, so no cell is filled twice,
  // and a full board ends the loop early.
  for (int i = 0; i < count && !free.empty(); ++i) {
    const int at = random.Range(0, static_cast<int>(free.size()));
    const int number = random.Range(0, maxColorIndex);
    // The clamp keeps the index inside the list even if the draw returns its upper bound.
    const Vector2Int c = free[static_cast<std::size_t>(std::clamp(at, 0, static_cast<int>(free.size()) - 1))];
    board[c] = number;
    taken.push_back(c);
    free.erase(free.begin() + std::clamp(at, 0, static_cast<int>(free.size()) - 1));
  }
  // The result is sorted by column and then by y, so it does not tell the order in which the
  // bricks were drawn.
  std::sort(taken.begin(), taken.end(), [](Vector2Int a, Vector2Int b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  return taken;
}

// Lists the bricks in columns first to last and in rows first to last, with the range cut to the
// board. Stones and empty cells are left out. With 3 and 4 on an 8 by 8 board full of bricks, that
// is 16 + 16 cells less the 4 crossings, or 28.
std::vector<Vector2Int> ContinueCells(const Board& board, int first, int last) {
  std::vector<Vector2Int> cells;
  std::vector<char> taken(board.cells.size(), 0);
  auto take = [&](Vector2Int c) {
    if (!board.Contains(c) || taken[board.Index(c)] || !IsBrick(board[c])) return;
    taken[board.Index(c)] = 1;
    cells.push_back(c);
  };
  for (int x = std::max(0, first); x <= std::min(last, board.width - 1); ++x)
    for (int y = 0; y < board.height; ++y) take({x, y});
  for (int y = std::max(0, first); y <= std::min(last, board.height - 1); ++y)
    for (int x = 0; x < board.width; ++x) take({x, y});
  return cells;
}

// The goals repeat every seven days: day 9 gives 9 % 7 = 2 and so 30, and day 7 gives entry 0,
// which is 10. The second modulo keeps a negative day inside the table.
int DailyGoal(int dayOfMonth) {
  static constexpr std::array<int, 7> kGoals = {10, 20, 30, 15, 25, 20, 10};
  return kGoals[static_cast<std::size_t>(((dayOfMonth % 7) + 7) % 7)];
}

int CountStones(const Board& board) {
  return static_cast<int>(std::count(board.cells.begin(), board.cells.end(), kStone));
}

// ---- journey levels ----

JourneySetup SetUpJourney(const Level& level, int width, int height, RandomSource& random) {
  JourneySetup s;
  s.goalKind = 0;
  s.moves = level.moves;
  // Goals do not add up: when several entries count, the last one sets goalKind. A zero count is
  // passed over unless the target is counted from the field.
  for (const Target& t : level.targets) {
    // A target that has no object is known by its stored name and is treated as having one sprite,
    // so its first count is still read.
    const std::string& name = t.target ? t.target->name : t.targetName;
    const std::size_t sprites = t.target ? t.target->targetSprites.size() : 1;
    const bool fromField = t.target && t.target->countFromField;
    for (std::size_t i = 0; i < sprites; ++i) {
      const int c = i < t.count.values.size() ? t.count.values[i] : 0;
      if (c == 0 && !fromField) continue;
      if (name == "DefaultStoneGoal") {
        s.goalKind = 0;
      } else if (name == "EmptyStarGoal") {
        s.goalKind = 1;
        s.goal_Star = c;
      } else if (name == "EmptyScoreGoal" || name == "FixedBlocks_w_ScoreGoal") {
        // a plain score goal is counted as the score goal it is
        s.goalKind = 2;
        s.goal_Score = c;
      } else if (name == "FixedBlocks_w_StarGoal") {
        s.goalKind = 3;
        s.goal_Star = c;
      } else if (name == "RemoveFixedBlocks") {
        s.goalKind = 4;
      } else if (name == "RemoveFixedBlocks_w_Scrollingboard") {
        s.goalKind = 5;
      } else {
        s.goalKind = 0;
        s.goal_Score = c;
      }
    }
  }

  s.board = Board(width, height, kEmpty);
  Board fixed(width, height, kEmpty);
  for (int x = 0; x < level.size.x; ++x)
    for (int r = 0; r < level.size.y; ++r) {
      const LevelBlock* block = level.Block(x, r);
      if (!block) continue;
      // Level rows run opposite to the board's y: in a level 8 rows high, row 0 becomes y 7.
      const Vector2Int cell{x, level.size.y - 1 - r};
      if (block->type == BlocksTypes::ItemFixed && block->color >= 0 && block->color <= 6) {
        // Fixed blocks are counted by colour even where the level is larger than the board; only
        // those inside it are noted in `fixed`, which is later asked just whether a cell is
        // filled.
        s.goal_Block_Sub[static_cast<std::size_t>(block->color)] += 1;
        if (fixed.Contains(cell)) fixed[cell] = block->color == 0 ? 7 : block->color;
        continue;
      }
      if (block->type != BlocksTypes::Item || !s.board.Contains(cell)) continue;
      // Level colours 1 to 4 become brick numbers 0 to 3, and 11 becomes a stone. Another colour
      // leaves the cell empty.
      if (block->color >= 1 && block->color <= 4)
        s.board[cell] = block->color - 1;
      else if (block->color == 11)
        s.board[cell] = kStone;
    }

  // The block-removing goals count blocks this board never holds: the fixed blocks stand as
  // stones to break instead.
  if (s.goalKind == 4 || s.goalKind == 5) {
    // Goal kinds 4 and 5 end here, so a caller gets only 0 to 3 back.
    for (std::size_t i = 0; i < fixed.cells.size(); ++i)
      if (!IsEmpty(fixed.cells[i]) && IsEmpty(s.board.cells[i])) s.board.cells[i] = kStone;
    s.goalKind = 0;
  }
  // Counted on the finished board, so the goal cannot ask for more stones than there are to break.
  s.goal_Stone = CountStones(s.board);
  if (s.goalKind == 0 && s.goal_Stone == 0) {
    std::vector<Vector2Int> free;
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y)
        if (IsEmpty(s.board[{x, y}])) free.push_back({x, y});
    // A stone level without stones gets some on random empty cells. The number is limited by the
    // room left, which is why the stones are counted again afterwards.
    for (int i = 0; i < kRandomStones && !free.empty(); ++i) {
      const int at = std::clamp(random.Range(0, static_cast<int>(free.size())), 0, static_cast<int>(free.size()) - 1);
      s.board[free[static_cast<std::size_t>(at)]] = kStone;
      free.erase(free.begin() + at);
    }
    s.goal_Stone = CountStones(s.board);
  }

  // every level offered can be won: a goal with nothing to reach becomes a small star goal
  const bool starGoal = s.goalKind == 1 || s.goalKind == 3;
  // The stone case comes up here when no empty cell was left to take a stone.
  if ((starGoal && s.goal_Star <= 0) || (s.goalKind == 2 && s.goal_Score <= 0) ||
      (s.goalKind == 0 && s.goal_Stone <= 0)) {
    eng::Debug::LogWarning("[GameController1010] Journey level " + std::to_string(level.num) +
                           " has no goal this board can reach; it plays for " + std::to_string(kFallbackStarGoal) +
                           " stars");
    s.goalKind = 1;
    s.goal_Star = kFallbackStarGoal;
  }
  return s;
}

}  // namespace Block1010Rules
