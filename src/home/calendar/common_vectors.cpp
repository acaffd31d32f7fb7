/*
 * Appends textured quads to a mesh and computes line crossings, regular polygons and rounded
 * corners. The two line helpers reduce to DrawRect, which adds four vertices and two triangles
 * behind what the mesh already holds. Corner rounding builds on the line crossing: the centre of
 * each arc lies where the perpendiculars of two neighbouring edges meet.
 */
#include "home/calendar/common_vectors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using eng::Vector2;

namespace CommonMethods {

void DrawRect(VertexHelper& vh, const eng::Rect& rect, const eng::Rect& uv, eng::Color colour) {
  // Written as a negated test so that a NaN size is turned away along with zero and negative ones.
  if (!(rect.width > 0) || !(rect.height > 0)) return;
  const int start = vh.currentVertCount();
  vh.AddVert({rect.x, rect.y}, colour, {uv.x, uv.y});
  vh.AddVert({rect.x, rect.yMax()}, colour, {uv.x, uv.yMax()});
  vh.AddVert({rect.xMax(), rect.yMax()}, colour, {uv.xMax(), uv.yMax()});
  vh.AddVert({rect.xMax(), rect.y}, colour, {uv.xMax(), uv.y});
  vh.AddTriangle(start, start + 1, start + 2);
  vh.AddTriangle(start + 2, start + 3, start);
}

void DrawVertical(VertexHelper& vh, float x, const eng::Rect& bounds, float thickness, const eng::Rect& uv, eng::Color colour) {
  DrawRect(vh, {x - thickness / 2, bounds.y, thickness, bounds.height}, uv, colour);
}

void DrawHorizontal(VertexHelper& vh, float y, const eng::Rect& bounds, float thickness, const eng::Rect& uv, eng::Color colour) {
  DrawRect(vh, {bounds.x, y - thickness / 2, bounds.width, thickness}, uv, colour);
}

}  // namespace CommonMethods

namespace CommonVectors {

std::optional<Vector2> LineInsersection(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2) {
  const Vector2 da = a2 - a1, db = b2 - b1;
  const float det = da.x * db.y - da.y * db.x;
  // Parallel lines, or a "line" through one point, have no single crossing.
  if (std::fabs(det) <= 1e-6f * std::max(1.f, da.Magnitude() * db.Magnitude())) return std::nullopt;
  const Vector2 d = b1 - a1;
  // t is not held to 0..1, so the crossing may lie beyond the given points.
  const float t = (d.x * db.y - d.y * db.x) / det;
  return a1 + da * t;
}

Vector2 FromPolar(float angle, float radius) { return Vector2{std::cos(angle), std::sin(angle)} * radius; }

std::optional<Vector2> InterpolateUV(Vector2 v, Vector2 min, Vector2 size) {
  if (size.x == 0 || size.y == 0) return std::nullopt;
  return Vector2{(v.x - min.x) / size.x, (v.y - min.y) / size.y};
}

void NPolygon(int edgeCount, float radius, std::vector<Vector2>& res) {
  if (edgeCount <= 0) return;
  const float deg = std::numbers::pi_v<float> / 180.f;
  for (int i = 0; i < edgeCount; ++i) {
    // Starting half a step before 90 degrees puts two points level at the top: four edges give 45,
    // 135, 225 and 315.
    const float angle = (90.f - 180.f / edgeCount + i * 360.f / edgeCount) * deg;
    res.push_back(FromPolar(angle, radius));
  }
}

namespace {
Vector2 Unit(Vector2 v) {
  const float len = v.Magnitude();
  // A repeated point gives a zero direction here, which makes the crossing fail and SmoothCorners
  // return false.
  return len <= 1e-5f ? Vector2{0, 0} : v / len;
}
}  // namespace

bool SmoothCorners(const std::vector<Vector2>& polygon, float offset, int segments, std::vector<Vector2>& res) {
  const size_t n = polygon.size();
  if (segments < 1 || n < 3) return false;
  // Collected apart so that a corner failing late leaves res untouched.
  std::vector<Vector2> out;
  out.reserve(n * static_cast<size_t>(segments + 1));
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = polygon[i], q = polygon[(i + 1) % n], s = polygon[(i + 2) % n];
    const Vector2 d1 = Unit(q - p), d2 = Unit(s - q);
    // The arc runs from offset before the corner to offset after it. A square turn at (4,0) from
    // +x to +y with offset 1 gives a (3,0), b (4,1), centre (3,1) and radius 1.
    const Vector2 a = q - d1 * offset, b = q + d2 * offset;
    const auto c = LineInsersection(a, a + Orthogonal(d1), b, b + Orthogonal(d2));
    if (!c) return false;
    const float radius = (a - *c).Magnitude();
    float alpha = std::atan2(a.y - c->y, a.x - c->x);
    const float beta = std::atan2(b.y - c->y, b.x - c->x);
    // Keeps the sweep from going negative: 170 to -100 degrees becomes -190 to -100, a sweep of
    // 90.
    if (beta < alpha) alpha -= 2 * std::numbers::pi_v<float>;
    for (int m = 0; m <= segments; ++m) {
      const float theta = alpha + (beta - alpha) * std::clamp(static_cast<float>(m) / segments, 0.f, 1.f);
      out.push_back(*c + Vector2{std::cos(theta), std::sin(theta)} * radius);
    }
  }
  res.insert(res.end(), out.begin(), out.end());
  return true;
}

}  // namespace CommonVectors
