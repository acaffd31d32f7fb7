#pragma once
// Geometry and mesh building for the calendar's drawn lines and shapes. A degenerate shape
// (no corner segments, parallel edges, a zero-size box) yields nothing rather than NaN points.
#include <optional>
#include <vector>

#include "engine/math.h"

// A UI mesh: vertices in the graphic's local space (y up) and triangles by vertex index.
struct UIVertex {
  eng::Vector2 position;
  eng::Vector2 uv;
  eng::Color color;
};
struct VertexHelper {
  std::vector<UIVertex> vertices;
  std::vector<int> indices;
  void Clear() { vertices.clear(), indices.clear(); }
  int currentVertCount() const { return static_cast<int>(vertices.size()); }
  void AddVert(eng::Vector2 p, eng::Color c, eng::Vector2 uv) { vertices.push_back({p, uv, c}); }
  void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
};

namespace CommonMethods {
inline constexpr eng::Rect UVAbsolute{0, 0, 1, 1};
inline eng::Rect HorizontalTextureTile(float amount) { return {0, 0, amount, 1}; }
inline eng::Rect VerticalTextureTile(float amount) { return {0, 0, 1, amount}; }
inline float InterpolateInRectX(float v, const eng::Rect& r) { return r.x + r.width * v; }
inline float InterpolateInRectY(float v, const eng::Rect& r) { return r.y + r.height * v; }
inline eng::Vector2 InterpolateInRect(eng::Vector2 v, const eng::Rect& r) {
  return {InterpolateInRectX(v.x, r), InterpolateInRectY(v.y, r)};
}
// A zero-size rectangle appends nothing.
void DrawRect(VertexHelper& vh, const eng::Rect& rect, const eng::Rect& uv, eng::Color colour);
void DrawVertical(VertexHelper& vh, float x, const eng::Rect& bounds, float thickness, const eng::Rect& uv, eng::Color colour);
void DrawHorizontal(VertexHelper& vh, float y, const eng::Rect& bounds, float thickness, const eng::Rect& uv, eng::Color colour);
}  // namespace CommonMethods

namespace CommonVectors {
// The crossing of the lines through a1, a2 and b1, b2; none for parallel or degenerate lines.
std::optional<eng::Vector2> LineInsersection(eng::Vector2 a1, eng::Vector2 a2, eng::Vector2 b1, eng::Vector2 b2);
inline eng::Vector2 Orthogonal(eng::Vector2 v) { return {v.y, -v.x}; }
eng::Vector2 FromPolar(float angle, float radius);
// None for a zero size.
std::optional<eng::Vector2> InterpolateUV(eng::Vector2 v, eng::Vector2 min, eng::Vector2 size);
// `edgeCount` points on a circle with the top edge flat.
void NPolygon(int edgeCount, float radius, std::vector<eng::Vector2>& res);
// Every corner becomes `segments` + 1 arc points. False (and nothing appended) when a corner
// cannot be rounded: no segments, or two edges on one line.
bool SmoothCorners(const std::vector<eng::Vector2>& polygon, float offset, int segments, std::vector<eng::Vector2>& res);
}  // namespace CommonVectors
