#pragma once
// Breadth-first searches over a board: the group of cells connected to a start cell
// (equal numbers, for merging) and a shortest walk between two cells. Generic over the
// cell content; the neighbour rule is passed in, so square and hexagonal boards share them.
// Ties follow the neighbour order: the first cell reached wins.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "board/grid.h"
#include "board/vector2_int.h"

class WaveAlgorithm {
 public:
  // The start (never tested) followed by every cell reachable from it through cells whose
  // content passes `test`, in the order found. `neighbours(cell)` yields cells in a fixed order;
  // cells outside the grid are passed over.
  template <class T, class Neighbours, class Test>
  static std::vector<Vector2Int> GetArea(const Grid<T>& grid, Vector2Int start, Neighbours&& neighbours,
                                         Test&& test) {
    std::vector<Vector2Int> result{start};
    std::vector<char> seen(grid.cells.size(), 0);
    if (grid.Contains(start)) seen[grid.Index(start)] = 1;
    // result doubles as the queue: cells are appended to both at once
    for (std::size_t head = 0; head < result.size(); ++head) {
      const Vector2Int c = result[head];
      for (const Vector2Int& n : neighbours(c)) {
        if (!grid.Contains(n) || seen[grid.Index(n)]) continue;
        if (!test(grid[n])) continue;
        seen[grid.Index(n)] = 1;
        result.push_back(n);
      }
    }
    return result;
  }

  // The cells of a shortest path from start to end, both included, start first; empty when
  // the end cannot be reached. The end must pass `test` itself, unless it is the start.
  template <class T, class Neighbours, class Test>
  static std::vector<Vector2Int> GetPath(const Grid<T>& grid, Vector2Int start, Vector2Int end,
                                         Neighbours&& neighbours, Test&& test) {
    struct PathNode {
      Vector2Int coords;
      int previous;  // index into nodes, -1 for the start
    };
    std::vector<PathNode> nodes{{start, -1}};
    std::vector<char> seen(grid.cells.size(), 0);
    if (grid.Contains(start)) seen[grid.Index(start)] = 1;
    int found = -1;
    for (std::size_t head = 0; head < nodes.size(); ++head) {
      if (nodes[head].coords == end) {
        found = static_cast<int>(head);
        break;
      }
      const Vector2Int c = nodes[head].coords;
      for (const Vector2Int& n : neighbours(c)) {
        if (!grid.Contains(n) || seen[grid.Index(n)]) continue;
        if (!test(grid[n])) continue;
        seen[grid.Index(n)] = 1;
        nodes.push_back({n, static_cast<int>(head)});
      }
    }
    std::vector<Vector2Int> path;
    for (int i = found; i >= 0; i = nodes[static_cast<std::size_t>(i)].previous)
      path.push_back(nodes[static_cast<std::size_t>(i)].coords);
    std::reverse(path.begin(), path.end());
    return path;
  }
};
