// A layout tree is laid out again only when something its pass reads changed; whatever changed,
// a frame must leave what a fresh pass over the same objects leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/image.h"
#include "engine/layout_group.h"
#include "engine/text.h"
#include "ui_fixture.h"

using namespace eng;
using eng::testing::UiTest;

namespace {

// Every rectangle under the canvas, floats in hex so that any difference shows.
std::string Describe(Transform* t) {
  // Walks depth first, parent before children, so sibling order shows in the text: moving box2 to
  // the front alters the string even if no number changed. Being switched off does not leave an
  // object out.
  std::string out;
  if (t->isRectTransform()) {
    auto* rt = static_cast<RectTransform*>(t);
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s %a %a %a %a | %a %a | %a %a\n", rt->name().c_str(), rt->anchorMin.x, rt->anchorMin.y,
                  rt->anchorMax.x, rt->anchorMax.y, rt->anchoredPosition.x, rt->anchoredPosition.y, rt->sizeDelta.x,
                  rt->sizeDelta.y);
    out += buf;
  }
  for (Transform* c : t->children()) out += Describe(c);
  return out;
}

// A column that places a row of boxes, a label and a grid; a badge sized to its text beside it.
class LayoutChanges : public UiTest {
 public:
  // All the pointers here and below lead into the tree under stage. Build() replaces them
  // together, so none may be kept across a call to it.
  GameObject *stage = nullptr, *holder = nullptr, *column = nullptr, *row = nullptr, *grid = nullptr, *badge = nullptr;
  VerticalLayoutGroup* columnGroup = nullptr;
  HorizontalLayoutGroup* rowGroup = nullptr;
  GridLayoutGroup* gridGroup = nullptr;
  // Indexed by creation, not by sibling order: boxes[2] is still box2 after SetAsFirstSibling().
  std::vector<RectTransform*> boxes;
  Text* label = nullptr;
  Text* badgeText = nullptr;

  using UiTest::Box;
  RectTransform* Child(GameObject* parent, const std::string& name, float w = 30, float h = 30) {
    return UIBuilder::CreateObject(name, parent->transform(), UIBuilder::Anchored({0.5f, 0.5f}, {}, {w, h}))->rectTransform();
  }

  // A fresh copy of the scene, laid out and left to settle.
  void Build() {
    // The stage is the root of the whole scene, so this one call removes everything the previous
    // case made or changed. It has to happen at once; a deferred destroy would leave the old trees
    // in the frames run below.
    if (stage) Object::DestroyImmediate(stage);
    boxes.clear();
    stage = Box("stage", 540, 960, 1080, 1920);
    holder = Box("holder", 400, 900, 600, 1000, stage->transform());
    column = Box("column", 0, 0, 10, 10, holder->transform());
    // Stretched, the column takes its size from the holder instead of the 10 by 10 given above.
    // That is what lets a resize of the holder, or a move to another parent, reach the layout.
    column->rectTransform()->StretchToParent();
    columnGroup = column->AddComponent<VerticalLayoutGroup>();
    columnGroup->padding = {10, 20, 30, 40};
    columnGroup->spacing = 12;
    columnGroup->childForceExpandHeight = false;

    row = Child(column, "row")->gameObject();
    rowGroup = row->AddComponent<HorizontalLayoutGroup>();
    rowGroup->spacing = 8;
    rowGroup->childForceExpandWidth = false;
    // The boxes keep their own heights, so the case that sets a box's sizeDelta.y to 500 changes
    // something the row reads.
    rowGroup->childControlHeight = false;
    for (int i = 0; i < 3; ++i) {
      RectTransform* b = Child(row, "box" + std::to_string(i));
      // Preferred widths are 50, 70 and 90. With two gaps of 8 the row asks for 226, well inside
      // the column, so a change to one box shows in its neighbours.
      b->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 50.f + 20.f * float(i);
      boxes.push_back(b);
    }

    label = UIBuilder::AddText("label", column->transform(), UIBuilder::Anchored({0.5f, 0.5f}, {}, {100, 40}),
                               "A few words to wrap");

    grid = Child(column, "grid")->gameObject();
    gridGroup = grid->AddComponent<GridLayoutGroup>();
    gridGroup->cellSize = {60, 40};
    gridGroup->spacing = {5, 6};
    // Five cells in three columns make rows of three and two; the case that sets the count to 2
    // makes three rows.
    gridGroup->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    gridGroup->constraintCount = 3;
    grid->AddComponent<LayoutElement>()->preferredHeight = 200;
    for (int i = 0; i < 5; ++i) Child(grid, "cell" + std::to_string(i));

    // Placed under the stage and not under the column, so the badge is a layout tree of its own.
    // Now() and Fresh() therefore handle two roots.
    badge = Box("badge", 900, 200, 10, 60, stage->transform());
    auto* fit = badge->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    badgeText = badge->AddComponent<Text>();
    badgeText->text = "12";
    // Without wrapping, the preferred width follows the words, and longer text has to widen the
    // badge.
    badgeText->horizontalOverflow = HorizontalWrapMode::Overflow;
    // Lets the first layout finish, so that passes counted later come from the change under test
    // and not from building.
    Frame(3);
  }

