#pragma once
// A recycling grid: a fixed number of columns, rows scrolling vertically, and cell views only for
// the cells in view. The owner gives an item count and a callback that makes the view of one
// index (taking a view from the grid's single template); views scrolled out are kept for reuse.
#include <functional>
#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/scroll_rect.h"

class LoopGridView;

// The component on every cell view.
class LoopGridViewItem : public eng::Component {
 public:
  int ItemIndex = -1;
  int Row = -1;
  int Column = -1;
  // Set by the owner's callback the first time it sets the view up.
  bool IsInitHandlerCalled = false;
  bool WantsUpdate() const override { return false; }
};

class LoopGridView : public eng::Component {
 public:
  using ItemCallback = std::function<LoopGridViewItem*(LoopGridView* grid, int index, int row, int column)>;

  eng::Ref<eng::ScrollRect> scrollRect;
  eng::Ref<eng::RectTransform> content;
  eng::Prefab itemPrefab;  // must carry a LoopGridViewItem
  int columns = 1;
  eng::Vector2 cellSize{200, 200};
  eng::Vector2 spacing{0, 0};
  eng::Vector2 padding{0, 0};  // left and top

  void InitGridView(int itemTotalCount, ItemCallback onGetItemByIndex);
  // A view from the template: a kept one when there is one, else a new copy.
  LoopGridViewItem* NewListViewItem();
  // Brings the cell of `index` to the top-left of the view (clamped to the content's range).
  void MovePanelToItemByIndex(int index, float offsetX = 0, float offsetY = 0);
  void SetListItemCount(int itemTotalCount);
  // Asks the callback again for every shown cell.
  void RefreshAllShownItem();

  int ItemTotalCount() const { return count_; }
  int ShownItemCount() const { return static_cast<int>(shown_.size()); }
  int CreatedItemCount() const { return created_; }
  LoopGridViewItem* GetShownItemByItemIndex(int index) const;
  float ScrollOffset() const;

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  float ViewHeight() const;
  float RowStep() const { return cellSize.y + spacing.y; }
  int Rows() const { return columns <= 0 ? 0 : (count_ + columns - 1) / columns; }
  void SizeContent();
  void UpdateWindow(bool rebindAll);
  void Recycle(LoopGridViewItem* item);
  void Place(LoopGridViewItem* item) const;

  ItemCallback callback_;
  int count_ = 0;
  bool initialized_ = false;
  int created_ = 0;
  std::vector<eng::Ref<LoopGridViewItem>> shown_;
  std::vector<eng::Ref<LoopGridViewItem>> free_;
  float lastOffset_ = -1;
  float lastView_ = -1;
};
