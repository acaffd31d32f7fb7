/*
 * Keeps cell views only for the rows that overlap the view and rebinds them as the content
 * scrolls. UpdateWindow is the centre: it turns the scroll offset into a range of indexes, moves
 * views outside it from shown_ to free_, and asks the callback for the missing ones, which
 * NewListViewItem serves from free_ before it copies the template. Count changes, jumps and
 * refreshes lead there directly, while LateUpdate calls it when the offset or view height has
 * changed. Nothing is shown until InitGridView has run and content is set.
 */
#include "home/grids/loop_grid_view.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

void LoopGridView::InitGridView(int itemTotalCount, ItemCallback onGetItemByIndex) {
  callback_ = std::move(onGetItemByIndex);
  initialized_ = true;
  if (columns < 1) columns = 1;
  SetListItemCount(itemTotalCount);
}

void LoopGridView::SetListItemCount(int itemTotalCount) {
  count_ = std::max(0, itemTotalCount);
  // Walks backwards because Recycle erases from shown_; a forward walk would skip the entry after
  // each removal.
  for (size_t i = shown_.size(); i-- > 0;)
    if (shown_[i] && shown_[i]->ItemIndex >= count_) Recycle(shown_[i].get());
  SizeContent();
  UpdateWindow(false);
}

LoopGridViewItem* LoopGridView::NewListViewItem() {
  while (!free_.empty()) {
    eng::Ref<LoopGridViewItem> item = free_.back();
    free_.pop_back();
    if (!item) continue;
    item->gameObject()->SetActive(true);
    return item.get();
  }
  if (!itemPrefab || !content) return nullptr;
  eng::GameObject* go = eng::GameObject::Instantiate(itemPrefab, content.get());
  if (!go) return nullptr;
  go->SetActive(true);
  auto* item = go->GetComponent<LoopGridViewItem>();
  if (!item) item = go->AddComponent<LoopGridViewItem>();
  ++created_;
  return item;
}

LoopGridViewItem* LoopGridView::GetShownItemByItemIndex(int index) const {
  for (const auto& s : shown_)
    if (s && s->ItemIndex == index) return s.get();
  return nullptr;
}

float LoopGridView::ScrollOffset() const { return content ? content->anchoredPosition.y : 0; }

float LoopGridView::ViewHeight() const {
  eng::RectTransform* view = scrollRect ? (scrollRect->viewport ? scrollRect->viewport.get() : scrollRect->gameObject()->rectTransform())
                                        : nullptr;
  return view ? view->rect().height : 0;
}

void LoopGridView::SizeContent() {
  if (!content) return;
  const int rows = Rows();
  // There is one gap fewer than there are rows: three 200-high rows with spacing 10 and padding 20
  // give 40 + 600 + 20 = 660.
  content->sizeDelta.y = rows <= 0 ? 0 : padding.y * 2 + rows * cellSize.y + (rows - 1) * spacing.y;
}

void LoopGridView::MovePanelToItemByIndex(int index, float offsetX, float offsetY) {
  (void)offsetX;  // one column block: nothing scrolls sideways
  if (!content || index < 0 || index >= count_) return;
  if (scrollRect) scrollRect->StopMovement();
  const float range = std::max(0.f, content->sizeDelta.y - ViewHeight());
  // The row alone decides the position: with three columns and a step of 200, index 7 is in row 2,
  // so its top lies 400 below the padding. The clamp then stops the jump at the end of the
  // content.
  const float top = padding.y + static_cast<float>(index / columns) * RowStep() + offsetY;
  content->anchoredPosition.y = std::clamp(top, 0.f, range);
  UpdateWindow(false);
}

void LoopGridView::RefreshAllShownItem() { UpdateWindow(true); }

void LoopGridView::Recycle(LoopGridViewItem* item) {
  if (!item) return;
  auto it = std::find_if(shown_.begin(), shown_.end(), [item](const eng::Ref<LoopGridViewItem>& r) { return r.get() == item; });
  if (it != shown_.end()) shown_.erase(it);
  item->gameObject()->SetActive(false);
  item->ItemIndex = -1;
  free_.push_back(eng::Ref<LoopGridViewItem>(item));
}

void LoopGridView::Place(LoopGridViewItem* item) const {
  eng::RectTransform* rt = item->gameObject()->rectTransform();
  if (!rt) return;
  rt->anchorMin = rt->anchorMax = {0, 1};
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = cellSize;
  // The pivot is the cell's centre, hence the half sizes, and y is negative because rows run down
  // from the top-left anchor.
  rt->anchoredPosition = {padding.x + item->Column * (cellSize.x + spacing.x) + cellSize.x / 2,
                          -(padding.y + item->Row * RowStep() + cellSize.y / 2)};
}

void LoopGridView::UpdateWindow(bool rebindAll) {
  if (!initialized_ || !content) return;
  const float offset = ScrollOffset(), view = ViewHeight();
  lastOffset_ = offset;
  lastView_ = view;
  // This empty range makes first 0 and last -1, so with no items or no view height every shown
  // cell is recycled and none is requested.
  int firstRow = 0, lastRow = -1;
  if (count_ > 0 && view > 0) {
    // With step 200, no padding, offset 450 and view 600, rows 2 to 5 are kept; three columns make
    // that indexes 6 to 17.
    firstRow = std::max(0, static_cast<int>(std::floor((offset - padding.y) / RowStep())));
    lastRow = std::min(Rows() - 1, static_cast<int>(std::floor((offset + view - padding.y) / RowStep())));
  }
  const int first = firstRow * columns, last = std::min(count_ - 1, (lastRow + 1) * columns - 1);
  for (size_t i = shown_.size(); i-- > 0;) {
    LoopGridViewItem* s = shown_[i].get();
    if (!s) {
      shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // A full rebind empties shown_ first, so the callback can draw the same views again from
    // free_.
    if (rebindAll || s->ItemIndex < first || s->ItemIndex > last) Recycle(s);
  }
  if (!callback_) return;
  for (int index = first; index <= last; ++index) {
    if (GetShownItemByItemIndex(index)) continue;
    LoopGridViewItem* item = callback_(this, index, index / columns, index % columns);
    if (!item) continue;
    item->ItemIndex = index;
    item->Row = index / columns;
    item->Column = index % columns;
    Place(item);
    shown_.push_back(eng::Ref<LoopGridViewItem>(item));
  }
}

void LoopGridView::LateUpdate() {
  if (!initialized_) return;
  if (ScrollOffset() != lastOffset_ || ViewHeight() != lastView_) UpdateWindow(false);
}

void LoopGridView::OnDestroy() {
  shown_.clear();
  free_.clear();
}
