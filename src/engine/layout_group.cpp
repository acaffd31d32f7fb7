/*
 * Sizes and places UI rectangles from what their contents ask for. A rebuild takes a tree one axis
 * at a time, width before height: sizes are gathered from the children up, then rectangles are set
 * from the parent down. The totals a group stores while gathering are what it divides up while
 * placing, so the two steps cannot be swapped. RebuildAll writes each tree's inputs into a key and
 * skips the tree when its last pass moved nothing and the key is still the same. The list of trees
 * is kept until the scene epoch or the engine changes.
 */
#include "engine/layout_group.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/ui_system.h"

namespace eng {
namespace {

float& At(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float At(const Vector2& v, int a) { return a == 0 ? v.x : v.y; }

template <class T>
T* EnabledComponent(GameObject* go) {
  for (auto& c : go->components())
    if (auto* p = dynamic_cast<T*>(c.get()))
      if (p->enabled()) return p;
  return nullptr;
}

bool HasLayoutElement(GameObject* go) {
  for (auto& c : go->components())
    if (dynamic_cast<ILayoutElement*>(c.get()) && c->enabled()) return true;
  return false;
}

// Picks one size out of all enabled layout elements on the object: the highest priority that sets
// it wins, and equal priorities give the largest value. `which` is 0 for min, 1 for preferred, 2
// for flexible. `def` comes back when no element sets the size, but a null `rt` gives 0.
float LayoutProperty(RectTransform* rt, int axis, int which, float def) {
  if (!rt) return 0;
  float value = def;
  int maxPriority = std::numeric_limits<int>::min();
  for (auto& c : rt->gameObject()->components()) {
    auto* e = dynamic_cast<ILayoutElement*>(c.get());
    if (!e || !c->enabled()) continue;
    int pr = e->layoutPriority();
    if (pr < maxPriority) continue;
    LayoutSizes s = e->GetLayoutSizes(axis);
    float v = which == 0 ? s.min : which == 1 ? s.preferred : s.flexible;
    // An unset size is passed over before its priority counts. A LayoutElement of priority 1 with
    // preferred -1 leaves a text's 120 at priority 0 in force; with preferred 80 it would win,
    // though smaller.
    if (v < 0) continue;
    if (pr > maxPriority) {
      value = v;
      maxPriority = pr;
    } else if (v > value) {
      value = v;
    }
  }
  return value;
}

// Children go first because a group adds up sizes that its child groups must already have stored.
// Descent ends at an object with neither an enabled group nor another enabled layout element.
void CalcTree(RectTransform* rt, int axis) {
  GameObject* go = rt->gameObject();
  if (!go->activeInHierarchy()) return;
  auto* group = EnabledComponent<LayoutGroup>(go);
  if (!group && !HasLayoutElement(go)) return;
  for (Transform* ch : rt->children())
    if (auto* crt = dynamic_cast<RectTransform*>(ch)) CalcTree(crt, axis);
  if (group) group->CalculateLayoutInput(axis);
}

// Parents go first, the reverse of CalcTree: a child group divides the size its parent has just
// given it.
void ControlTree(RectTransform* rt, int axis) {
  GameObject* go = rt->gameObject();
  if (!go->activeInHierarchy()) return;
  auto* fitter = EnabledComponent<ContentSizeFitter>(go);
  auto* group = EnabledComponent<LayoutGroup>(go);
  if (!fitter && !group) return;
  // The fitter may resize this very rectangle, and the group then reads that size to place its
  // children.
  if (fitter) fitter->SetLayout(axis);
  if (group) group->SetLayout(axis);
  for (Transform* ch : rt->children())
    if (auto* crt = dynamic_cast<RectTransform*>(ch)) ControlTree(crt, axis);
}

// The horizontal axis is finished before the vertical one starts, because heights can depend on
// final widths: a flexible grid counts its columns from its width to find its rows.
void Rebuild(RectTransform* root) {
  for (int axis = 0; axis < 2; ++axis) {
    CalcTree(root, axis);
    ControlTree(root, axis);
  }
}

// Climbs while the parent has an enabled LayoutGroup, since such a parent decides this rectangle's
// size and place. The result can be `rt` itself, and need not hold a group.
RectTransform* LayoutRoot(RectTransform* rt) {
  RectTransform* r = rt;
  while (auto* p = dynamic_cast<RectTransform*>(r->parent())) {
    if (!EnabledComponent<LayoutGroup>(p->gameObject())) break;
    r = p;
  }
  return r;
}

int Depth(Transform* t) {
  int d = 0;
  for (; t->parent(); t = t->parent()) ++d;
  return d;
}

}  // namespace

// --- Layout keys ---------------------------------------------------------------------

void ILayoutElement::AddLayoutKey(LayoutKey& k) {
  k.Add(layoutPriority());
  for (int axis = 0; axis < 2; ++axis) {
    LayoutSizes s = GetLayoutSizes(axis);
    k.Add(s.min);
    k.Add(s.preferred);
    k.Add(s.flexible);
  }
}

// Replaces the default key instead of adding to it. Derived groups call this first and then append
// their own settings; a new setting that affects layout has to be added there too, or changing it
// would not wake a settled tree.
void LayoutGroup::AddLayoutKey(LayoutKey& k) {
  k.Add(layoutPriority());
  k.Add(padding.left);
  k.Add(padding.right);
  k.Add(padding.top);
  k.Add(padding.bottom);
  k.Add(int(childAlignment));
  // What the pass worked out for it last: a placing pass reads it, and one above can too.
  for (auto& row : total_) {
    k.Add(row[0]);
    k.Add(row[1]);
  }
}

void HorizontalOrVerticalLayoutGroup::AddLayoutKey(LayoutKey& k) {
  LayoutGroup::AddLayoutKey(k);
  k.Add(spacing);
  k.Add(childForceExpandWidth);
  k.Add(childForceExpandHeight);
  k.Add(childControlWidth);
  k.Add(childControlHeight);
}

void GridLayoutGroup::AddLayoutKey(LayoutKey& k) {
  LayoutGroup::AddLayoutKey(k);
  k.Add(int(startCorner));
  k.Add(int(startAxis));
  k.Add(cellSize);
  k.Add(spacing);
  k.Add(int(constraint));
  k.Add(constraintCount);
}

// --- LayoutUtility ------------------------------------------------------------------

float LayoutUtility::GetMinSize(RectTransform* rt, int axis) { return LayoutProperty(rt, axis, 0, 0); }
float LayoutUtility::GetPreferredSize(RectTransform* rt, int axis) {
  // Preferred is never below min: min 100 with preferred 50 gives 100. The clamp and the
  // interpolation in SetChildrenAlongAxis count on that order.
  return std::max(LayoutProperty(rt, axis, 0, 0), LayoutProperty(rt, axis, 1, 0));
}
float LayoutUtility::GetFlexibleSize(RectTransform* rt, int axis) { return LayoutProperty(rt, axis, 2, 0); }
bool LayoutUtility::IgnoresLayout(RectTransform* rt) {
  for (auto& c : rt->gameObject()->components())
    if (auto* e = dynamic_cast<LayoutElement*>(c.get()))
      if (e->enabled() && e->ignoreLayout) return true;
  return false;
}

// --- LayoutGroup --------------------------------------------------------------------

void LayoutGroup::Awake() {
  detail::EnsureUISystem();
  // FindTrees starts from this registry and the fitters' one, so registration is how a group gets
  // into RebuildAll.
  ComponentRegistry<LayoutGroup>::Add(this);
}

LayoutSizes LayoutGroup::GetLayoutSizes(int axis) { return {total_[0][axis], total_[1][axis], total_[2][axis]}; }

// The children this group arranges, in sibling order. Both the gathering and the placing step use
// this list, so they agree on who counts; a child that is switched off, about to be destroyed or
// ignoring layout takes up no room and no spacing.
std::vector<RectTransform*> LayoutGroup::RectChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* ch : transform()->children()) {
    auto* rt = dynamic_cast<RectTransform*>(ch);
    if (!rt || !rt->gameObject()->activeSelf() || rt->gameObject()->IsDestroyRequested()) continue;
    if (LayoutUtility::IgnoresLayout(rt)) continue;
    out.push_back(rt);
  }
  return out;
}

