#pragma once
// A long vertical list of which one row at a time can grow taller with an animation, the list
// scrolling so the grown row sits in the middle of the view. As in the recyclable list, only
// the rows in view have objects; row heights and places are arithmetic.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/scroll_rect.h"
#include "engine/task.h"
#include "ui/expandable_list_item.h"
#include "ui/list_rows.h"
#include "ui/object_pool.h"
#include "ui/recyclable_list_handler.h"
#include "ui/routine_starter.h"
#include "ui/ui_animation.h"

namespace Kvo {

template <class T>
class ExpandableListHandler {
  // UpdateList passes the handler itself to ListWindow, which works on its private row functions.
  friend struct ListWindow<ExpandableListHandler>;

 public:
  using Item = ExpandableListItem<T>;

  std::vector<T> dataObjects;
  eng::Prefab listItemTemplate;
  eng::Ref<eng::RectTransform> listContainer;
  eng::Ref<eng::ScrollRect> listScrollRect;
  float expandAnimDuration = 0.3f;
  std::unique_ptr<ObjectPool> listItemPool;
  ListRows listItemPlaceholders;
  int topItemIndex = 0;
  int bottomItemIndex = 0;
  // -1 means that no row is expanded. It changes when an animation starts, not when it ends.
  int expandedItemIndex = -1;
  // The full height, not the extra: a 100 high row expanded by 250 gives 350. It has meaning only
  // while expandedItemIndex is not -1.
  float expandedHeight = 0;
  // Called once for each newly instantiated row object, before its Initialize, and not when a
  // pooled one is reused.
  std::function<void(Item*)> OnItemCreated;

  bool IsExpandingOrCollapsing() const { return busy_; }

  ExpandableListHandler(std::vector<T> data, eng::Prefab rowTemplate, eng::RectTransform* container,
                        eng::ScrollRect* scroll, float animDuration)
      : dataObjects(std::move(data)), listItemTemplate(std::move(rowTemplate)), listContainer(container),
        listScrollRect(scroll), expandAnimDuration(animDuration),
        self_(std::make_shared<ExpandableListHandler*>(this)) {
    eng::Transform* waiting = ObjectPool::CreatePoolContainer(container, "pool_container");
    listItemPool = std::make_unique<ObjectPool>(listItemTemplate, 0, waiting, ObjectPool::PoolBehaviour::Deactivate);
    ListGeometry::Read(listItemTemplate, container, waiting, listItemPlaceholders, itemSize_);
  }
  ~ExpandableListHandler() {
    if (listScrollRect && listener_) listScrollRect->onValueChanged.RemoveListener(listener_);
    for (auto& [i, p] : proxies_)
      if (p) eng::Object::Destroy(p.get());
  }
  // self_ stores this object's address, so a copy would hand out references to the original.
  ExpandableListHandler(const ExpandableListHandler&) = delete;
  ExpandableListHandler& operator=(const ExpandableListHandler&) = delete;

  eng::Vector2 ListItemSize() const { return itemSize_; }

  void Setup() {
    if (listScrollRect && !listener_) {
      std::weak_ptr<ExpandableListHandler*> weak = self_;
      listener_ = listScrollRect->onValueChanged.AddListener([weak](eng::Vector2) {
        if (auto h = weak.lock()) (*h)->UpdateList(false);
      });
    }
    // Placeholders are only ever added.
    listItemPlaceholders.count = std::max(listItemPlaceholders.count, static_cast<int>(dataObjects.size()));
    Reset();
  }

  // Removes the rows before clearing heights, and clears the expanded index before the update, so
  // that the rows are added again at normal height from the top.
  void Reset() {
    if (listContainer) listContainer->anchoredPosition = {0, 0};
    // RowIndices gives a copy, since RemoveListItem erases from the map being walked.
    for (int i : RowIndices()) RemoveListItem(i);
    listItemPlaceholders.ClearHeights();
    ListGeometry::SizeContent(listContainer.get(), listItemPlaceholders);
    expandedItemIndex = -1;
    UpdateList(true);
  }

  void Refresh() {
    for (int i = topItemIndex; i <= bottomItemIndex; ++i)
      if (Item* row = RowAt(i)) {
        row->IsExpanded = i == expandedItemIndex;
        row->Setup(dataObjects[static_cast<size_t>(i)], i == expandedItemIndex);
      }
  }

  Item* RowAt(int index) const { return ListWindow<ExpandableListHandler>::template Row<Item>(rows_, index); }
  int RowObjectCount() const { return static_cast<int>(rows_.size()); }

  void UpdateList(bool reset) { ListWindow<ExpandableListHandler>::Update(*this, reset); }

