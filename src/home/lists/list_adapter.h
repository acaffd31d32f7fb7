#pragma once
// A vertical recycling list driven by an item count: the home lists (level map, leaderboard,
// trophy collection) show rows computed from their index, so the list keeps row objects only for
// the rows in view (the window and row places of the ui lists) and binds them as they scroll in.
// Besides the window it does what the home lists ask of it: count changes with inserts and
// removes that shift the bound rows, jumps and timed scrolls to an item, content gravity and a
// gallery scaling of the rows by their distance from the view's centre.
#include <functional>
#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/scroll_rect.h"
#include "platform/event.h"
#include "ui/list_rows.h"
#include "ui/recyclable_list_handler.h"
#include <utility>

namespace lists {

// One row object and the index of the item it shows.
struct ViewsHolder {
  virtual ~ViewsHolder() = default;
  eng::Ref<eng::GameObject> root;
  int ItemIndex = -1;
  // Looks up the row's views by path in the row object.
  virtual void CollectViews() {}
};

enum class ContentGravity { Start = 0, Center = 1, End = 2 };
enum class ItemCountChangeMode { Reset, Insert, Remove };

// The items of a list: a list-data store bound to its adapter; every change tells the adapter.
template <class Model>
class ListData;

class ListAdapter : public eng::Component {
 public:
  eng::Ref<eng::ScrollRect> scrollRect;
  eng::Ref<eng::RectTransform> content;
  eng::Prefab itemPrefab;
  ContentGravity contentGravity = ContentGravity::Start;
  float galleryEffectAmount = 0;  // 0..1
  // Raised once the list has started.
  platform::Event<> Initialized;

  bool IsInitialized() const { return initialized_; }
  int GetItemsCount() const { return listItemPlaceholders.count; }
  // Bound row objects; bounded by what the view shows, whatever the count.
  int VisibleItemsCount() const { return static_cast<int>(holders_.size()); }
  int PooledItemsCount() const { return static_cast<int>(free_.size()); }
  ViewsHolder* GetItemViewsHolderIfVisible(int itemIndex) const;
  const std::vector<std::unique_ptr<ViewsHolder>>& VisibleHolders() const { return holders_; }

  // Reset: `count` items; insert or remove: `count` items at `index`. With the content end edge
  // stationary the rows below the change stay where they are on screen.
  virtual void ChangeItemsCount(ItemCountChangeMode mode, int count, int index = 0, bool contentPanelEndEdgeStationary = false,
                                bool keepVelocity = false);
  void ResetItems(int count, bool freezeEndEdge = false, bool keepVelocity = false) {
    ChangeItemsCount(ItemCountChangeMode::Reset, count, 0, freezeEndEdge, keepVelocity);
  }
  void InsertItems(int index, int count, bool freezeEndEdge = false) {
    ChangeItemsCount(ItemCountChangeMode::Insert, count, index, freezeEndEdge);
  }
  void RemoveItems(int index, int count, bool freezeEndEdge = false) {
    ChangeItemsCount(ItemCountChangeMode::Remove, count, index, freezeEndEdge);
  }

  // Puts the item's point at `itemPivot` (0 top, 1 bottom) at `normalizedOffset` of the view
  // (0 top, 1 bottom), within the content's scroll range.
  void ScrollTo(int itemIndex, float normalizedOffset = 0, float itemPivot = 0);
  // The same over `duration` seconds; `onProgress(p)` each frame (false stops the scroll there),
  // `onDone` at the end. A new smooth scroll replaces one in progress.
  void SmoothScrollTo(int itemIndex, float duration, float normalizedOffset, float itemPivot,
                      std::function<bool(float)> onProgress = {}, std::function<void()> onDone = {});
  bool IsSmoothScrolling() const { return smooth_.active; }
  void SetContentGravity(ContentGravity g);
  void SetGalleryEffect(float amount);
  // The content's scroll offset (0 at the top).
  float ScrollOffset() const;
  // The item whose centre is nearest the view's centre, or -1 when the list is empty.
  int CentreItemIndex() const;
  // Rebinds every bound row.
  void Refresh();

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return true; }

