#pragma once
// A long vertical list in a scroll view that keeps row objects only for the rows in view. The
// rows' places are arithmetic (ListRows) instead of an object per data object, so a list of a
// million rows costs a handful of row objects, taken from a pool as rows scroll into view and
// given back as they leave it. A VerticalLayoutGroup on the content, when there is one, gives
// the padding and spacing; the list places the rows itself.
#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/layout_group.h"
#include "engine/log.h"
#include "engine/scroll_rect.h"
#include "ui/list_rows.h"
#include "ui/object_pool.h"
#include "ui/recyclable_list_item.h"

namespace Kvo {

// Shared by the two list handlers: the content's layout, the row size and row placement.
struct ListGeometry {
  // Reads the row size from a throw-away copy of the template and the padding and spacing from
  // the content's layout group, which is switched off.
  static void Read(const eng::Prefab& rowTemplate, eng::RectTransform* content, eng::Transform* waiting,
                   ListRows& rows, eng::Vector2& rowSize) {
    if (eng::GameObject* probe = eng::GameObject::Instantiate(rowTemplate, waiting)) {
      if (eng::RectTransform* rt = probe->rectTransform()) rowSize = rt->size();
      eng::Object::DestroyImmediate(probe);
    }
    rows.rowHeight = std::max(1.f, rowSize.y);
    if (!content) return;
    for (auto* group : content->gameObject()->GetComponents<eng::VerticalLayoutGroup>()) {
      rows.spacing = group->spacing;
      rows.paddingTop = static_cast<float>(group->padding.top);
      rows.paddingBottom = static_cast<float>(group->padding.bottom);
      group->SetEnabled(false);
    }
    for (auto* fitter : content->gameObject()->GetComponents<eng::ContentSizeFitter>()) fitter->SetEnabled(false);
  }

  static float ViewHeight(eng::ScrollRect* scroll) {
    if (!scroll) return 0;
    eng::RectTransform* view = scroll->viewport ? scroll->viewport.get() : scroll->gameObject()->rectTransform();
    return view ? view->rect().height : 0;
  }

  static void Place(eng::GameObject* row, const ListRows& rows, int index, eng::Vector2 rowSize) {
    eng::RectTransform* rt = row->rectTransform();
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, rows.CenterY(index)};
    rt->sizeDelta = {rowSize.x, rows.Height(index)};
  }

  static void SizeContent(eng::RectTransform* content, const ListRows& rows) {
    if (content) content->sizeDelta.y = rows.ContentHeight();
  }
};

// The window of rows that have objects, kept the same way by both list handlers: rows in view
// get objects from the ends outward, rows out of view give theirs back.
template <class Handler>
struct ListWindow {
  // From the top after a reset; else the rows out of view give theirs back and both ends fill.
  static void Update(Handler& h, bool reset) {
    if (reset) {
      h.topItemIndex = 0;
      h.bottomItemIndex = Fill(h, 0, +1);
      return;
    }
    Recycle(h);
    h.topItemIndex = Fill(h, h.topItemIndex, -1);
    h.bottomItemIndex = Fill(h, h.bottomItemIndex, +1);
  }

  // The row object shown for a data index, or null.
  template <class Item, class Rows>
  static Item* Row(const Rows& rows, int index) {
    auto it = rows.find(index);
    if (it == rows.end() || !it->second) return nullptr;
    return it->second->template GetComponent<Item>();
  }

  // Adds objects from `start` in direction `step` while rows are in view; the last row reached.
  static int Fill(Handler& h, int start, int step) {
    int result = start;
    for (int i = start; i >= 0 && i < h.Count(); i += step) {
      if (!h.IsVisible(i)) break;
      if (!h.HasRow(i)) h.AddListItem(i, step == -1);
      result = i;
    }
    return result;
  }

  static void Recycle(Handler& h) {
    for (int i = h.topItemIndex; i <= h.bottomItemIndex; ++i) {
      if (h.IsVisible(i)) break;
      if (h.HasRow(i)) {
        h.RemoveListItem(i);
        ++h.topItemIndex;
      }
    }
    for (int i = h.bottomItemIndex; i >= h.topItemIndex; --i) {
      if (h.IsVisible(i)) break;
      if (h.HasRow(i)) {
        h.RemoveListItem(i);
        --h.bottomItemIndex;
      }
    }
    if (h.bottomItemIndex >= h.topItemIndex) return;
    // The view jumped past every row that had an object: look for the first row in view from
    // the side the list moved to.
    int i = h.topItemIndex < h.Count() ? h.topItemIndex : h.bottomItemIndex;
    if (i < 0 || i >= h.Count()) return;
    const int step = h.Offset() > -h.listItemPlaceholders.CenterY(i) ? +1 : -1;
    for (; i >= 0 && i < h.Count(); i += step)
      if (h.IsVisible(i)) {
        h.topItemIndex = h.bottomItemIndex = i;
        return;
      }
  }
};

template <class T>
class RecyclableListHandler {
  friend struct ListWindow<RecyclableListHandler>;

 public:
  using Item = RecyclableListItem<T>;

  std::vector<T> dataObjects;
  eng::Prefab listItemTemplate;
  eng::Ref<eng::RectTransform> listContainer;
  eng::Ref<eng::ScrollRect> listScrollRect;
  std::unique_ptr<ObjectPool> listItemPool;
  ListRows listItemPlaceholders;
  int topItemIndex = 0;
  int bottomItemIndex = 0;
  std::function<void(Item*)> OnListItemCreated;
  std::function<void(const T&)> OnListItemClicked;

