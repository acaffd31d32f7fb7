#pragma once
// Layout groups place their active children; ContentSizeFitter sizes an object to its content.
// Layout runs every frame after LateUpdate, and at once through LayoutRebuilder::ForceRebuild.
// A frame lays out a tree again only when something its pass reads differs from what the last
// pass left, or that pass still moved something (see LayoutRebuilder::RebuildAll).
#include <vector>

#include "engine/layout_element.h"
#include "engine/object.h"
#include "engine/text.h"

namespace eng {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void Awake() override;
  bool WantsUpdate() const override { return false; }
  LayoutSizes GetLayoutSizes(int axis) override;
  void AddLayoutKey(LayoutKey& k) override;

  // Called by the layout pass: inputs bottom-up, then placement top-down, per axis.
  virtual void CalculateLayoutInput(int axis) = 0;
  virtual void SetLayout(int axis) = 0;

 protected:
  std::vector<RectTransform*> RectChildren() const;
  void SetLayoutInput(int axis, float min, float pref, float flex);
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  // Places a child along an axis: anchors top-left, as layout groups do.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
  float total_[3][2] = {{0, 0}, {0, 0}, {-1, -1}};  // min, preferred, flexible per axis
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;

  void AddLayoutKey(LayoutKey& k) override;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
  void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
  void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void AddLayoutKey(LayoutKey& k) override;
  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;
};

class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void Awake() override;
  bool WantsUpdate() const override { return false; }
  void SetLayout(int axis);
};

class LayoutRebuilder {
 public:
  // Lays out at once the layout tree that holds `rt` (from its outermost layout parent down).
  static void ForceRebuildLayoutImmediate(RectTransform* rt);
  static void ForceRebuild(RectTransform* rt) { ForceRebuildLayoutImmediate(rt); }
  // Layout runs every frame; kept for code that marks layouts dirty.
  static void MarkLayoutForRebuild(RectTransform*) {}
  // Lays out every loaded object (the AfterLate pass). A layout tree is laid out again only
  // when what its pass reads (its own rectangle, every placed child's, the groups' and the
  // elements' settings and sizes, who takes part) differs from what its last pass left, or
  // that pass still changed something.
  static void RebuildAll();
  // Layout trees laid out by RebuildAll since the start.
  static uint64_t TreesLaidOut();
};

}  // namespace eng