  // An open row is collapsed first, and both height animations then run together. The scroll
  // target is worked out before expandedItemIndex changes, because ScrollToMiddle needs to know
  // which row was open until now. busy_ must be set before the update routine starts, or the
  // routine would end at once.
  void ExpandListItem(int index, float extraHeight) {
    if (busy_ || index < 0 || index >= Count()) return;
    if (expandedItemIndex != -1) CollapseListItem(expandedItemIndex, true);
    busy_ = true;
    const float h = listItemPlaceholders.rowHeight + extraHeight;
    ScrollToMiddle(index, h, true);
    expandedItemIndex = index;
    expandedHeight = h;
    AnimateHeight(index, h, [](ExpandableListHandler& self) {
      self.EnableScroll(true);
      self.busy_ = false;
    });
    EnableScroll(false);
    StartUpdateRoutine();
    if (Item* row = RowAt(index)) row->IsExpanded = true;
  }

  void CollapseListItem(int index, bool isExpandingNewItem) {
    if (busy_ || index != expandedItemIndex) return;
    busy_ = true;
    AnimateHeight(index, listItemPlaceholders.rowHeight, [index](ExpandableListHandler& self) {
      if (Item* row = self.RowAt(index)) row->Collapsed();
      // On a plain collapse the index is -1 by now and the list is unlocked here. If another row
      // is expanding, the index names that row and its own animation does the unlocking.
      if (self.expandedItemIndex == -1) {
        self.EnableScroll(true);
        self.busy_ = false;
      }
    });
    if (!isExpandingNewItem) {
      ScrollToMiddle(index, listItemPlaceholders.rowHeight, true);
      expandedItemIndex = -1;
      EnableScroll(false);
      StartUpdateRoutine();
    } else {
      busy_ = false;  // the expansion that follows takes over
    }
    if (Item* row = RowAt(index)) row->IsExpanded = false;
  }

  // Scrolls at once so the row at its normal height is centred, then tells the row.
  void ScrollToMiddle(int index) {
    if (index < 0 || index >= Count()) return;
    ScrollToMiddle(index, listItemPlaceholders.rowHeight, false);
    // Creates the row object if the jump has just brought it into view; otherwise RowAt could
    // return null and the row would not be told.
    UpdateList(false);
    if (Item* row = RowAt(index)) row->ItemClicked();
  }

 private:
  int Count() const { return listItemPlaceholders.count; }
  float Offset() const { return listContainer ? listContainer->anchoredPosition.y : 0; }
  float ViewHeight() const { return ListGeometry::ViewHeight(listScrollRect.get()); }
  bool IsVisible(int i) const { return i >= 0 && i < Count() && listItemPlaceholders.IsVisible(i, Offset(), ViewHeight()); }
  bool HasRow(int i) const { return rows_.count(i) > 0; }
  std::vector<int> RowIndices() const {
    std::vector<int> out;
    for (const auto& [i, r] : rows_) out.push_back(i);
    return out;
  }

  void EnableScroll(bool on) {
    if (!listScrollRect) return;
    // Clears leftover momentum, so the list does not drift on when scrolling is enabled again.
    listScrollRect->velocity = {};
    listScrollRect->SetEnabled(on);
  }

  // A hidden stand-in whose height the animation drives; the update step copies it into the
  // row's place.
  eng::RectTransform* Proxy(int index) {
    auto& p = proxies_[index];
    if (!p) {
      eng::GameObject* go = eng::GameObject::CreateUI("height_" + std::to_string(index), listContainer.get());
      p = go->rectTransform();
      p->sizeDelta = {0, listItemPlaceholders.Height(index)};
    }
    return p.get();
  }

  void AnimateHeight(int index, float to, std::function<void(ExpandableListHandler&)> done) {
    eng::RectTransform* proxy = Proxy(index);
    proxy->sizeDelta.y = listItemPlaceholders.Height(index);
    UIAnimation* a = UIAnimation::Height(proxy, proxy->sizeDelta.y, to, expandAnimDuration);
    a->style = UIAnimation::Style::EaseOut;
    a->startOnFirstFrame = true;
    std::weak_ptr<ExpandableListHandler*> weak = self_;
    a->OnAnimationFinished.push_back([weak, index, done](eng::GameObject*) {
      auto h = weak.lock();
      if (!h) return;
      ExpandableListHandler& self = **h;
      self.SyncHeights();
      if (auto it = self.proxies_.find(index); it != self.proxies_.end()) {
        if (it->second) eng::Object::Destroy(it->second->gameObject());
        self.proxies_.erase(it);
      }
      if (done) done(self);
      self.UpdateList(false);
    });
    a->Play();
  }

  // Row heights from the animating stand-ins; rows in view move to their new places.
  void SyncHeights() {
    // All heights are written first, because a row's place depends on the heights of the rows
    // above it.
    for (auto& [i, p] : proxies_)
      if (p) listItemPlaceholders.SetHeight(i, p->sizeDelta.y);
    ListGeometry::SizeContent(listContainer.get(), listItemPlaceholders);
    for (auto& [i, go] : rows_)
      if (go) ListGeometry::Place(go.get(), listItemPlaceholders, i, itemSize_);
  }

  void StartUpdateRoutine() {
    std::weak_ptr<ExpandableListHandler*> weak = self_;
    RoutineStarter::Start(UpdateWhileAnimating(weak));
  }