  RecyclableListHandler(std::vector<T> data, eng::Prefab rowTemplate, eng::RectTransform* container,
                        eng::ScrollRect* scroll)
      : dataObjects(std::move(data)), listItemTemplate(std::move(rowTemplate)), listContainer(container),
        listScrollRect(scroll), self_(std::make_shared<RecyclableListHandler*>(this)) {
    eng::Transform* waiting = ObjectPool::CreatePoolContainer(container, "pool_container");
    listItemPool = std::make_unique<ObjectPool>(listItemTemplate, 0, waiting, ObjectPool::PoolBehaviour::Deactivate);
    ListGeometry::Read(listItemTemplate, container, waiting, listItemPlaceholders, itemSize_);
  }
  ~RecyclableListHandler() {
    if (listScrollRect && listener_) listScrollRect->onValueChanged.RemoveListener(listener_);
  }
  RecyclableListHandler(const RecyclableListHandler&) = delete;
  RecyclableListHandler& operator=(const RecyclableListHandler&) = delete;

  eng::Vector2 ListItemSize() const { return itemSize_; }

  void Setup() {
    if (listScrollRect && !listener_) {
      std::weak_ptr<RecyclableListHandler*> weak = self_;
      listener_ = listScrollRect->onValueChanged.AddListener([weak](eng::Vector2) {
        if (auto h = weak.lock()) (*h)->UpdateList(false);
      });
    }
    SyncPlaceholdersObjects();
    Reset();
  }

  void Reset() {
    if (listContainer) listContainer->anchoredPosition = {0, 0};
    for (int i : RowIndices()) RemoveListItem(i);
    UpdateList(true);
  }

  void UpdateDataObjects(std::vector<T> newData) {
    dataObjects = std::move(newData);
    SyncPlaceholdersObjects();
    Reset();
  }

  void Refresh() {
    for (int i = topItemIndex; i <= bottomItemIndex; ++i)
      if (Item* row = RowAt(i))
        if (i < static_cast<int>(dataObjects.size())) row->Setup(dataObjects[static_cast<size_t>(i)]);
  }

  // The row object shown for a data index, or null.
  Item* RowAt(int index) const { return ListWindow<RecyclableListHandler>::template Row<Item>(rows_, index); }
  int RowObjectCount() const { return static_cast<int>(rows_.size()); }

  void UpdateList(bool reset) { ListWindow<RecyclableListHandler>::Update(*this, reset); }

 private:
  int Count() const { return static_cast<int>(dataObjects.size()); }
  float Offset() const { return listContainer ? listContainer->anchoredPosition.y : 0; }
  bool IsVisible(int i) const {
    return i >= 0 && i < Count() && listItemPlaceholders.IsVisible(i, Offset(), ListGeometry::ViewHeight(listScrollRect.get()));
  }
  bool HasRow(int i) const { return rows_.count(i) > 0; }
  std::vector<int> RowIndices() const {
    std::vector<int> out;
    for (const auto& [i, r] : rows_) out.push_back(i);
    return out;
  }

  void SyncPlaceholdersObjects() {
    listItemPlaceholders.count = Count();
    for (int i : RowIndices())
      if (i >= Count()) RemoveListItem(i);
    ListGeometry::SizeContent(listContainer.get(), listItemPlaceholders);
  }


  void AddListItem(int index, bool addingOnTop) {
    (void)addingOnTop;
    bool instantiated = false;
    eng::GameObject* go = listItemPool->GetObject(listContainer.get(), instantiated);
    if (!go) return;
    Item* row = go->GetComponent<Item>();
    if (!row) {
      eng::Debug::LogError("[RecyclableListHandler] The row template has no list item component");
      ObjectPool::ReturnObjectToPool(go);
      return;
    }
    rows_[index] = go;
    ListGeometry::Place(go, listItemPlaceholders, index, itemSize_);
    const T& data = dataObjects[static_cast<size_t>(index)];
    row->Index = index;
    if (OnListItemClicked) {
      row->Data = data;
      std::weak_ptr<RecyclableListHandler*> weak = self_;
      row->OnListItemClicked = [weak](int, const std::any& d) {
        if (auto h = weak.lock()) (*h)->OnItemClicked(d);
      };
    }
    if (instantiated) {
      if (OnListItemCreated) OnListItemCreated(row);
      row->Initialize(data);
    }
    row->Setup(data);
  }

  void RemoveListItem(int index) {
    auto it = rows_.find(index);
    if (it == rows_.end()) return;
    eng::Ref<eng::GameObject> go = it->second;
    rows_.erase(it);
    if (!go) return;
    ObjectPool::ReturnObjectToPool(go.get());
    if (Item* row = go->template GetComponent<Item>()) row->Removed();
  }

  void OnItemClicked(const std::any& data) {
    if (OnListItemClicked)
      if (const T* d = std::any_cast<T>(&data)) OnListItemClicked(*d);
  }

  std::map<int, eng::Ref<eng::GameObject>> rows_;
  eng::Vector2 itemSize_{100, 100};
  std::shared_ptr<RecyclableListHandler*> self_;
  int listener_ = 0;
};

}  // namespace Kvo
