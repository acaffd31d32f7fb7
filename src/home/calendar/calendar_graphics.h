#pragma once
// UI graphics that build their own meshes: a frame of lines, the grid between the calendar's
// cells, and a regular polygon with rounded corners. Each draws in its own colour.
#include <vector>

#include "engine/graphic.h"
#include "home/calendar/common_vectors.h"

class MeshGraphic : public eng::Graphic {
 public:
  // The mesh in local space for `rect`, in the graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& vh, const eng::Rect& rect) const = 0;
  void Draw(eng::RenderContext& rc, const eng::DrawState& st) override;
};

class FlexibleFrame : public MeshGraphic {
 public:
  bool ShowLeft = true, ShowTop = true, ShowRight = true, ShowBottom = true;
  float LineThickness = 2;
  float Offset = 0;
  float TextureTile = 1;
  void OnPopulateMesh(VertexHelper& vh, const eng::Rect& rect) const override;
};

class FlexibleGrid : public MeshGraphic {
 public:
  int TotalColumns = 7, TotalRows = 6;
  float ColumnLineThickness = 2, RowLineThickness = 2;
  float TextureTile = 1;
  void OnPopulateMesh(VertexHelper& vh, const eng::Rect& rect) const override;
};

class ParameterizedShape : public MeshGraphic {
 public:
  int EdgeCount = 3;
  float EdgeRoundingOffset = 0;
  int EdgeRoundingSegments = 0;
  float Rotation = 0;  // degrees
  void OnPopulateMesh(VertexHelper& vh, const eng::Rect& rect) const override;
};
