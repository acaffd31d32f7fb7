/*
 * Shows a long list with just enough row objects to fill the view. Scrolling leads to
 * UpdateWindow, which computes the visible range, moves rows outside it from holders_ to free_ and
 * binds the missing items, reusing free rows first. Changes of count or geometry go through
 * Layout, which sizes the content, places the rows and ends in SetOffset and so in UpdateWindow.
 * The scroll position is the content's own y, measured down from the top, while row centres are
 * negative and get negated for comparison. Nothing is laid out until Start has succeeded.
 */
#include "home/lists/list_adapter.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/time.h"

namespace lists {

ViewsHolder* ListAdapter::GetItemViewsHolderIfVisible(int itemIndex) const {
  for (const auto& h : holders_)
    if (h->ItemIndex == itemIndex) return h.get();
  return nullptr;
}

float ListAdapter::ScrollOffset() const { return content ? content->anchoredPosition.y : 0; }

// Considers bound rows alone and gives -1 when there are none. On a tie the row found first in
// holders_ wins, and that order need not follow the item order.
int ListAdapter::CentreItemIndex() const {
  int best = -1;
  float bestDistance = 0;
  const float centre = ScrollOffset() + ViewHeight() / 2;
  for (const auto& h : holders_) {
    const float d = std::fabs(-listItemPlaceholders.CenterY(h->ItemIndex) - centre);
    if (best < 0 || d < bestDistance) best = h->ItemIndex, bestDistance = d;
  }
  return best;
}

float ListAdapter::ViewHeight() const { return Kvo::ListGeometry::ViewHeight(scrollRect.get()); }

void ListAdapter::ReadGeometry() {
  eng::Transform* waiting = Kvo::ObjectPool::CreatePoolContainer(content.get(), "pool_container");
  Kvo::ListGeometry::Read(itemPrefab, content.get(), waiting, listItemPlaceholders, rowSize_);
  // Keeps the padding as read, because Layout later changes paddingTop for gravity and needs the
  // plain value to start from.
  basePaddingTop_ = listItemPlaceholders.paddingTop;
}

void ListAdapter::Start() {
  if (initialized_) return;
  // Leaves initialized_ false, so a later ChangeItemsCount tries Start again.
  if (!content || !scrollRect) {
    eng::Debug::LogError("[ListAdapter] " + gameObject()->name + " has no scroll view or content; the list stays empty");
    return;
  }
  ReadGeometry();
  eng::Ref<ListAdapter> self(this);
  listener_ = scrollRect->onValueChanged.AddListener([self](eng::Vector2) {
    if (self) self->UpdateWindow();
  });
  // Set before Layout, which returns at once while this is false. Initialized is raised last, when
  // the rows are in place.
  initialized_ = true;
  Layout();
  Initialized.Raise();
}

void ListAdapter::OnDestroy() {
  if (scrollRect && listener_) scrollRect->onValueChanged.RemoveListener(listener_);
  listener_ = 0;
}

std::pair<int, int> ListAdapter::VisibleRange() const {
  const Kvo::ListRows& rows = listItemPlaceholders;
  // An empty range is given as {0, -1}, so the bind loop in UpdateWindow does nothing and its
  // recycle test matches all rows.
  if (rows.count <= 0) return {0, -1};
  // Rows share one height, so the first row in view is arithmetic; the neighbours are checked
  // with the rows' own visibility rule.
  const double step = static_cast<double>(rows.rowHeight) + rows.spacing;
  const double offset = ScrollOffset(), view = ViewHeight();
  // With row height 100, spacing 10, top padding 20 and offset 400 this is 380 / 110, so row 3,
  // which spans 350 to 450.
  int first = static_cast<int>(std::floor((offset - rows.paddingTop) / step));
  first = std::clamp(first, 0, rows.count - 1);
  while (first > 0 && rows.IsVisible(first - 1, static_cast<float>(offset), static_cast<float>(view))) --first;
  // The estimate can fall in a gap: in the same layout offset 455 gives row 3, which ends at 450,
  // so the search moves on to row 4 at 460. It stops once a row starts below the view.
  while (first < rows.count - 1 && !rows.IsVisible(first, static_cast<float>(offset), static_cast<float>(view))) {
    if (-rows.CenterY(first) - rows.Height(first) / 2 >= offset + view) return {0, -1};
    ++first;
  }
  if (!rows.IsVisible(first, static_cast<float>(offset), static_cast<float>(view))) return {0, -1};
  int last = first;
  while (last + 1 < rows.count && rows.IsVisible(last + 1, static_cast<float>(offset), static_cast<float>(view))) ++last;
  return {first, last};
}

void ListAdapter::Recycle(size_t at, int newItemIndex) {
  std::unique_ptr<ViewsHolder> h = std::move(holders_[at]);
  holders_.erase(holders_.begin() + static_cast<std::ptrdiff_t>(at));
  // The hook runs when the row has left holders_ but still has its old ItemIndex, which is reset
  // afterwards.
  OnBeforeRecycleOrDisableViewsHolder(*h, newItemIndex);
  if (h->root) h->root->SetActive(false);
  h->ItemIndex = -1;
  free_.push_back(std::move(h));
}

eng::GameObject* ListAdapter::InstantiateItem() {
  eng::GameObject* go = eng::GameObject::Instantiate(itemPrefab, content.get());
  if (go) go->SetActive(true);
  return go;
}

ViewsHolder* ListAdapter::Bind(int index) {
  std::unique_ptr<ViewsHolder> h;
  if (!free_.empty()) {
    h = std::move(free_.back());
    free_.pop_back();
  } else {
    h = CreateViewsHolder(index);
    if (!h || !h->root) {
      eng::Debug::LogError("[ListAdapter] " + gameObject()->name + " could not make a row for item " + std::to_string(index));
      return nullptr;
    }
  }
  // The index comes first because Place and UpdateViewsHolder both read it. A pooled row was
  // deactivated by Recycle, so it is switched on again here.
  h->ItemIndex = index;
  h->root->SetActive(true);
  Place(*h);
  // Moving the unique_ptr into holders_ does not move the row itself, so this pointer stays valid.
  ViewsHolder* raw = h.get();
  holders_.push_back(std::move(h));
  UpdateViewsHolder(*raw);
  return raw;
}

void ListAdapter::Place(ViewsHolder& h) {
  if (h.root) Kvo::ListGeometry::Place(h.root.get(), listItemPlaceholders, h.ItemIndex, rowSize_);
}

void ListAdapter::UpdateWindow() {
  if (!initialized_) return;
  // Remembered so that LateUpdate can tell whether the position or the view height has changed
  // since this pass.
  lastOffset_ = ScrollOffset();
  lastViewHeight_ = ViewHeight();
  auto [first, last] = VisibleRange();
  // Recycling comes before binding so that the freed rows can be reused at once. The loop runs
  // backwards because Recycle erases from holders_.
  for (size_t i = holders_.size(); i-- > 0;) {
    const int idx = holders_[i]->ItemIndex;
    if (idx < first || idx > last) Recycle(i, -1);
  }
  for (int i = first; i <= last; ++i)
    if (!GetItemViewsHolderIfVisible(i)) Bind(i);
  // Comes after binding, since a reused row still has the scale of its former position.
  ApplyGallery();
}

void ListAdapter::Layout() {
  if (!initialized_) return;
  Kvo::ListRows& rows = listItemPlaceholders;
  // Gravity applies only while the content is shorter than the view.
  rows.paddingTop = basePaddingTop_;
  const float spare = ViewHeight() - rows.ContentHeight();
  if (spare > 0) rows.paddingTop += spare * static_cast<float>(contentGravity) / 2.f;
  Kvo::ListGeometry::SizeContent(content.get(), rows);
  for (auto& h : holders_) Place(*h);
  SetOffset(ScrollOffset());
}

void ListAdapter::SetOffset(float offset) {
  if (!content) return;
  // Content of 1000 in a view of 600 can scroll by 400, so an offset of 450 becomes 400; content
  // that fits stays at 0.
  const float range = std::max(0.f, listItemPlaceholders.ContentHeight() - ViewHeight());
  content->anchoredPosition.y = std::clamp(offset, 0.f, range);
  UpdateWindow();
}

void ListAdapter::ChangeItemsCount(ItemCountChangeMode mode, int count, int index, bool endEdgeStationary,
                                   bool keepVelocity) {
  if (!initialized_) Start();
  if (!initialized_) return;
  const float oldHeight = listItemPlaceholders.ContentHeight();
  const float oldOffset = ScrollOffset();
  const eng::Vector2 velocity = scrollRect ? scrollRect->velocity : eng::Vector2{};
  // A running smooth scroll is dropped without calling its onDone, even if the change is then
  // turned down for a bad range.
  smooth_.active = false;
  switch (mode) {
    case ItemCountChangeMode::Reset:
      while (!holders_.empty()) Recycle(holders_.size() - 1, -1);
      listItemPlaceholders.count = std::max(0, count);
      break;
    case ItemCountChangeMode::Insert: {
      // An index equal to the count is allowed and appends.
      if (count <= 0 || index < 0 || index > listItemPlaceholders.count) return;
      listItemPlaceholders.count += count;
      // Inserting 2 items at index 3 turns row 4 into row 6. Bound rows are moved and reported
      // through the hook, not bound again. The hook must not bind or recycle rows, as this loop is
      // walking holders_.
      for (auto& h : holders_)
        if (h->ItemIndex >= index) {
          const int old = h->ItemIndex;
          h->ItemIndex += count;
          Place(*h);
          OnItemIndexChangedDueInsertOrRemove(*h, old, true, index);
        }
      break;
    }
    case ItemCountChangeMode::Remove: {
      if (count <= 0 || index < 0 || index + count > listItemPlaceholders.count) return;
      listItemPlaceholders.count -= count;
      // Removed rows go first: taking 2 items out at index 3 recycles rows 3 and 4, then row 5
      // becomes 3. Shifting first would make row 5 look like a removed one.
      for (size_t i = holders_.size(); i-- > 0;)
        if (holders_[i]->ItemIndex >= index && holders_[i]->ItemIndex < index + count) Recycle(i, -1);
      for (auto& h : holders_)
        if (h->ItemIndex >= index + count) {
          const int old = h->ItemIndex;
          h->ItemIndex -= count;
          Place(*h);
          OnItemIndexChangedDueInsertOrRemove(*h, old, false, index);
        }
      break;
    }
  }
  float offset = oldOffset;
  // Adding the growth keeps the distance to the end: from height 1000 to 1200, offset 300 becomes
  // 500.
  if (endEdgeStationary) offset += listItemPlaceholders.ContentHeight() - oldHeight;
  Layout();
  // Layout has already clamped and applied the old offset, so the adjusted one is set after it,
  // against the new height.
  SetOffset(offset);
  if (scrollRect) scrollRect->velocity = keepVelocity ? velocity : eng::Vector2{};
}

// The pivot picks a point in the row and the normalized offset a point in the view, and the two
// are made to meet. A row at 1000 of height 100 in a view of 600, both values 0.5, gives 1000 + 50
// - 300 = 750. The result is not clamped here.
float ListAdapter::OffsetFor(int itemIndex, float normalizedOffset, float itemPivot) const {
  const Kvo::ListRows& rows = listItemPlaceholders;
  const float top = -rows.CenterY(itemIndex) - rows.Height(itemIndex) / 2;
  return top + itemPivot * rows.Height(itemIndex) - normalizedOffset * ViewHeight();
}

void ListAdapter::ScrollTo(int itemIndex, float normalizedOffset, float itemPivot) {
  if (!initialized_ || itemIndex < 0 || itemIndex >= GetItemsCount()) return;
  smooth_.active = false;
  if (scrollRect) scrollRect->StopMovement();
  SetOffset(OffsetFor(itemIndex, normalizedOffset, itemPivot));
}

void ListAdapter::SmoothScrollTo(int itemIndex, float duration, float normalizedOffset, float itemPivot,
                                 std::function<bool(float)> onProgress, std::function<void()> onDone) {
  if (!initialized_ || itemIndex < 0 || itemIndex >= GetItemsCount()) return;
  if (scrollRect) scrollRect->StopMovement();
  const float range = std::max(0.f, listItemPlaceholders.ContentHeight() - ViewHeight());
  // The target is clamped now so that the easing ends at a reachable position. The minimum
  // duration keeps LateUpdate from dividing by zero. An earlier scroll is replaced and its onDone
  // is not called.
  smooth_ = {true, ScrollOffset(), std::clamp(OffsetFor(itemIndex, normalizedOffset, itemPivot), 0.f, range),
             std::max(0.0001f, duration), 0, std::move(onProgress), std::move(onDone)};
}

void ListAdapter::SetContentGravity(ContentGravity g) {
  contentGravity = g;
  Layout();
}

void ListAdapter::SetGalleryEffect(float amount) {
  galleryEffectAmount = std::clamp(amount, 0.f, 1.f);
  ApplyGallery();
}

void ListAdapter::ApplyGallery() {
  const float half = ViewHeight() / 2;
  for (auto& h : holders_) {
    if (!h->root) continue;
    float scale = 1;
    // An amount of 0 still writes scale 1, which restores the rows when the effect is turned off.
    // Amount 0.4 halfway to the edge gives 1 - 0.4 * 0.5 * 0.5 = 0.9.
    if (galleryEffectAmount > 0 && half > 0) {
      const float centre = -listItemPlaceholders.CenterY(h->ItemIndex) - ScrollOffset();
      const float away = std::min(1.f, std::fabs(centre - half) / half);
      scale = 1 - galleryEffectAmount * away * 0.5f;
    }
    h->root->transform()->SetLocalScale({scale, scale, 1});
  }
}

void ListAdapter::Refresh() {
  for (auto& h : holders_) UpdateViewsHolder(*h);
}

void ListAdapter::LateUpdate() {
  if (!initialized_) return;
  if (smooth_.active) {
    smooth_.elapsed += eng::Time::unscaledDeltaTime();
    const float p = std::min(1.f, smooth_.elapsed / smooth_.duration);
    // Ease in and out: the long jumps of the rank requests start and land softly.
    const float e = p * p * (3 - 2 * p);
    SetOffset(smooth_.from + (smooth_.to - smooth_.from) * e);
    bool go_on = true;
    // Receives the linear progress, not the eased one, after the rows have moved. Returning false
    // ends the scroll early, and onDone still runs.
    if (smooth_.onProgress) go_on = smooth_.onProgress(p);
    if (p >= 1 || !go_on) {
      smooth_.active = false;
      // Moved out and cleared before the call, so the callback can start another smooth scroll
      // without its new state being overwritten.
      auto done = std::move(smooth_.onDone);
      smooth_.onDone = {};
      if (done) done();
    }
  }
  if (ScrollOffset() != lastOffset_ || ViewHeight() != lastViewHeight_) {
    // The gravity padding and the scroll range depend on the view height, so a resize needs a full
    // layout.
    if (ViewHeight() != lastViewHeight_) Layout();
    UpdateWindow();
  }
}

}  // namespace lists
