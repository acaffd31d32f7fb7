/*
 * Checks where layout groups put their children and how a content size fitter resizes its own
 * object. Each test builds a box with a group on it, sets padding, spacing and sizes, lets a
 * layout pass run through Frame() or ForceRebuild(), then compares child rectangles with
 * hand-computed numbers. Setting a property is not enough by itself: the pass has to come between
 * the change and the check. Rectangles are compared from the parent's top-left corner with y
 * pointing down, whatever anchors and pivots the group has assigned.
 */
#include <gtest/gtest.h>

#include "engine/image.h"
#include "engine/layout_group.h"
#include "engine/text.h"
#include "ui_fixture.h"

using namespace eng;
using eng::testing::UiTest;

namespace {
// A child's rect measured from its parent's top-left corner, y down: {left, top, width, height}.
Rect FromParentTopLeft(RectTransform* c) {
  // The parent must be a RectTransform, as the cast is unchecked.
  auto* p = static_cast<RectTransform*>(c->parent());
  Rect pr = p->rect(), r = c->rect();
  auto m = c->LocalMatrix();
  // Takes two opposite corners into the parent's space, where y points up, so top is measured down
  // from yMax. With a parent from (-250, -50) to (250, 50) and corners (-240, -45) and (-100, 45),
  // the result is {10, 5, 140, 90}. Two corners are enough only while the child is not rotated.
  Vector2 bl = m.Apply({r.x, r.y}), tr = m.Apply({r.xMax(), r.yMax()});
  return {bl.x - pr.x, pr.yMax() - tr.y, tr.x - bl.x, tr.y - bl.y};
}
void ExpectRect(RectTransform* c, Rect want) {
  Rect got = FromParentTopLeft(c);
  EXPECT_NEAR(got.x, want.x, 0.01f) << c->name();
  EXPECT_NEAR(got.y, want.y, 0.01f) << c->name();
  EXPECT_NEAR(got.width, want.width, 0.01f) << c->name();
  EXPECT_NEAR(got.height, want.height, 0.01f) << c->name();
}
}  // namespace

class Layout : public UiTest {
 protected:
  // The children start out centred and at a fixed size, so a rectangle that matches the expected
  // layout must have been set by the group.
  std::vector<RectTransform*> Children(GameObject* parent, int n, Vector2 size = {30, 30}) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < n; ++i)
      out.push_back(UIBuilder::CreateObject("c" + std::to_string(i), parent->transform(), UIBuilder::Anchored({0.5f, 0.5f}, {}, size))->rectTransform());
    return out;
  }
};

TEST_F(Layout, HorizontalGroupSharesWidthAndFillsHeight) {
  GameObject* row = Box("row", 540, 960, 500, 100);
  auto* g = row->AddComponent<HorizontalLayoutGroup>();
  g->padding = {10, 10, 5, 5};
  g->spacing = 20;
  auto c = Children(row, 3);
  Frame();
  // Padding takes 20 and the two gaps 40, leaving 440, or about 146.67 for each child. The height
  // is 100 less 5 above and below.
  float w = (500 - 20 - 40) / 3.f;
  for (int i = 0; i < 3; ++i) ExpectRect(c[size_t(i)], {10 + i * (w + 20), 5, w, 90});
}

TEST_F(Layout, PreferredSizesWithoutExpandAreAlignedInTheMiddle) {
  GameObject* row = Box("row", 540, 960, 500, 100);
  auto* g = row->AddComponent<HorizontalLayoutGroup>();
  g->padding = {10, 10, 0, 0};
  g->spacing = 20;
  // With expansion on, the spare width would be shared among the children and there would be
  // nothing left to align.
  g->childForceExpandWidth = false;
  g->childForceExpandHeight = false;
  g->childAlignment = TextAnchor::MiddleCenter;
  auto c = Children(row, 3);
  c[0]->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 100;
  c[1]->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 50;
  auto* le = c[1]->gameObject()->GetComponent<LayoutElement>();
  le->preferredHeight = 40;
  c[2]->gameObject()->SetActive(false);  // inactive children take no room
  Frame();
  // preferred 100 + 20 + 50 + padding 20 = 190; 310 to spare, half before
  ExpectRect(c[0], {165, 50, 100, 0});
  // Half of 310 is 155, so the first child starts at 10 + 155 = 165 and this one at 165 + 100 + 20
  // = 285. Its height of 40 is centred in 100, giving 30; the first child has no preferred height
  // and collapses to 0 at the middle line.
  ExpectRect(c[1], {285, 30, 50, 40});
}

