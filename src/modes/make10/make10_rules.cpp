/*
 * Works out the numbers side of the board on plain grids in which 0 is an empty cell: it deals
 * numbers to a figure, adds up lines and picks which line merges into which cell. ChooseBoardMerge
 * lists the occupied cells and hands them to ChooseMerge, which scores each one through
 * GetBrickLines. The grids come in as const, so applying a choice is left to the caller. Chance
 * enters only through the RandomSource that is passed in.
 */
#include "modes/make10/make10_rules.h"

#include <algorithm>

namespace Make10Rules {

const FigureShape& Shape(int index) {
  static const std::vector<FigureShape> shapes = {FigureShape::FromRows("1"), FigureShape::FromRows("11"),
                                                  FigureShape::FromRows("111"), FigureShape::FromRows("10/11"),
                                                  FigureShape::FromRows("11/11")};
  // An index outside the list gives the nearest shape, so -1 yields the single brick and 9 the
  // square; IsShape tells a bad index apart. The clamp uses kShapeCount, which has to match the
  // length of the list above.
  return shapes[static_cast<std::size_t>(std::clamp(index, 0, kShapeCount - 1))];
}

bool IsShape(int index) { return index >= 0 && index < kShapeCount; }

std::vector<int> DealNumbers(const FigureShape& shape, const std::vector<int>& saved, int minValue, int maxValue,
                             int maxNumber, RandomSource& random) {
  const int R = shape.rows, C = shape.columns;
  // per place (r from the bottom, c): the sum so far of its column below and of its row to the left
  std::vector<int> columnSum(static_cast<std::size_t>(R * C), 0), rowSum(static_cast<std::size_t>(R * C), 0);
  auto at = [C](int r, int c) { return static_cast<std::size_t>(r * C + c); };
  std::vector<int> numbers;
  for (int r = 0; r < R; ++r)
    for (int c = 0; c < C; ++c) {
      const int f = r > 0 ? columnSum[at(r - 1, c)] : 0;
      const int g = c > 0 ? rowSum[at(r, c - 1)] : 0;
      // A gap carries both sums on unchanged, so a brick beyond it still counts the bricks before
      // it.
      if (!shape.IsBrick(R - 1 - r, c)) {
        columnSum[at(r, c)] = f;
        rowSum[at(r, c)] = g;
        continue;
      }
      const std::size_t k = numbers.size();
      int number = 0;
      // Saved numbers are matched by brick, not by place, so gaps use none up. A saved 0 or less
      // counts as missing and is drawn anew.
      if (k < saved.size() && saved[k] > 0) {
        number = saved[k];
      } else {
        // R - r and C - c count this place and those after it. In a bar of three with maxNumber 10
        // and a large maxValue, the first bound is 10 - 0 - 3 = 7; after a 7 the next is 10 - 7 -
        // 2 = 1 and the last 10 - 8 - 1 = 1, which makes 9.
        const int bound = std::min({maxNumber - f - (R - r), maxNumber - g - (C - c), maxValue});
        number = bound >= minValue ? random.Range(minValue, bound + 1) : minValue;
      }
      numbers.push_back(number);
      columnSum[at(r, c)] = f + number;
      rowSum[at(r, c)] = g + number;
    }
  return numbers;
}

std::vector<int> ColumnSums(const Grid<int>& numbers) {
  std::vector<int> sums(static_cast<std::size_t>(numbers.width), 0);
  for (int x = 0; x < numbers.width; ++x)
    for (int y = 0; y < numbers.height; ++y) sums[static_cast<std::size_t>(x)] += numbers[{x, y}];
  return sums;
}

std::vector<int> RowSums(const Grid<int>& numbers) {
  std::vector<int> sums(static_cast<std::size_t>(numbers.height), 0);
  for (int x = 0; x < numbers.width; ++x)
    for (int y = 0; y < numbers.height; ++y) sums[static_cast<std::size_t>(y)] += numbers[{x, y}];
  return sums;
}

int GetBrickLines(const Grid<int>& numbers, Vector2Int cell, int maxNumber, std::vector<Vector2Int>& cells) {
  int count = 0;
  int sum = 0;
  for (int x = 0; x < numbers.width; ++x) sum += numbers[{x, cell.y}];
  // Only an exact match counts, so a line over the target does not merge.
  if (sum == maxNumber) {
    ++count;
    for (int x = 0; x < numbers.width; ++x)
      if (numbers[{x, cell.y}] > 0) cells.push_back({x, cell.y});
  }
  sum = 0;
  for (int y = 0; y < numbers.height; ++y) sum += numbers[{cell.x, y}];
  if (sum == maxNumber) {
    ++count;
    for (int y = 0; y < numbers.height; ++y)
      if (numbers[{cell.x, y}] > 0) cells.push_back({cell.x, y});
  }
  return count;
}

std::optional<MergeChoice> ChooseMerge(const Grid<int>& numbers, const std::vector<Vector2Int>& candidates,
                                       int maxNumber) {
  int best = 0;
  MergeChoice choice;
  for (const Vector2Int& c : candidates) {
    if (!numbers.Contains(c) || numbers[c] <= 0) continue;
    std::vector<Vector2Int> cells;
    const int count = GetBrickLines(numbers, c, maxNumber, cells);
    // If a 4 lies in a row 4+3+3 and a column 4+6, it scores 2 for a target of 10 and beats the 6,
    // which scores 1, in whatever order they come.
    if (count > best) {
      best = count;
      choice.target = c;
      choice.cells = std::move(cells);
    }
  }
  if (best == 0) return std::nullopt;
  // the target and the crossing cell of two lines walk once
  std::vector<Vector2Int> unique;
  // In that example the 4 was collected twice and drops out as the target, leaving 3, 3 and 6 to
  // walk.
  for (const Vector2Int& c : choice.cells)
    if (!(c == choice.target) && std::find(unique.begin(), unique.end(), c) == unique.end()) unique.push_back(c);
  choice.cells = std::move(unique);
  return choice;
}

std::optional<MergeChoice> ChooseBoardMerge(const Grid<int>& numbers, int maxNumber) {
  std::vector<Vector2Int> all;
  for (int x = 0; x < numbers.width; ++x)
    for (int y = 0; y < numbers.height; ++y)
      if (numbers[{x, y}] > 0) all.push_back({x, y});
  return ChooseMerge(numbers, all, maxNumber);
}

bool FitsAnywhere(const Grid<int>& numbers, const std::vector<Vector2Int>& offsets) {
  if (offsets.empty()) return false;
  const Vector2Int size{numbers.width, numbers.height};
  for (int x = 0; x < numbers.width; ++x)
    for (int y = 0; y < numbers.height; ++y)
      if (Figures::IsCanPlaceFigure(x, y, offsets, size, [&numbers](Vector2Int c) { return numbers[c] == 0; }))
        return true;
  return false;
}

}  // namespace Make10Rules
