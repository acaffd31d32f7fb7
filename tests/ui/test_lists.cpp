/*
 * Checks the row arithmetic first, then a list that keeps objects only for rows in view, then one
 * whose rows can expand. ListRows turns indices into positions; the handlers compare those with
 * the content's scroll position, create or reuse row objects for the indices in view and give each
 * its data. The fixture supplies a view 500 high and the template rows 100 high, so five whole
 * rows fit, or parts of six. Row classes record the calls they receive in a shared log, and tests
 * move the content directly, then step a frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/canvas.h"
#include "engine/layout_group.h"
#include "engine/scroll_rect.h"
#include "ui/expandable_list_handler.h"
#include "ui/list_rows.h"
#include "ui/recyclable_list_handler.h"
#include "ui_test.h"

using UB = eng::UIBuilder;

namespace {
struct RowLog {
  int created = 0, initialized = 0, setups = 0, removed = 0, collapsed = 0, clicked = 0;
  std::vector<int> collapsedAt;
};
// Rows come out of a prefab and take no arguments, so they report through this pointer; SetUp sets
// it before any list is built.
RowLog* g_log = nullptr;

class NumberRow : public Kvo::RecyclableListItem<int> {
 public:
  // Never a valid value, since the data are multiples of ten from 0; a row that was never set up
  // fails the comparison.
  int shown = -1;
  void Initialize(const int&) override { ++g_log->initialized; }
  void Setup(const int& v) override {
    shown = v;
    ++g_log->setups;
  }
  void Removed() override { ++g_log->removed; }
};

class FoldRow : public Kvo::ExpandableListItem<int> {
 public:
  int shown = -1;
  void Initialize(const int&) override { ++g_log->initialized; }
  void Setup(const int& v, bool) override { shown = v; }
  // Index is read during the call, so the log tells which row was collapsed and in what order.
  void Collapsed() override { g_log->collapsedAt.push_back(Index); }
  void Removed() override { ++g_log->removed; }
  void ItemClicked() override { ++g_log->clicked; }
};

template <class Row>
eng::Prefab RowTemplate() {
  return eng::Prefab{"Row", [](eng::Transform* parent) {
                       // The handlers are given no row height; the 100 used throughout comes from
                       // this template.
                       eng::Image* img = UB::AddImage("Row", parent, UB::Anchored({0.5f, 0.5f}, {}, {560, 100}));
                       img->gameObject()->AddComponent<eng::Button>();
                       img->gameObject()->AddComponent<Row>();
                       return img->gameObject();
                     }};
}

std::vector<int> Numbers(int n) {
  std::vector<int> v(static_cast<size_t>(n));
  // Ten times the index, so a row showing its index instead of its data is noticed.
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i * 10;
  return v;
}
}  // namespace

TEST(ListRows, PlacesAndVisibilityFollowPaddingSpacingAndSetHeights) {
  Kvo::ListRows rows;
  rows.count = 10;
  rows.rowHeight = 100;
  rows.spacing = 10;
  rows.paddingTop = 20;
  rows.paddingBottom = 30;
  // Centres are negative because y points up: row 1 lies below 20 of padding, one row and one gap,
  // so 20 + 110 + 50 = 180.
  struct Case { int index; float centre; } cases[] = {{0, -70}, {1, -180}, {9, -1060}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(rows.CenterY(c.index), c.centre) << c.index;
  EXPECT_FLOAT_EQ(rows.ContentHeight(), 20 + 10 * 100 + 9 * 10 + 30);
  rows.SetHeight(1, 300);
  // Row 1 still starts at 130, but its centre moves down to 280; row 2 now starts 310 further on,
  // at 440, with its centre at 490.
  EXPECT_FLOAT_EQ(rows.CenterY(1), -(130 + 150));
  EXPECT_FLOAT_EQ(rows.CenterY(2), -(130 + 310 + 50));
  EXPECT_FLOAT_EQ(rows.ContentHeight(), 20 + 1200 + 90 + 30);
  rows.SetHeight(1, 100);
  EXPECT_FLOAT_EQ(rows.CenterY(2), -290);
  // Row 0 spans 20..120 from the top: edges touching the view do not count.
  struct Vis { float offset; float view; bool visible; } vis[] = {
      {0, 500, true}, {119, 10, true}, {120, 10, false}, {-20, 40, false}, {-20, 41, true}};
  // A view of 40 from -20 ends exactly at the row's top, 20, and does not count; 41 reaches one
  // unit in and does.
  for (const auto& v : vis) EXPECT_EQ(rows.IsVisible(0, v.offset, v.view), v.visible) << v.offset << " " << v.view;
}

class ListTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    g_log = &log;
    eng::Image* view = UB::AddImage("ScrollView", canvas->transform(), UB::FromTopLeft(540, 960, 600, 500));
    eng::GameObject* viewport = UB::CreateObject("Viewport", view->transform(), UB::Stretch());
    viewport->AddComponent<eng::RectMask2D>();
    // Anchor and pivot are both at the top, so anchoredPosition.y equals the distance scrolled
    // down.
    content = UB::CreateObject("Content", viewport->transform(), UB::Anchored({0.5f, 1}, {0, 0}, {600, 0}, {0.5f, 1}))
                  ->rectTransform();
    scroll = view->gameObject()->AddComponent<eng::ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport->rectTransform();
    scroll->horizontal = false;
    scroll->movementType = eng::ScrollRect::MovementType::Clamped;
  }
  void ScrollTo(float y) {
    // Set directly instead of dragging; the list picks up the new place in the frame that follows.
    content->anchoredPosition.y = y;
    Frame();
  }
  // Every row object in view shows its own data; none is outside the view.
  template <class Handler>
  void RowsMatchTheView(Handler& h, int expectTop) {
    EXPECT_EQ(h.topItemIndex, expectTop);
    for (int i = h.topItemIndex; i <= h.bottomItemIndex; ++i) {
      auto* row = dynamic_cast<NumberRow*>(h.RowAt(i));
      ASSERT_NE(row, nullptr) << i;
      EXPECT_EQ(row->shown, i * 10);
      EXPECT_TRUE(row->gameObject()->activeInHierarchy());
    }
    // As every index in the range was found above, an equal count means no row object is left
    // outside the view.
    EXPECT_EQ(h.RowObjectCount(), h.bottomItemIndex - h.topItemIndex + 1);
  }
  RowLog log;
  eng::RectTransform* content = nullptr;
  eng::ScrollRect* scroll = nullptr;
};

TEST_F(ListTest, OnlyTheRowsInViewHaveObjectsAndScrollingReusesThem) {
  Kvo::RecyclableListHandler<int> list(Numbers(100), RowTemplate<NumberRow>(), content, scroll);
  int created = 0;
  list.OnListItemCreated = [&](Kvo::RecyclableListItem<int>*) { ++created; };
  list.Setup();
  Frame();
  EXPECT_FLOAT_EQ(content->sizeDelta.y, 100 * 100);
  RowsMatchTheView(list, 0);
  // The view spans 0 to 500; row 5 begins exactly at 500 and touching does not count.
  EXPECT_EQ(list.bottomItemIndex, 4);
  EXPECT_EQ(created, 5);
  EXPECT_EQ(log.initialized, 5);

  auto* leaving = list.RowAt(0);
  ScrollTo(100);
  RowsMatchTheView(list, 1);
  EXPECT_EQ(list.bottomItemIndex, 5);
  EXPECT_EQ(list.RowAt(5), leaving);  // the row that left came back for the one that entered
  EXPECT_EQ(created, 5);
  EXPECT_EQ(log.removed, 1);

  // 150 to 650 cuts rows 1 and 6 in half, so six rows are in view and a sixth object is needed for
  // the first time.
  ScrollTo(150);  // half rows at both edges
  RowsMatchTheView(list, 1);
  EXPECT_EQ(list.bottomItemIndex, 6);
  EXPECT_EQ(created, 6);
}

TEST_F(ListTest, AFarJumpFindsTheRowsInViewFromTheSideItMovedTo) {
  Kvo::RecyclableListHandler<int> list(Numbers(100), RowTemplate<NumberRow>(), content, scroll);
  list.Setup();
  Frame();
  ScrollTo(7000);
  RowsMatchTheView(list, 70);
  EXPECT_EQ(list.bottomItemIndex, 74);
  // 1230 to 1730 runs from within row 12 to within row 17. The small pool shows that rows passed
  // over by the jumps got no objects.
  ScrollTo(1230);
  RowsMatchTheView(list, 12);
  EXPECT_EQ(list.bottomItemIndex, 17);
  EXPECT_LE(list.listItemPool->poolObjects.size(), 7u);
}

TEST_F(ListTest, FewerDataObjectsDropTheSurplusAndScrollToTheTop) {
  Kvo::RecyclableListHandler<int> list(Numbers(100), RowTemplate<NumberRow>(), content, scroll);
  list.Setup();
  ScrollTo(5000);
  list.UpdateDataObjects(Numbers(3));
  Frame();
  // Three rows are 300 high, less than the view, so the old offset of 5000 has no meaning and the
  // content returns to the top.
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
  EXPECT_FLOAT_EQ(content->sizeDelta.y, 300);
  RowsMatchTheView(list, 0);
  EXPECT_EQ(list.bottomItemIndex, 2);
  list.UpdateDataObjects({});
  EXPECT_EQ(list.RowObjectCount(), 0);
}

TEST_F(ListTest, AClickedRowHandsItsDataToTheList) {
  Kvo::RecyclableListHandler<int> list(Numbers(100), RowTemplate<NumberRow>(), content, scroll);
  int got = -1;
  list.OnListItemClicked = [&](const int& v) { got = v; };
  list.Setup();
  ScrollTo(300);
  Frame();
  // The view's top is at 960 - 250 = 710, and 50 more is the middle of the first row. Scrolled by
  // 300, that is row 3, whose value is 30.
  Tap({540, 960 - 250 + 50});  // the first row in view: data index 3
  EXPECT_EQ(got, 30);
}

TEST_F(ListTest, AMillionRowsScrollEndToEndWithAHandfulOfRowObjects) {
  content->sizeDelta.x = 600;
  Kvo::RecyclableListHandler<int> list(Numbers(1000000), RowTemplate<NumberRow>(), content, scroll);
  list.Setup();
  Frame();
  const float end = content->sizeDelta.y - 500;
  EXPECT_FLOAT_EQ(end, 1e8f - 500);
  // Peak pool size during steady scrolling: at most six rows can be in view, and the limit of 7
  // leaves one spare.
  size_t most = 0;
  // Steady scrolling at the top, long jumps across the middle, and steady scrolling at the end.
  for (float y = 0; y < 3000; y += 37) {
    ScrollTo(y);
    most = std::max(most, list.listItemPool->poolObjects.size());
  }
  for (float y = 3000; y < end; y += 123457 * 100) ScrollTo(y);
  // Near 1e8 neighbouring floats are 8 apart, so the step of 41 is rounded to 40; the loop still
  // advances, but a step under 4 would not.
  for (float y = end - 3000; y <= end; y += 41) {
    ScrollTo(y);
    most = std::max(most, list.listItemPool->poolObjects.size());
  }
  ScrollTo(end);
  RowsMatchTheView(list, 999995);
  EXPECT_EQ(list.bottomItemIndex, 999999);
  EXPECT_LE(most, 7u);
  EXPECT_LE(list.listItemPool->poolObjects.size(), 7u);
  ScrollTo(0);
  RowsMatchTheView(list, 0);
}

TEST_F(ListTest, TheContentsLayoutGivesPaddingAndSpacing) {
  auto* layout = content->gameObject()->AddComponent<eng::VerticalLayoutGroup>();
  layout->spacing = 20;
  layout->padding.top = 40;
  layout->padding.bottom = 40;
  Kvo::RecyclableListHandler<int> list(Numbers(10), RowTemplate<NumberRow>(), content, scroll);
  list.Setup();
  Frame();
  // The list reads padding and spacing from the layout and then disables it, so the two do not
  // both place the rows.
  EXPECT_FALSE(layout->enabled());
  EXPECT_FLOAT_EQ(content->sizeDelta.y, 40 + 1000 + 9 * 20 + 40);
  EXPECT_FLOAT_EQ(list.RowAt(1)->RectT()->anchoredPosition.y, -(40 + 120 + 50));
  // Row 3 starts at 40 + 3 * 120 = 400 and is in view; row 4 would start at 520, past the edge at
  // 500.
  EXPECT_EQ(list.bottomItemIndex, 3);
}

class ExpandableTest : public ListTest {
 protected:
  float CentreInView(Kvo::ExpandableListHandler<int>& list, int i) {
    // distance from the view's top to the row's centre
    return -list.listItemPlaceholders.CenterY(i) - content->anchoredPosition.y;
  }
};

TEST_F(ExpandableTest, ExpandingARowCentresItAndASecondRequestMeanwhileIsIgnored) {
  Kvo::ExpandableListHandler<int> list(Numbers(50), RowTemplate<FoldRow>(), content, scroll, 0.3f);
  list.Setup();
  ScrollTo(800);
  // The second argument is added height, not the total: 100 becomes 300 and the content grows from
  // 5000 to 5200.
  list.ExpandListItem(10, 200);
  EXPECT_TRUE(list.IsExpandingOrCollapsing());
  EXPECT_FALSE(scroll->enabled());
  // Comes while the first animation runs, so it is dropped rather than queued; row 12 keeps its
  // height of 100.
  list.ExpandListItem(12, 200);
  Seconds(0.5f);
  EXPECT_FALSE(list.IsExpandingOrCollapsing());
  EXPECT_TRUE(scroll->enabled());
  EXPECT_EQ(list.expandedItemIndex, 10);
  EXPECT_FLOAT_EQ(list.listItemPlaceholders.Height(10), 300);
  EXPECT_FLOAT_EQ(list.listItemPlaceholders.Height(12), 100);
  EXPECT_NEAR(CentreInView(list, 10), 250, 0.5f);
  auto* row = dynamic_cast<FoldRow*>(list.RowAt(10));
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->IsExpanded);
  EXPECT_FLOAT_EQ(row->RectT()->sizeDelta.y, 300);
  EXPECT_FLOAT_EQ(content->sizeDelta.y, 5200);
}

TEST_F(ExpandableTest, ExpandingAnotherRowCollapsesTheFirstAndAllowsForItsShrinking) {
  Kvo::ExpandableListHandler<int> list(Numbers(50), RowTemplate<FoldRow>(), content, scroll, 0.3f);
  list.Setup();
  Frame();
  list.ExpandListItem(1, 100);
  Seconds(0.5f);
  ASSERT_EQ(list.expandedItemIndex, 1);
  list.RowAt(3)->Expand(100);
  Seconds(0.15f);
  EXPECT_TRUE(log.collapsedAt.empty());  // row 1 hears it when its animation ends
  Seconds(0.3f);
  EXPECT_EQ(log.collapsedAt, std::vector<int>{1});
  EXPECT_EQ(list.expandedItemIndex, 3);
  EXPECT_FLOAT_EQ(list.listItemPlaceholders.Height(1), 100);
  // Row 3 ends with its centre at 400 because row 1 shrinks by 100 above it. A target taken from
  // the old heights would have left it 100 off the middle.
  EXPECT_NEAR(CentreInView(list, 3), 250, 0.5f);
  EXPECT_FALSE(list.RowAt(1)->IsExpanded);

  list.RowAt(3)->Collapse();
  Seconds(0.5f);
  EXPECT_EQ(list.expandedItemIndex, -1);
  EXPECT_EQ(log.collapsedAt, (std::vector<int>{1, 3}));
  EXPECT_FLOAT_EQ(content->sizeDelta.y, 5000);
}

TEST_F(ExpandableTest, ARowTallerThanTheViewMeetsItsTopEdge) {
  Kvo::ExpandableListHandler<int> list(Numbers(50), RowTemplate<FoldRow>(), content, scroll, 0.3f);
  list.Setup();
  ScrollTo(1000);
  list.ExpandListItem(20, 700);
  Seconds(0.5f);
  // At 800 high the row cannot fit in 500, and centring would cut off its top; the view stops at
  // its top edge, 20 * 100.
  EXPECT_NEAR(content->anchoredPosition.y, 2000, 0.5f);  // row 20's top
}

TEST_F(ExpandableTest, ScrollToMiddleCentresAtOnceAndTellsTheRow) {
  Kvo::ExpandableListHandler<int> list(Numbers(50), RowTemplate<FoldRow>(), content, scroll, 0.3f);
  list.Setup();
  Frame();
  list.ScrollToMiddle(30);
  // No time is stepped: the content jumps straight to 3050 - 250 = 2800, and the row gets
  // ItemClicked.
  EXPECT_NEAR(CentreInView(list, 30), 250, 0.5f);
  EXPECT_EQ(log.clicked, 1);
  // Its centre is at 50, so the middle would need an offset of -200, which is held at 0.
  list.ScrollToMiddle(0);  // the top row cannot come to the middle
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
}
