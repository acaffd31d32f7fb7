/*
 * Parses shape masks and works out where the bricks of a turned figure sit relative to each other.
 * Masks count rows from the top, while the build order and the landing offsets count upwards, so
 * BricksBottomUp flips the row. The lift height and the landing cells both go through Rotate and
 * so agree on the turn.
 */
#include "board/figures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/log.h"

FigureShape FigureShape::FromRows(std::string_view text) {
  FigureShape shape;
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // With <= a trailing '/' still yields a last, empty line: "10/" gives "10" and "", which the
  // width check below rejects.
  while (start <= text.size()) {
    const std::size_t end = text.find('/', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const std::size_t width = lines.empty() ? 0 : lines.front().size();
  for (std::string_view line : lines) {
    if (line.size() != width || line.find_first_not_of("01") != std::string_view::npos) {
      eng::Debug::LogWarning("[Figures] Malformed shape '" + std::string(text) + "'");
      return {};
    }
  }
  shape.rows = static_cast<int>(lines.size());
  shape.columns = static_cast<int>(width);
  for (std::string_view line : lines)
    for (char ch : line) shape.mask.push_back(ch == '1' ? 1 : 0);
  return shape;
}

bool FigureShape::IsBrick(int row, int column) const {
  if (row < 0 || column < 0 || row >= rows || column >= columns) return false;
  return mask[static_cast<std::size_t>(row * columns + column)] != 0;
}

int FigureShape::BrickCount() const {
  int n = 0;
  for (int v : mask) n += v != 0;
  return n;
}

std::vector<Vector2Int> FigureShape::BricksBottomUp() const {
  std::vector<Vector2Int> bricks;
  // For "10/11", r = 0 reads mask row 1 and gives (0,0) and (1,0); r = 1 reads mask row 0 and
  // gives (0,1).
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (IsBrick(rows - 1 - r, c)) bricks.push_back({c, r});
  return bricks;
}

eng::Vector2 Figures::Rotate(eng::Vector2 p, float degrees) {
  const float a = degrees * eng::Mathf::Deg2Rad;
  const float c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

float Figures::LowestRotatedY(const std::vector<eng::Vector2>& brickPositions, float degrees) {
  float lowest = std::numeric_limits<float>::max();
  for (const eng::Vector2& p : brickPositions) lowest = std::min(lowest, Rotate(p, degrees).y);
  // Without bricks the loop leaves the float maximum, which would throw the figure far away, so 0
  // is returned.
  return brickPositions.empty() ? 0.f : lowest;
}

std::vector<Vector2Int> Figures::LandingOffsets(const std::vector<eng::Vector2>& brickPositions, float degrees,
                                                eng::Vector2 brickSize) {
  std::vector<eng::Vector2> turned;
  turned.reserve(brickPositions.size());
  float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
  for (const eng::Vector2& p : brickPositions) {
    turned.push_back(Rotate(p, degrees));
    minX = std::min(minX, turned.back().x);
    minY = std::min(minY, turned.back().y);
  }
  std::vector<Vector2Int> offsets;
  offsets.reserve(turned.size());
  // Two bricks at x = -50 and 50, size 100, turned by 90 degrees stand at y = -50 and 50, giving
  // (0,0) and (0,1). Rounding absorbs the small errors of sine and cosine, where a plain cast
  // could turn 0.9999 into 0. A zero brick size gives offset 0 on that axis instead of a division
  // by zero.
  for (const eng::Vector2& v : turned) {
    const float ox = brickSize.x != 0.f ? (v.x - minX) / brickSize.x : 0.f;
    const float oy = brickSize.y != 0.f ? (v.y - minY) / brickSize.y : 0.f;
    offsets.push_back({static_cast<int>(std::nearbyint(ox)), static_cast<int>(std::nearbyint(oy))});
  }
  return offsets;
}
