/*
 * Works out moves on a grid of numbers and returns them as data, leaving the caller's grid
 * untouched. After a landing, FindGroup gathers the equal bricks, the size of its area decides the
 * merged number through ClosestPowerOfTwo, and Gravity lists the falls that follow. IsGameOver is
 * meant for the board once that has settled. Chance comes only from the RandomSource passed in.
 */
#include "modes/bricks2048/bricks2048_rules.h"

#include <cmath>
#include <cstdlib>

#include "board/wave_algorithm.h"

int Bricks2048Rules::GetRandomNumber(RandomSource& random) { return 1 << random.Range(1, 5); }

int Bricks2048Rules::GetColorIndex(int number) {
  // Keeps zero and negative numbers away from log2; above that, 2 gives 0, 4 gives 1 and 2048
  // gives 10.
  if (number < 2) return 0;
  return static_cast<int>(std::nearbyint(std::log2(static_cast<double>(number)))) - 1;
}

int Bricks2048Rules::ClosestPowerOfTwo(int k) {
  if (k <= 1) return 1;
  int lower = 1;
  while (lower <= k / 2) lower *= 2;
  // lower <= k < 2 * lower
  const int upper = lower * 2;
  // For k = 5 the distances are 1 to 4 and 3 to 8, so 4 wins; for k = 3 both are 1, and the strict
  // comparison picks 4.
  return k - lower < upper - k ? lower : upper;
}

std::vector<int> Bricks2048Rules::OpeningRow(int width, RandomSource& random) {
  std::vector<int> candidates;
  // The limit of 31 keeps the shift within a signed int.
  for (int p = 1; p <= width && p < 31; ++p) candidates.push_back(1 << p);
  std::vector<int> row;
  for (int x = 0; x < width && !candidates.empty(); ++x) {
    const int index = random.Range(0, static_cast<int>(candidates.size()));
    row.push_back(candidates[static_cast<std::size_t>(index)]);
    // A drawn number leaves the list, so no two bricks of the opening row are equal.
    candidates.erase(candidates.begin() + index);
  }
  return row;
}

bool Bricks2048Rules::IsGameOver(const Grid<int>& numbers) {
  const Vector2Int spawn = SpawnCell(numbers.Size());
  return numbers.Contains(spawn) && numbers[spawn] != 0;
}

int Bricks2048Rules::TapTarget(const Grid<int>& numbers, Vector2Int brick, int column) {
  const int distance = std::abs(column - brick.x);
  if (distance == 0) return brick.x;
  const int step = column > brick.x ? 1 : -1;
  int free = 0;
  // From column 2 to column 4, cells 3 and 4 must both be free; if 4 is taken, free stops at 1 and
  // the brick stays in column 2. A column outside the grid ends the same way.
  for (int x = brick.x + step; free < distance; x += step) {
    const Vector2Int c{x, brick.y};
    if (!numbers.Contains(c) || numbers[c] != 0) break;
    ++free;
  }
  return free < distance ? brick.x : column;
}

std::optional<Bricks2048Rules::Group> Bricks2048Rules::FindGroup(const Grid<int>& numbers, Vector2Int target,
                                                                 const Neighbours& neighbours) {
  if (!numbers.Contains(target) || numbers[target] == 0) return std::nullopt;
  const int number = numbers[target];
  auto same = [number](int n) { return n == number; };
  Group group;
  group.target = target;
  group.number = number;
  group.area = WaveAlgorithm::GetArea(numbers, target, neighbours, same);
  if (group.area.size() < 2) return std::nullopt;
  // every walk is found on the board as it stands, before any member leaves its cell
  for (std::size_t i = 1; i < group.area.size(); ++i) {
    std::vector<Vector2Int> path = WaveAlgorithm::GetPath(numbers, group.area[i], target, neighbours, same);
    // The path starts with the brick's own cell, which is no step of the walk.
    if (!path.empty()) path.erase(path.begin());
    group.walks.push_back({group.area[i], std::move(path)});
  }
  return group;
}

std::vector<Bricks2048Rules::Fall> Bricks2048Rules::Gravity(const Grid<int>& numbers) {
  // Falls are applied to a copy as they are found, so a higher brick lands on the new place of the
  // one below. With bricks at heights 1 and 3, the first drops to 0 and the second to 1.
  Grid<int> g = numbers;
  std::vector<Fall> falls;
  for (int x = 0; x < g.width; ++x)
    for (int y = 0; y < g.height; ++y) {
      if (g[{x, y}] == 0) continue;
      int to = y;
      while (to > 0 && g[{x, to - 1}] == 0) --to;
      if (to == y) continue;
      g[{x, to}] = g[{x, y}];
      g[{x, y}] = 0;
      falls.push_back({{x, y}, {x, to}});
    }
  return falls;
}