TEST_F(Layout, VerticalGroupKeepsChildHeightsWhenNotControlling) {
  GameObject* col = Box("col", 540, 960, 300, 400);
  auto* g = col->AddComponent<VerticalLayoutGroup>();
  g->padding = {0, 0, 10, 0};
  g->spacing = 10;
  // Heights now come from each child's sizeDelta, while widths are still controlled and stretch
  // from 30 to 300.
  g->childControlHeight = false;
  g->childForceExpandHeight = false;
  auto c = Children(col, 3);
  c[0]->sizeDelta = {30, 40};
  c[1]->sizeDelta = {30, 60};
  c[2]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
  c[2]->anchoredPosition = {7, 7};
  Frame();
  ExpectRect(c[0], {0, 10, 300, 40});
  // The top is padding 10, plus the first child's 40, plus spacing 10.
  ExpectRect(c[1], {0, 60, 300, 60});
  EXPECT_EQ(c[2]->anchoredPosition, Vector2(7, 7));  // ignored: left where it was
}

TEST_F(Layout, GridPlacesCellsByColumnCountFromTheChosenCorner) {
  GameObject* grid = Box("grid", 540, 960, 400, 300);
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 10};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 3;
  auto c = Children(grid, 7);
  Frame();
  // The integer division gives the row: child 6 lands in column 0, row 2, at (0, 120).
  for (int i = 0; i < 7; ++i) ExpectRect(c[size_t(i)], {(i % 3) * 110.f, (i / 3) * 60.f, 100, 50});
  g->startCorner = GridLayoutGroup::Corner::UpperRight;
  g->childAlignment = TextAnchor::UpperRight;
  LayoutRebuilder::ForceRebuild(grid->rectTransform());
  // three columns span 320 of 400: aligned right, mirrored
  ExpectRect(c[0], {80 + 220, 0, 100, 50});
  // Child 6 opens the third row, so it takes the rightmost column like child 0, two steps of 60
  // further down.
  ExpectRect(c[6], {80 + 220, 120, 100, 50});
}

TEST_F(Layout, ContentSizeFitterSizesAListToItsRows) {
  // The list starts with height 0 and hangs from its top edge; the fitter has to supply the
  // height.
  GameObject* list = UIBuilder::CreateObject("list", canvas->transform(), UIBuilder::Anchored({0.5f, 1}, {0, -100}, {400, 0}, {0.5f, 1}));
  auto* g = list->AddComponent<VerticalLayoutGroup>();
  g->padding = {8, 8, 8, 8};
  g->spacing = 8;
  g->childForceExpandHeight = false;
  list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  auto c = Children(list, 5);
  for (auto* r : c) r->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 64;
  LayoutRebuilder::ForceRebuild(c[0]);  // from any element of the tree
  // Padding 16, five rows of 64 and four gaps of 8 make 368.
  EXPECT_FLOAT_EQ(list->rectTransform()->size().y, 16 + 5 * 64 + 4 * 8);
  ExpectRect(c[4], {8, 8 + 4 * 72.f, 384, 64});
  // A text sized to its content grows with its string.
  GameObject* label = Box("label", 540, 960, 10, 10);
  Text* t = label->AddComponent<Text>();
  t->text = "Hi";
  t->fontSize = 40;
  auto* f = label->AddComponent<ContentSizeFitter>();
  f->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  f->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Frame();
  float shortW = label->rectTransform()->size().x;
  // The box began 10 wide, so this shows that the fitter replaced its width.
  EXPECT_GT(shortW, 20);
  EXPECT_NEAR(label->rectTransform()->size().y, t->preferredHeight(), 0.01f);
  t->text = "Hello there";
  Frame();
  // Compared with the shorter string instead of a fixed number, as glyph widths depend on the
  // font.
  EXPECT_GT(label->rectTransform()->size().x, shortW * 2);
}
