/*
 * Builds triangle meshes for lines, grids and polygons and hands them to the render context.
 * MeshGraphic::Draw drives it: the subclass fills a mesh in local space, then Draw moves the
 * vertices to the target, applies tint and alpha, and submits them. The mesh is rebuilt on every
 * draw, so a changed field needs no notification.
 */
#include "home/calendar/calendar_graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using eng::Rect;
using eng::Vector2;

void MeshGraphic::Draw(eng::RenderContext& rc, const eng::DrawState& st) {
  VertexHelper vh;
  OnPopulateMesh(vh, rectTransform()->rect());
  if (vh.indices.empty()) return;
  // The mesh carries the graphic's colour; the button tint and the group alpha go on top.
  const eng::Color tint(tintColor.r, tintColor.g, tintColor.b, tintColor.a * st.alpha);
  std::vector<eng::DrawVertex> verts;
  verts.reserve(vh.vertices.size());
  for (const UIVertex& v : vh.vertices) {
    const Vector2 p = st.toTarget.Apply(v.position);
    verts.push_back({p.x, p.y, v.uv.x, v.uv.y, v.color * tint});
  }
  rc.DrawGeometry(nullptr, verts, vh.indices);
}

void FlexibleFrame::OnPopulateMesh(VertexHelper& vh, const Rect& r) const {
  vh.Clear();
  const Rect vertical = CommonMethods::VerticalTextureTile(TextureTile);
  const Rect horizontal = CommonMethods::HorizontalTextureTile(TextureTile);
  if (ShowLeft) CommonMethods::DrawVertical(vh, r.x - Offset, r, LineThickness, vertical, color);
  if (ShowRight) CommonMethods::DrawVertical(vh, r.xMax() + Offset, r, LineThickness, vertical, color);
  if (ShowTop) CommonMethods::DrawHorizontal(vh, r.y - Offset, r, LineThickness, horizontal, color);
  if (ShowBottom) CommonMethods::DrawHorizontal(vh, r.yMax() + Offset, r, LineThickness, horizontal, color);
}

void FlexibleGrid::OnPopulateMesh(VertexHelper& vh, const Rect& r) const {
  vh.Clear();
  const Rect vertical = CommonMethods::VerticalTextureTile(TextureTile);
  const Rect horizontal = CommonMethods::HorizontalTextureTile(TextureTile);
  // Draws inner lines only: 7 columns give 6 lines, at 1/7 to 6/7 of the width. A total of 1 or
  // less draws none and never reaches the division.
  for (int i = 1; i < TotalColumns; ++i)
    CommonMethods::DrawVertical(vh, r.x + r.width * i / TotalColumns, r, ColumnLineThickness, vertical, color);
  for (int i = 1; i < TotalRows; ++i)
    CommonMethods::DrawHorizontal(vh, r.y + r.height * i / TotalRows, r, RowLineThickness, horizontal, color);
}

void ParameterizedShape::OnPopulateMesh(VertexHelper& vh, const Rect& r) const {
  vh.Clear();
  // Written as !(x > 0) so that a NaN size is refused too. The mesh stays empty and Draw returns
  // early.
  if (EdgeCount < 3 || !(r.width > 0) || !(r.height > 0)) return;
  std::vector<Vector2> points;
  CommonVectors::NPolygon(EdgeCount, std::min(r.width, r.height) / 2, points);
  if (EdgeRoundingOffset > 0) {
    std::vector<Vector2> smooth;
    if (!CommonVectors::SmoothCorners(points, EdgeRoundingOffset, EdgeRoundingSegments, smooth)) return;
    points = std::move(smooth);
  }
  const float rad = Rotation * std::numbers::pi_v<float> / 180.f;
  // The corners are turned before the bounds are taken, so the UVs span the box of the rotated
  // shape.
  const float cs = std::cos(rad), sn = std::sin(rad);
  float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY, mx = 0, my = 0;
  for (Vector2& p : points) {
    p = {p.x * cs - p.y * sn, p.x * sn + p.y * cs};
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    mx += p.x, my += p.y;
  }
  mx /= static_cast<float>(points.size());
  my /= static_cast<float>(points.size());
  const Vector2 size{maxX - minX, maxY - minY};
  const auto centreUV = CommonVectors::InterpolateUV({mx, my}, {minX, minY}, size);
  // The loop below dereferences its own results unchecked and relies on this test, made with the
  // same bounds.
  if (!centreUV) return;
  const Vector2 centre = r.center();
  vh.AddVert(centre, color, *centreUV);
  const int n = static_cast<int>(points.size());
  for (int i = 0; i < n; ++i) {
    const Vector2 p = points[static_cast<size_t>(i)];
    vh.AddVert({centre.x - mx + p.x, centre.y - my + p.y}, color, *CommonVectors::InterpolateUV(p, {minX, minY}, size));
    // A fan around vertex 0; the modulo closes it. Three corners give (0,1,2), (0,2,3), (0,3,1).
    vh.AddTriangle(0, i + 1, (i + 1) % n + 1);
  }
}
