#pragma once
// A board's cells, stored column by column (index x * height + y), the same layout
// the saved field uses, so a Grid<int> of numbers is the saved array as it stands.
#include <cstddef>
#include <vector>

#include "board/vector2_int.h"

template <class T>
struct Grid {
  int width = 0;
  int height = 0;
  std::vector<T> cells;

  Grid() = default;
  Grid(int w, int h, const T& fill = T{})
      : width(w < 0 ? 0 : w), height(h < 0 ? 0 : h),
        cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

  Vector2Int Size() const { return {width, height}; }
  bool Contains(Vector2Int c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }
  std::size_t Index(Vector2Int c) const {
    return static_cast<std::size_t>(c.x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(c.y);
  }
  T& operator[](Vector2Int c) { return cells[Index(c)]; }
  const T& operator[](Vector2Int c) const { return cells[Index(c)]; }
  bool operator==(const Grid&) const = default;
};