 protected:
  virtual std::unique_ptr<ViewsHolder> CreateViewsHolder(int itemIndex) = 0;
  virtual void UpdateViewsHolder(ViewsHolder& holder) = 0;
  // A bound row whose index moved because items were inserted or removed before it.
  virtual void OnItemIndexChangedDueInsertOrRemove(ViewsHolder& shifted, int oldIndex, bool wasInsert, int at) {
    (void)shifted, (void)oldIndex, (void)wasInsert, (void)at;
  }
  // Before a row goes back to the pool (newItemIndex -1) or is reused for another item.
  virtual void OnBeforeRecycleOrDisableViewsHolder(ViewsHolder& holder, int newItemIndex) {
    (void)holder, (void)newItemIndex;
  }
  // Instantiates the item prefab under the content as a holder's root.
  eng::GameObject* InstantiateItem();

  Kvo::ListRows listItemPlaceholders;

 private:
  float ViewHeight() const;
  // The first and last item in view (last < first when none).
  std::pair<int, int> VisibleRange() const;
  ViewsHolder* Bind(int index);
  void Recycle(size_t at, int newItemIndex);
  void Place(ViewsHolder& h);
  void Layout();
  void UpdateWindow();
  void ApplyGallery();
  void SetOffset(float offset);
  float OffsetFor(int itemIndex, float normalizedOffset, float itemPivot) const;
  void ReadGeometry();

  std::vector<std::unique_ptr<ViewsHolder>> holders_;
  std::vector<std::unique_ptr<ViewsHolder>> free_;
  eng::Vector2 rowSize_{100, 100};
  float basePaddingTop_ = 0;
  bool initialized_ = false;
  int listener_ = 0;
  float lastOffset_ = -1e30f;
  float lastViewHeight_ = -1;
  struct Smooth {
    bool active = false;
    float from = 0, to = 0, duration = 0, elapsed = 0;
    std::function<bool(float)> onProgress;
    std::function<void()> onDone;
  } smooth_;
};

template <class Model>
class ListData {
 public:
  explicit ListData(ListAdapter* adapter, bool keepVelocity = true) : adapter_(adapter), keepVelocity_(keepVelocity) {}
  int Count() const { return static_cast<int>(items_.size()); }
  const Model& operator[](int i) const { return items_[static_cast<size_t>(i)]; }
  void ResetItems(std::vector<Model> items, bool freezeEndEdge = false) {
    items_ = std::move(items);
    if (adapter_) adapter_->ChangeItemsCount(ItemCountChangeMode::Reset, Count(), 0, freezeEndEdge, keepVelocity_);
  }
  void InsertItems(int index, std::vector<Model> items, bool freezeEndEdge = false) {
    if (index < 0 || index > Count() || items.empty()) return;
    const int n = static_cast<int>(items.size());
    items_.insert(items_.begin() + index, std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    if (adapter_) adapter_->ChangeItemsCount(ItemCountChangeMode::Insert, n, index, freezeEndEdge, keepVelocity_);
  }
  void InsertOne(int index, Model item, bool freezeEndEdge = false) {
    std::vector<Model> v;
    v.push_back(std::move(item));
    InsertItems(index, std::move(v), freezeEndEdge);
  }
  void RemoveItems(int index, int count, bool freezeEndEdge = false) {
    if (index < 0 || count <= 0 || index + count > Count()) return;
    items_.erase(items_.begin() + index, items_.begin() + index + count);
    if (adapter_) adapter_->ChangeItemsCount(ItemCountChangeMode::Remove, count, index, freezeEndEdge, keepVelocity_);
  }

 private:
  ListAdapter* adapter_;
  bool keepVelocity_;
  std::vector<Model> items_;
};

}  // namespace lists