void LayoutGroup::SetLayoutInput(int axis, float min, float pref, float flex) {
  total_[0][axis] = min;
  total_[1][axis] = pref;
  total_[2][axis] = flex;
}

// Reads the alignment as a cell of a 3 by 3 table, row by row, and returns 0, 0.5 or 1. Value 5 is
// column 2, row 1: 1 across and 0.5 down.
float LayoutGroup::AlignmentOnAxis(int axis) const {
  return axis == 0 ? (int(childAlignment) % 3) * 0.5f : (int(childAlignment) / 3) * 0.5f;
}

// Distance from the left or top edge to the content. With size 300, padding 10 on both sides,
// content 200 and centred alignment, the surplus is 80 and the offset 10 + 40 = 50. A negative
// surplus is shared the same way, so centred content that is too large sticks out on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredWithoutPadding) const {
  float required = requiredWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  float available = At(rectTransform()->size(), axis);
  float surplus = available - required;
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rt, int axis, float pos, float size) {
  // From the left edge (x) or the top edge (y) of the parent.
  float anchor = axis == 0 ? 0.f : 1.f;
  // With both anchors at the same point, sizeDelta is the size itself and no longer depends on the
  // parent's.
  At(rt->anchorMin, axis) = anchor;
  At(rt->anchorMax, axis) = anchor;
  At(rt->sizeDelta, axis) = size;
  float piv = At(rt->pivot, axis);
  // The position refers to the pivot, and y grows upwards while `pos` counts down from the top.
  // With pos 10, size 40 and pivot 0.5, x becomes 30 and y becomes -30.
  At(rt->anchoredPosition, axis) = axis == 0 ? pos + size * piv : -pos - size * (1 - piv);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rt, int axis, float pos) {
  SetChildAlongAxis(rt, axis, pos, At(rt->sizeDelta, axis));
}

