/*
 * Turns rows of text into a Grid<int> and back, flipping the vertical axis, since y grows upward
 * in the grid while the first row of text is the top one. BoardToRows gives one string with a
 * newline after each row, not the vector that BoardFromRows takes.
 */
#pragma once
// Boards written as they look: rows top first, numbers separated by spaces, '.' or 0 empty.
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "board/grid.h"

inline Grid<int> BoardFromRows(const std::vector<std::string>& rows) {
  std::vector<std::vector<int>> parsed;
  for (const std::string& row : rows) {
    std::istringstream in(row);
    std::vector<int> values;
    std::string token;
    while (in >> token) values.push_back(token == "." ? 0 : std::stoi(token));
    parsed.push_back(values);
  }
  const int height = static_cast<int>(parsed.size());
  const int width = height ? static_cast<int>(parsed.front().size()) : 0;
  Grid<int> grid(width, height, 0);
  // Text row r lands at y = height - 1 - r, so with five rows row 0 goes to y 4. The first row
  // sets the width: extra values in a longer row are dropped, and a shorter row leaves zeros.
  for (int r = 0; r < height; ++r)
    for (int x = 0; x < width && x < static_cast<int>(parsed[r].size()); ++x) grid[{x, height - 1 - r}] = parsed[r][x];
  return grid;
}

inline std::string BoardToRows(const Grid<int>& grid) {
  std::string out;
  for (int y = grid.height - 1; y >= 0; --y) {
    for (int x = 0; x < grid.width; ++x) {
      if (x) out += ' ';
      const int v = grid[{x, y}];
      out += v == 0 ? "." : std::to_string(v);
    }
    out += '\n';
  }
  return out;
}

inline std::ostream& operator<<(std::ostream& os, Vector2Int c) { return os << "(" << c.x << ", " << c.y << ")"; }