  void SetUp() override {
    UiTest::SetUp();
    Build();
  }

  std::string Now() { return Describe(column->transform()) + Describe(badge->transform()); }
  // What the full pass leaves from here, every tree laid out whether it changed or not.
  std::string Fresh() {
    // The rebuild works on the live objects, so calling this changes the scene. Whatever a frame
    // left must be stored before the call if it is to be compared.
    LayoutRebuilder::ForceRebuildLayoutImmediate(column->rectTransform());
    LayoutRebuilder::ForceRebuildLayoutImmediate(badge->rectTransform());
    return Now();
  }
};

struct Change {
  const char* what;
  // Takes the fixture instead of capturing objects: the table is made once, while Build() replaces
  // the objects before each case, so pointers have to be read when the change is applied.
  std::function<void(LayoutChanges&)> apply;
};

}  // namespace

TEST_F(LayoutChanges, EveryChangeThatFeedsALayoutIsLaidOutAsAFreshPassWould) {
  const Change changes[] = {
      {"a child's preferred width", [](LayoutChanges& f) { f.boxes[1]->GetComponent<LayoutElement>()->preferredWidth = 140; }},
      {"a child is added", [](LayoutChanges& f) { f.Child(f.row, "extra")->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 33; }},
      {"a child is destroyed", [](LayoutChanges& f) { Object::Destroy(f.boxes[0]->gameObject()); }},
      {"a child is switched off", [](LayoutChanges& f) { f.boxes[0]->gameObject()->SetActive(false); }},
      {"a child leaves the layout", [](LayoutChanges& f) { f.boxes[0]->GetComponent<LayoutElement>()->ignoreLayout = true; }},
      {"a child's layout element is disabled", [](LayoutChanges& f) { f.boxes[1]->GetComponent<LayoutElement>()->SetEnabled(false); }},
      {"the children change order", [](LayoutChanges& f) { f.boxes[2]->SetAsFirstSibling(); }},
      {"a child is moved by hand", [](LayoutChanges& f) { f.boxes[1]->anchoredPosition = {300, -7}; }},
      {"a child is resized by hand", [](LayoutChanges& f) { f.boxes[0]->sizeDelta.y = 500; }},
      {"padding", [](LayoutChanges& f) { f.columnGroup->padding.top = 75; }},
      {"spacing", [](LayoutChanges& f) { f.rowGroup->spacing = 30; }},
      {"alignment", [](LayoutChanges& f) { f.rowGroup->childAlignment = TextAnchor::LowerRight; }},
      {"force expand", [](LayoutChanges& f) { f.rowGroup->childForceExpandWidth = true; }},
      {"child size control", [](LayoutChanges& f) { f.rowGroup->childControlHeight = true; }},
      {"the group's own size", [](LayoutChanges& f) { f.column->rectTransform()->sizeDelta.x = -120; }},
      {"the group's anchors", [](LayoutChanges& f) { f.column->rectTransform()->anchorMax.x -= 0.2f; }},
      {"the group's parent is resized", [](LayoutChanges& f) { f.holder->rectTransform()->sizeDelta.x -= 150; }},
      {"the group moves to another parent", [](LayoutChanges& f) {
         // Passing false keeps the local values, so the stretched column now fits a parent of 300
         // by 700 instead of 600 by 1000.
         f.column->transform()->SetParent(f.Box("other", 300, 900, 300, 700, f.stage->transform())->transform(), false);
       }},
      {"a grid's cell size", [](LayoutChanges& f) { f.gridGroup->cellSize = {80, 30}; }},
      {"a grid's column count", [](LayoutChanges& f) { f.gridGroup->constraintCount = 2; }},
      {"a grid's corner", [](LayoutChanges& f) { f.gridGroup->startCorner = GridLayoutGroup::Corner::LowerRight; }},
      {"a placed text's words", [](LayoutChanges& f) { f.label->text = "Quite a lot more words than there were before"; }},
      {"a placed text's size", [](LayoutChanges& f) { f.label->fontSize = 70; }},
      {"a fitted text's words", [](LayoutChanges& f) { f.badgeText->text = "12,345,678"; }},
      {"a fitter's mode", [](LayoutChanges& f) {
         // The width is fitted already; this makes the height, 60 until now, follow the text too.
         f.badge->GetComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
       }},
      {"a group is added to a plain object", [](LayoutChanges& f) {
         // The box was a leaf of the row and becomes a group with a child of its own, so the frame
         // has to find a nested layout that did not exist when the tree was last laid out.
         f.boxes[0]->gameObject()->AddComponent<VerticalLayoutGroup>();
         f.Child(f.boxes[0]->gameObject(), "inner", 5, 5);
       }},
      {"the row's group is disabled", [](LayoutChanges& f) { f.rowGroup->SetEnabled(false); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    Build();
    // Read after Build(), whose own passes would otherwise satisfy the check below.
    const uint64_t passes = LayoutRebuilder::TreesLaidOut();
    c.apply(*this);
    // Taken after the change but before the frame. A change such as moving a box by hand alters
    // the description by itself, so comparing with the state before it would not show that the
    // frame did anything.
    const std::string changed = Now();
    Frame();
    const std::string after = Now();
    EXPECT_NE(after, changed) << "a frame that laid nothing out would leave this";
    // Stands before Fresh(), whose forced passes are not the frame's work.
    EXPECT_GT(LayoutRebuilder::TreesLaidOut(), passes);
    // Compares exact text, with no tolerance: a difference in the last bit of one float fails the
    // case.
    EXPECT_EQ(after, Fresh());
    // and the frames after it stay where a fresh pass puts them
    Frame(3);
    EXPECT_EQ(Now(), Fresh());
  }
}

TEST_F(LayoutChanges, AFrameInWhichNothingChangedLaysNothingOut) {
  const std::string settled = Now();
  const uint64_t passes = LayoutRebuilder::TreesLaidOut();
  Frame(5);
  // The counter catches a pass that ran and gave the same result, which comparing rectangles alone
  // would miss.
  EXPECT_EQ(LayoutRebuilder::TreesLaidOut(), passes);
  EXPECT_EQ(Now(), settled);
  // something elsewhere in the scene (a new object, a switch) finds the trees again but lays
  // none of them out
  GameObject* elsewhere = Box("elsewhere", 100, 1700, 40, 40, stage->transform());
  Frame();
  // Creating and switching off are separate changes, with a frame after the first so that the
  // trees are looked up for both.
  elsewhere->SetActive(false);
  Frame(2);
  EXPECT_EQ(LayoutRebuilder::TreesLaidOut(), passes);
  EXPECT_EQ(Now(), settled);
}
