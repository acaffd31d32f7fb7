/*
 * Answers the rule questions of the path-merge game on a plain grid of numbers, without changing
 * it. The searches are left to WaveAlgorithm and go through the neighbours function of the caller,
 * so the shape of the board stays outside.
 */
#include "modes/pathmerge/path_merge_rules.h"

#include <cmath>

#include "board/wave_algorithm.h"

// The upper bound is left out, so the shift is 0 to 3 and 8 is the largest result.
int PathMergeRules::GetRandomNumber(RandomSource& random) { return 1 << random.Range(0, 4); }

int PathMergeRules::GetColorIndex(int number) {
  if (number < 1) return 0;
  // 8 gives 3; a number between powers goes to the nearer exponent, as 6 with 2.58 gives 3.
  return static_cast<int>(std::nearbyint(std::log2(static_cast<double>(number))));
}

std::vector<Vector2Int> PathMergeRules::GetMovePath(const Grid<int>& numbers, Vector2Int from, Vector2Int to,
                                                    const Neighbours& neighbours) {
  // The grid is indexed by these cells, so one outside the board ends here as "no way".
  if (!numbers.Contains(from) || !numbers.Contains(to)) return {};
  return WaveAlgorithm::GetPath(numbers, from, to, neighbours, [](int n) { return n == 0; });
}

std::optional<PathMergeRules::MergeGroup> PathMergeRules::FindMergeGroup(const Grid<int>& numbers, Vector2Int target,
                                                                         const Neighbours& neighbours,
                                                                         int bricksToMerge) {
  if (!numbers.Contains(target) || numbers[target] == 0) return std::nullopt;
  const int number = numbers[target];
  auto same = [number](int n) { return n == number; };
  MergeGroup group;
  group.target = target;
  group.number = number;
  group.area = WaveAlgorithm::GetArea(numbers, target, neighbours, same);
  // The target counts as a member: with bricksToMerge at 3, two equal neighbours are enough.
  if (static_cast<int>(group.area.size()) < bricksToMerge) return std::nullopt;
  // every walk is found on the board as it stands, before any member leaves its cell
  for (std::size_t i = 1; i < group.area.size(); ++i) {
    std::vector<Vector2Int> path = WaveAlgorithm::GetPath(numbers, group.area[i], target, neighbours, same);
    // The path begins with the brick's own cell, which is kept in `from` instead.
    if (!path.empty()) path.erase(path.begin());
    group.walks.push_back({group.area[i], std::move(path)});
  }
  return group;
}

std::vector<Vector2Int> PathMergeRules::EmptyCells(const Grid<int>& numbers) {
  std::vector<Vector2Int> cells;
  for (int x = 0; x < numbers.width; ++x)
    for (int y = 0; y < numbers.height; ++y)
      if (numbers[{x, y}] == 0) cells.push_back({x, y});
  return cells;
}