  static eng::Task UpdateWhileAnimating(std::weak_ptr<ExpandableListHandler*> weak) {
    while (true) {
      auto h = weak.lock();
      if (!h || !(*h)->busy_) co_return;
      (*h)->SyncHeights();
      // The lock must be dropped before waiting. Held across the frame, it would keep the weak
      // reference valid after the handler is gone, and the pointer inside would dangle.
      h.reset();
      co_await eng::NextFrame();
      if (auto again = weak.lock()) (*again)->UpdateList(false);
    }
  }

  void SetPlaceholderSize(int index, bool addingOnTop) {
    const float want = index == expandedItemIndex ? expandedHeight : listItemPlaceholders.rowHeight;
    const float now = listItemPlaceholders.Height(index);
    if (proxies_.count(index)) return;  // an animation drives this one
    // A row growing above the view would push the visible rows down, so the offset moves by the
    // same amount: from 100 to 350, it rises by 250.
    if (addingOnTop && listContainer) listContainer->anchoredPosition.y += want - now;
    listItemPlaceholders.SetHeight(index, want);
    ListGeometry::SizeContent(listContainer.get(), listItemPlaceholders);
  }

  // Centres row `index` at height `h` in the view (or aligns its top when it is taller).
  void ScrollToMiddle(int index, float h, bool animate) {
    const float c = Offset(), v = ViewHeight(), n = listItemPlaceholders.rowHeight;
    const float p = listItemPlaceholders.CenterY(index), ph = listItemPlaceholders.Height(index);
    // `d` is the row's future centre, measured down from the top of the content. With touching
    // rows of 100, row 5 has its top at 500; at height 300 its centre is 650. In a view of 800 at
    // offset 0, g is 650 - 400 = 250.
    float d = h / 2 - (p + ph / 2);
    // An open row above the target is about to shrink, which lifts the target by that row's extra
    // height.
    if (expandedItemIndex != -1 && expandedItemIndex < index) d -= expandedHeight - n;
    float g = d - (c + v / 2);
    // Reached when the row is taller than the view: at height 900 centring gives 550, which would
    // cut off the top at 500, so g becomes 500.
    if (d - h / 2 - g < c) g = (d - h / 2) - c;
    if (g > 0) {
      float l = listContainer ? listContainer->rect().height : listItemPlaceholders.ContentHeight();
      // With no row open the content will grow by the extra height; with one open, its present
      // height already includes an extra. The limits below keep the scroll within the content's
      // end and its top.
      if (expandedItemIndex == -1) l += h - n;
      g = std::min(g, l - c - v);
    } else if (g < 0 && c < -g) {
      g = -c;
    }
    if (!animate || !listContainer) {
      if (listContainer) listContainer->anchoredPosition.y = c + g;
      return;
    }
    UIAnimation* a = UIAnimation::PositionY(listContainer.get(), c, c + g, expandAnimDuration);
    a->style = UIAnimation::Style::EaseOut;
    a->startOnFirstFrame = true;
    a->Play();
  }


  void AddListItem(int index, bool addingOnTop) {
    bool instantiated = false;
    eng::GameObject* go = listItemPool->GetObject(listContainer.get(), instantiated);
    if (!go) return;
    Item* row = go->GetComponent<Item>();
    if (!row) {
      eng::Debug::LogError("[ExpandableListHandler] The row template has no list item component");
      ObjectPool::ReturnObjectToPool(go);
      return;
    }
    // The height has to be settled before Place, which positions the row from it.
    SetPlaceholderSize(index, addingOnTop);
    rows_[index] = go;
    ListGeometry::Place(go, listItemPlaceholders, index, itemSize_);
    row->Index = index;
    row->SetHandler(self_);
    const T& data = dataObjects[static_cast<size_t>(index)];
    // Initialize runs once in an object's life, Setup each time it is given a row.
    if (instantiated) {
      if (OnItemCreated) OnItemCreated(row);
      row->Initialize(data);
    }
    row->IsExpanded = index == expandedItemIndex;
    row->Setup(data, row->IsExpanded);
  }

  void RemoveListItem(int index) {
    auto it = rows_.find(index);
    if (it == rows_.end()) return;
    // Copied out because erasing the entry destroys the stored reference. Removed is called last,
    // when the object is already back in the pool.
    eng::Ref<eng::GameObject> go = it->second;
    rows_.erase(it);
    if (!go) return;
    ObjectPool::ReturnObjectToPool(go.get());
    if (Item* row = go->template GetComponent<Item>()) row->Removed();
  }

  std::map<int, eng::Ref<eng::GameObject>> rows_;
  std::map<int, eng::Ref<eng::RectTransform>> proxies_;
  eng::Vector2 itemSize_{100, 100};
  bool busy_ = false;
  // The handler's lifetime marker: when it is released, the weak references in callbacks expire.
  std::shared_ptr<ExpandableListHandler*> self_;
  int listener_ = 0;
};

}  // namespace Kvo
