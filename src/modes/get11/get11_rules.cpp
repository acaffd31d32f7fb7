/*
 * Computes the board's rules on plain number grids, without touching bricks or animation. A tap's
 * group comes from a breadth-first search whose first cell is the merge target, and the merge
 * paths rely on that order. Gravity and refill change the grid passed in and return the moves
 * made, so a caller can animate them afterwards. Gravity has to run before the refill, which fills
 * empty cells wherever they are.
 */
#include "modes/get11/get11_rules.h"

#include <algorithm>

#include "board/wave_algorithm.h"

namespace Get11Rules {

std::vector<Vector2Int> Adjacent(Vector2Int size, Vector2Int c) {
  std::vector<Vector2Int> out;
  const Vector2Int candidates[] = {{c.x, c.y + 1}, {c.x, c.y - 1}, {c.x - 1, c.y}, {c.x + 1, c.y}};
  for (Vector2Int n : candidates)
    if (n.x >= 0 && n.y >= 0 && n.x < size.x && n.y < size.y) out.push_back(n);
  return out;
}

std::vector<Vector2Int> Group(const Grid<int>& numbers, Vector2Int tapped) {
  if (!numbers.Contains(tapped) || numbers[tapped] == kEmpty) return {tapped};
  const int n = numbers[tapped];
  const Vector2Int size = numbers.Size();
  return WaveAlgorithm::GetArea(
      numbers, tapped, [size](Vector2Int c) { return Adjacent(size, c); }, [n](int v) { return v == n; });
}

// Looking only right and up is enough, since each touching pair is met from its left or lower
// cell. Empty cells are skipped, so two gaps side by side are no move.
bool HasMove(const Grid<int>& numbers) {
  for (int x = 0; x < numbers.width; ++x)
    for (int y = 0; y < numbers.height; ++y) {
      const int n = numbers[{x, y}];
      if (n == kEmpty) continue;
      if (x + 1 < numbers.width && numbers[{x + 1, y}] == n) return true;
      if (y + 1 < numbers.height && numbers[{x, y + 1}] == n) return true;
    }
  return false;
}

// With star number 6, three 4s make a 5, but three 5s make 5 + 3 - 1 = 7.
int GetMergeNumberUpdate(int baseNumber, int mergedBlocks, int numberForStars) {
  if (baseNumber < numberForStars - 1) return baseNumber + 1;
  return baseNumber + mergedBlocks - 1;
}

std::vector<std::vector<Vector2Int>> MergePaths(const Grid<int>& numbers, const std::vector<Vector2Int>& group) {
  std::vector<std::vector<Vector2Int>> paths;
  if (group.empty()) return paths;
  const Vector2Int target = group.front();
  Grid<char> inGroup(numbers.width, numbers.height, 0);
  for (Vector2Int c : group)
    if (inGroup.Contains(c)) inGroup[c] = 1;
  const Vector2Int size = numbers.Size();
  for (std::size_t i = 1; i < group.size(); ++i) {
    std::vector<Vector2Int> path = WaveAlgorithm::GetPath(
        inGroup, group[i], target, [size](Vector2Int c) { return Adjacent(size, c); }, [](char v) { return v != 0; });
    // The path starts with the brick's own cell, which is no step. An empty path is still stored,
    // so entry i - 1 keeps belonging to group[i].
    if (!path.empty()) path.erase(path.begin());
    paths.push_back(std::move(path));
  }
  return paths;
}

// A column read from the bottom as 0, 3, 0, 2 becomes 3, 2, 0, 0, with falls from row 1 to 0 and
// from row 3 to 1. Order within the column is kept.
std::vector<Fall> Normalize(Grid<int>& numbers) {
  std::vector<Fall> falls;
  for (int x = 0; x < numbers.width; ++x) {
    int floor = 0;  // the lowest empty row below the scan
    for (int y = 0; y < numbers.height; ++y) {
      const int n = numbers[{x, y}];
      if (n == kEmpty) continue;
      if (y != floor) {
        numbers[{x, floor}] = n;
        numbers[{x, y}] = kEmpty;
        falls.push_back({{x, y}, {x, floor}});
      }
      ++floor;
    }
  }
  return falls;
}

std::vector<Vector2Int> RefillCells(const Grid<int>& numbers) {
  std::vector<Vector2Int> cells;
  for (int y = 0; y < numbers.height; ++y)
    for (int x = 0; x < numbers.width; ++x)
      if (numbers[{x, y}] == kEmpty) cells.push_back({x, y});
  return cells;
}

int MaxNumber(const Grid<int>& numbers) {
  int m = 0;
  for (int n : numbers.cells) m = std::max(m, n);
  return m;
}

int GetRandomNumber(const Grid<int>& numbers, RandomSource& random) {
  const int m = numbers.width > 0 ? MaxNumber(numbers) : 0;
  // The upper bound is exclusive: a largest number of 4 draws 1 to 3, a 5 draws 1 to 4, a 7 draws
  // 1 to 5.
  const int upper = m < 5 ? 4 : (m == 5 ? 5 : 6);
  return random.Range(1, upper);
}

std::vector<Spawn> Refill(Grid<int>& numbers, RandomSource& random) {
  std::vector<Spawn> spawns;
  const std::vector<Vector2Int> cells = RefillCells(numbers);
  if (cells.empty()) return spawns;
  // The cells come row by row from the bottom, so the first has the lowest row. In a grid 5 high
  // with rows 3 and 4 empty, the new bricks start at rows 5 and 6.
  const int lowest = cells.front().y;
  for (Vector2Int c : cells) {
    const int n = GetRandomNumber(numbers, random);
    numbers[c] = n;
    spawns.push_back({c, n, {c.x, c.y + numbers.height - lowest}});
  }
  return spawns;
}

StageRules Stage(int stageLevel, int stageExp) {
  StageRules r;
  // Experience of 1020 becomes 20, which is a full stage and is kept as such; negative values
  // become 0.
  if (stageExp >= 1000) stageExp %= 1000;
  if (stageExp < 0) stageExp = 0;
  r.stageLevel = stageLevel <= 0 ? 1 : stageLevel;
  r.max_Stage_Exp = kStageExp;
  // no upper limit: the stage raises the star number for good
  r.numberForStars = r.stageLevel > kMaxStarNumber - 5 ? kMaxStarNumber : r.stageLevel + 5;
  // a full stage's experience is kept: the board completes that stage when it starts
  r.stageExp = stageExp;
  return r;
}

DailyDay DailyChallengeDay(int dayOfMonth) {
  // The second modulo keeps the remainder between 0 and 2 even for a negative day.
  switch (((dayOfMonth % 3) + 3) % 3) {
    case 0: return {6, 5, 7, "Septuple", 5};
    case 1: return {7, 4, 5, "Quintuple", 3};
    default: return {8, 3, 3, "Triple", 1};
  }
}

int JourneyGoalStars(int level) {
  if (level < 1) level = 1;
  // Levels 1 to 5 ask for 3 stars, level 6 for 4, and from level 46 on the goal stays at 12.
  return std::min(3 + (level - 1) / 5, 12);
}

// Both size checks come before the first write, so a refused field leaves `out` as it was.
// Negative numbers are read as empty cells.
bool ReadField(const std::vector<int>& saved, Vector2Int size, Grid<int>& out) {
  if (size.x <= 0 || size.y <= 0) return false;
  if (saved.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y)) return false;
  out = Grid<int>(size.x, size.y, kEmpty);
  for (std::size_t i = 0; i < saved.size(); ++i) out.cells[i] = saved[i] > 0 ? saved[i] : kEmpty;
  return true;
}

}  // namespace Get11Rules