// --- Horizontal / Vertical ---------------------------------------------------------------

namespace {
// A child whose size the group does not control counts with its present size as both min and
// preferred, and asks for no extra. Force-expand then raises the flexible share to at least 1 in
// either case.
void ChildSizes(RectTransform* child, int axis, bool control, bool forceExpand, float& min, float& pref, float& flex) {
  if (!control) {
    min = At(child->sizeDelta, axis);
    pref = min;
    flex = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    pref = LayoutUtility::GetPreferredSize(child, axis);
    flex = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (forceExpand) flex = std::max(flex, 1.f);
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float pad = float(axis == 0 ? padding.horizontal() : padding.vertical());
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float tMin = pad, tPref = pad, tFlex = 0;
  // True for the axis across the stacking direction, such as the width of a vertical group. There
  // the largest child decides; along the stack the children add up.
  bool other = isVertical ^ (axis == 1);
  auto kids = RectChildren();
  for (RectTransform* c : kids) {
    float mn, pf, fx;
    ChildSizes(c, axis, control, expand, mn, pf, fx);
    if (other) {
      tMin = std::max(mn + pad, tMin);
      tPref = std::max(pf + pad, tPref);
      tFlex = std::max(fx, tFlex);
    } else {
      tMin += mn + spacing;
      tPref += pf + spacing;
      tFlex += fx;
    }
  }
  // The loop added one spacing per child, but there is one gap fewer. Padding 20, spacing 10 and
  // three children of 50 give 20 + 3 * 60 - 10 = 190. Without children there is nothing to take
  // back.
  if (!other && !kids.empty()) {
    tMin -= spacing;
    tPref -= spacing;
  }
  tPref = std::max(tMin, tPref);
  SetLayoutInput(axis, tMin, tPref, tFlex);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  float size = At(rectTransform()->size(), axis);
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float align = AlignmentOnAxis(axis);
  bool other = isVertical ^ (axis == 1);
  auto kids = RectChildren();
  if (other) {
    float inner = size - float(axis == 0 ? padding.horizontal() : padding.vertical());
    for (RectTransform* c : kids) {
      float mn, pf, fx;
      ChildSizes(c, axis, control, expand, mn, pf, fx);
      // Each child is fitted on its own across the stack. With 180 inside the padding, min 50 and
      // preferred 100, it gets 100, or the full 180 once it has a flexible share.
      float required = Mathf::Clamp(inner, mn, fx > 0 ? size : pf);
      float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(c, axis, start, required);
      } else {
        // An uncontrolled child keeps its size and is aligned within its cell: a child of 100 in
        // an expanded cell of 180, centred, moves in by 40.
        float inCell = (required - At(c->sizeDelta, axis)) * align;
        SetChildAlongAxis(c, axis, start + inCell);
      }
    }
    return;
  }
  float pos = float(axis == 0 ? padding.left : padding.top);
  float mult = 0;
  // Stored by CalcAlongAxis for the same axis; both totals include padding and spacing, so they
  // compare directly with `size`.
  float tMin = total_[0][axis], tPref = total_[1][axis], tFlex = total_[2][axis];
  float surplus = size - tPref;
  if (surplus > 0) {
    // Spare room goes to the alignment only if no child wants it. Otherwise it is shared by
    // flexible weight: 100 spare over a total of 2 gives 50 per unit, and the children fill the
    // group from its leading edge.
    if (tFlex == 0) pos = GetStartOffset(axis, tPref - float(axis == 0 ? padding.horizontal() : padding.vertical()));
    else if (tFlex > 0) mult = surplus / tFlex;
  }
  float lerp = 0;
  // How far each child gets from min to preferred when room is short. With totals of 100 and 200
  // in a size of 150 this is 0.5, so a child with min 30 and preferred 60 gets 45. Equal totals
  // skip the division by zero.
  if (tMin != tPref) lerp = Mathf::Clamp01((size - tMin) / (tPref - tMin));
  for (RectTransform* c : kids) {
    float mn, pf, fx;
    ChildSizes(c, axis, control, expand, mn, pf, fx);
    float cs = Mathf::LerpUnclamped(mn, pf, lerp) + fx * mult;
    if (control) {
      SetChildAlongAxis(c, axis, pos, cs);
    } else {
      float inCell = (cs - At(c->sizeDelta, axis)) * align;
      SetChildAlongAxis(c, axis, pos + inCell);
    }
    pos += cs + spacing;
  }
}

// --- Grid -------------------------------------------------------------------------------

void GridLayoutGroup::CalculateLayoutInput(int axis) {
  int n = int(RectChildren().size());
  if (axis == 0) {
    int minCols, prefCols;
    if (constraint == Constraint::FixedColumnCount) {
      minCols = prefCols = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
      // The small subtraction keeps a rounding error in the quotient from adding a column: 6
      // children in 3 rows need 2, and 7 need 3.
      minCols = prefCols = int(std::ceil(n / float(std::max(1, constraintCount)) - 0.001f));
    } else {
      minCols = 1;
      // Aims at a roughly square grid: 7 children prefer 3 columns.
      prefCols = int(std::ceil(std::sqrt(float(n))));
    }
    // One spacing fewer than columns, as in a row: 3 columns of 50 with spacing 10 take 170 plus
    // padding. The -1 leaves the flexible size unset.
    SetLayoutInput(0, padding.horizontal() + (cellSize.x + spacing.x) * minCols - spacing.x,
                   padding.horizontal() + (cellSize.x + spacing.x) * prefCols - spacing.x, -1);
    return;
  }
  int minRows;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = int(std::ceil(n / float(std::max(1, constraintCount)) - 0.001f));
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = std::max(1, constraintCount);
  } else {
    // This width is up to date only because the horizontal pass has already placed the tree.
    float width = rectTransform()->size().x;
    int perRow = std::max(1, int(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    minRows = int(std::ceil(n / float(perRow)));
  }
  float space = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
  SetLayoutInput(1, space, space, -1);
}

void GridLayoutGroup::SetLayout(int axis) {
  auto kids = RectChildren();
  if (axis == 0) {
    // Sizes on the horizontal pass; positions on the vertical one.
    for (RectTransform* c : kids) {
      // The anchors are set before the vertical gathering starts, so that sizeDelta is the child's
      // real size by then.
      c->anchorMin = c->anchorMax = {0, 1};
      c->sizeDelta = cellSize;
    }
    return;
  }
  int n = int(kids.size());
  if (n == 0) return;
  Vector2 size = rectTransform()->size();
  int cx = 1, cy = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cx = std::max(1, constraintCount);
    // Rounds up in whole numbers: 7 children in 3 columns give 2 full rows and 1 more, so 3.
    if (n > cx) cy = n / cx + (n % cx > 0 ? 1 : 0);
  } else if (constraint == Constraint::FixedRowCount) {
    cy = std::max(1, constraintCount);
    if (n > cy) cx = n / cy + (n % cy > 0 ? 1 : 0);
  } else {
    // Counts the cells that fit, with one spacing added because the last cell needs none after it:
    // width 200, padding 20, cell 50 and spacing 10 give 190 / 60, so 3. The 0.001 keeps an exact
    // fit from rounding down. A cell step of zero or less would never fill the width, so the count
    // is left unbounded and the clamps below cut it to the number of children.
    cx = cellSize.x + spacing.x <= 0 ? std::numeric_limits<int>::max()
                                     : std::max(1, int(std::floor((size.x - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    cy = cellSize.y + spacing.y <= 0 ? std::numeric_limits<int>::max()
                                     : std::max(1, int(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
  }
  int cornerX = int(startCorner) % 2, cornerY = int(startCorner) / 2;
  int perMain, ax, ay;
  if (startAxis == Axis::Horizontal) {
    perMain = cx;
    // Only the columns and rows really used count towards the block that is aligned: 2 children
    // where 5 columns fit form a block 2 wide.
    ax = std::clamp(cx, 1, n);
    ay = std::clamp(cy, 1, int(std::ceil(n / float(perMain))));
  } else {
    perMain = cy;
    ay = std::clamp(cy, 1, n);
    ax = std::clamp(cx, 1, int(std::ceil(n / float(perMain))));
  }
  Vector2 required{ax * cellSize.x + (ax - 1) * spacing.x, ay * cellSize.y + (ay - 1) * spacing.y};
  Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < n; ++i) {
    int px, py;
    if (startAxis == Axis::Horizontal) {
      px = i % perMain;
      py = i / perMain;
    } else {
      px = i / perMain;
      py = i % perMain;
    }
    // Mirrors within the used block, not the whole row that would fit: with 3 columns in use,
    // column 0 becomes 2.
    if (cornerX == 1) px = ax - 1 - px;
    if (cornerY == 1) py = ay - 1 - py;
    SetChildAlongAxis(kids[size_t(i)], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
    SetChildAlongAxis(kids[size_t(i)], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
  }
}

// --- ContentSizeFitter ----------------------------------------------------------------------

void ContentSizeFitter::Awake() {
  detail::EnsureUISystem();
  ComponentRegistry<ContentSizeFitter>::Add(this);
}

// Runs after CalcTree for the axis, so a group on the same object already has its new totals to
// offer. An unconstrained axis keeps its size.
void ContentSizeFitter::SetLayout(int axis) {
  FitMode fit = axis == 0 ? horizontalFit : verticalFit;
  RectTransform* rt = rectTransform();
  if (!rt || fit == FitMode::Unconstrained) return;
  float s = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0, s);
}

// --- LayoutRebuilder ----------------------------------------------------------------------

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rt) {
  if (!rt) return;
  // Starts at the top of the tree, since a change in `rt` can move its siblings and parents. The
  // kept keys are not touched: whatever this moves shows up as a changed key in the next
  // RebuildAll.
  Rebuild(LayoutRoot(rt));
}

namespace {

// Which trees are laid out and who takes part in each changes only with what moves
// Engine::sceneEpoch (activation, enabling, components, parents, sibling order, creation,
// destruction), so it is found again only then. A tree is its root, then every object its
// pass places or sizes, each with its layout components, in hierarchy order.
struct LayoutComp {
  Component* c = nullptr;
  ILayoutElement* element = nullptr;  // null for a fitter
  ContentSizeFitter* fitter = nullptr;
};

struct LayoutNode {
  RectTransform* rt = nullptr;
  // A run of entries in Plan::comps.
  uint32_t firstComp = 0, compCount = 0;
};

// What a tree's last pass left; `settled` once a pass found it so and moved nothing.
struct Kept {
  LayoutKey key;
  bool settled = false;
};

struct LayoutTree {
  RectTransform* root = nullptr;
  // Points into Plan::kept and holds until FindTrees builds the next map.
  Kept* kept = nullptr;
  uint32_t firstNode = 0, nodeCount = 0;
};

struct Plan {
  // Compared with the current engine, so that a plan made for another one is not reused even if
  // the epochs match.
  const Engine* engine = nullptr;
  uint64_t epoch = 0;
  bool valid = false;
  std::vector<LayoutTree> trees;  // parents first
  std::vector<LayoutNode> nodes;
  std::vector<LayoutComp> comps;
  std::unordered_map<uint64_t, Kept> kept;  // by the root's id
  // Trades places with the kept keys, so their buffers are used again instead of being allocated
  // for each comparison.
  LayoutKey scratch;
  uint64_t laidOut = 0;
};

Plan& ThePlan() {
  static Plan& p = *new Plan;  // kept for its room; never destroyed at exit
  return p;
}

// Adds `rt` and, if an enabled group or fitter on it can place or resize things, its active
// children in turn. A plain element ends the branch: a group below it is the root of a tree of its
// own.
void AddNode(Plan& p, RectTransform* rt) {
  const size_t at = p.nodes.size();
  p.nodes.push_back({rt, uint32_t(p.comps.size()), 0});
  bool places = false;
  for (auto& cptr : rt->gameObject()->components()) {
    Component* c = cptr.get();
    if (c == rt) continue;
    auto* fitter = dynamic_cast<ContentSizeFitter*>(c);
    auto* element = fitter ? nullptr : dynamic_cast<ILayoutElement*>(c);
    if (!fitter && !element) continue;
    // Disabled components are recorded too, but below only enabled ones open the way to the
    // children.
    p.comps.push_back({c, element, fitter});
    if (c->enabled() && (fitter || dynamic_cast<LayoutGroup*>(c))) places = true;
  }
  // Counted before the children are visited, since they append their components to the same list
  // and this node's run must stay unbroken.
  p.nodes[at].compCount = uint32_t(p.comps.size()) - p.nodes[at].firstComp;
  if (!places) return;
  // Switched-off children take no part in a pass; switching one on moves the scene epoch.
  for (Transform* ch : rt->children())
    if (ch->isRectTransform() && ch->gameObject()->activeSelf()) AddNode(p, static_cast<RectTransform*>(ch));
}

void FindTrees(Plan& p, Engine* e) {
  p.trees.clear();
  p.nodes.clear();
  p.comps.clear();
  p.engine = e;
  p.epoch = Engine::sceneEpoch();
  p.valid = true;
  std::vector<RectTransform*> roots;
  auto consider = [&](Component* c) {
    if (!c->isActiveAndEnabled()) return;
    RectTransform* rt = c->rectTransform();
    if (!rt) return;
    // Nested groups climb to the same root, which must be listed once or its tree would be laid
    // out twice.
    RectTransform* r = LayoutRoot(rt);
    if (std::find(roots.begin(), roots.end(), r) == roots.end()) roots.push_back(r);
  };
  for (LayoutGroup* g : ComponentRegistry<LayoutGroup>::Alive()) consider(g);
  for (ContentSizeFitter* f : ComponentRegistry<ContentSizeFitter>::Alive()) consider(f);
  // Parents first: inner layouts see their final size.
  std::vector<std::pair<int, RectTransform*>> byDepth;
  for (RectTransform* r : roots) byDepth.emplace_back(Depth(r), r);
  // The stable sort keeps the order of discovery among roots of equal depth.
  std::stable_sort(byDepth.begin(), byDepth.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::unordered_map<uint64_t, Kept> kept;
  for (auto& [d, r] : byDepth) {
    LayoutTree t;
    t.root = r;
    t.firstNode = uint32_t(p.nodes.size());
    AddNode(p, r);
    t.nodeCount = uint32_t(p.nodes.size()) - t.firstNode;
    const uint64_t id = r->GetInstanceID();
    // Carries over what is known of a root that is still there, so a change elsewhere in the scene
    // does not force a pass on a settled tree. Roots that are gone are left behind with the old
    // map.
    auto old = p.kept.find(id);
    t.kept = &(kept[id] = old != p.kept.end() ? std::move(old->second) : Kept{});
    p.trees.push_back(t);
  }
  p.kept = std::move(kept);  // moving the map keeps its elements where they are
}

// Everything the tree's pass reads: the rectangle its root sits in, and per object its id,
// rectangle settings and layout components.
void KeyOf(const Plan& p, const LayoutTree& t, LayoutKey& k) {
  k.Clear();
  // Stretched anchors make the root's size follow its parent, which has no node in this tree.
  const Rect pr = t.root->ParentRect();
  k.Add(pr.x);
  k.Add(pr.y);
  k.Add(pr.width);
  k.Add(pr.height);
  for (uint32_t i = t.firstNode; i < t.firstNode + t.nodeCount; ++i) {
    const LayoutNode& n = p.nodes[i];
    const RectTransform* rt = n.rt;
    // Ids also give away a changed order or a replaced object whose numbers are all the same.
    k.Add(rt->GetInstanceID());
    // RectChildren drops such a child, so the flag alone can shift its siblings.
    k.Add(rt->gameObject()->IsDestroyRequested());
    k.Add(rt->anchorMin);
    k.Add(rt->anchorMax);
    k.Add(rt->pivot);
    k.Add(rt->anchoredPosition);
    k.Add(rt->sizeDelta);
    for (uint32_t j = n.firstComp; j < n.firstComp + n.compCount; ++j) {
      const LayoutComp& lc = p.comps[j];
      k.Add(lc.c->GetInstanceID());
      k.Add(lc.c->enabled());
      // The settings of a disabled component do not reach the pass, so changing them does not
      // cause one.
      if (!lc.c->enabled()) continue;
      if (lc.fitter) {
        k.Add(int(lc.fitter->horizontalFit));
        k.Add(int(lc.fitter->verticalFit));
      } else {
        lc.element->AddLayoutKey(k);
      }
    }
  }
}

}  // namespace

void LayoutRebuilder::RebuildAll() {
  Plan& p = ThePlan();
  Engine* e = Engine::Instance();
  if (!p.valid || p.engine != e || p.epoch != Engine::sceneEpoch()) FindTrees(p, e);
  // A pass is a function of what the key holds; when the key is what a pass left that moved
  // nothing, the pass would move nothing again.
  for (const LayoutTree& t : p.trees) {
    Kept& kept = *t.kept;
    KeyOf(p, t, p.scratch);
    // Needs both: an equal key after a pass that moved something does not prove the layout has
    // come to rest.
    if (kept.settled && p.scratch.SameAs(kept.key)) continue;
    std::swap(p.scratch, kept.key);  // the key before the pass
    Rebuild(t.root);
    ++p.laidOut;
    KeyOf(p, t, p.scratch);
    // Compares the state after the pass with the one before. Typically a change costs two passes:
    // the first moves things and leaves this false, the second moves nothing and sets it, and the
    // third call skips the tree.
    kept.settled = p.scratch.SameAs(kept.key);
    std::swap(p.scratch, kept.key);
  }
}

// A running total of the passes made by RebuildAll; forced rebuilds are not counted. It stands
// still while every tree is settled.
uint64_t LayoutRebuilder::TreesLaidOut() { return ThePlan().laidOut; }

}  // namespace eng
