/*
 * Start collects the adapters, looks up the panel, lets InitDrawer set it up, then counts adapters
 * until all are initialized. Only then does OnAllAdaptersInitialized subscribe to the panel's
 * events, and subclasses ask for the first row count after that base call, so the request finds
 * its handlers. Panel requests go to each adapter, while a pull goes through an optional delay and
 * reaches the first adapter alone. In the pull entries rows change through the adapter's Data, and
 * without Data a request does nothing.
 */
#pragma once
// What starts a home list: it finds the list's adapters in the scene, takes the command panel
// from a linked object, waits until every adapter has started, wires the panel's count, add and
// remove events to the list's data and asks for the first row count. The level map's and the
// leaderboard's entries also answer a pull-to-refresh release by re-setting the rows, so every
// row rebinds from the newest stored progress.
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/task.h"
#include "home/lists/collection_grid.h"
#include "home/lists/drawer_command_panel.h"
#include "home/lists/leaderboard_grid.h"
#include "home/lists/level_map_grid.h"
#include "home/lists/list_model.h"

namespace lists {

// Drives adapters of one type. Subclasses override InitDrawer to set up the panel and the three
// request hooks to act on it; the hooks do nothing here.
template <class Adapter>
class ListSceneEntry : public eng::Component {
 public:
  eng::Ref<eng::GameObject> drawerCommandPanel;
  // The adapters this entry drives; empty: every adapter of the type in the scene.
  std::vector<eng::Ref<Adapter>> adapters;

  int InitializedAdapters() const { return _InitializedAdapters; }
  DrawerCommandPanel* Drawer() const { return _Drawer.get(); }
  const std::vector<eng::Ref<Adapter>>& Adapters() const { return _Adapters; }

  void Start() override {
    InitAdapters();
    _Drawer = drawerCommandPanel ? drawerCommandPanel->GetComponent<DrawerCommandPanel>() : nullptr;
    // Returning here leaves no adapter subscription behind, so OnAllAdaptersInitialized is not
    // reached when no panel was found.
    if (!_Drawer) {
      eng::Debug::LogError("[ListSceneEntry] " + gameObject()->name + " has no command panel; its list does not start");
      return;
    }
    InitDrawer();
    _InitializedAdapters = 0;
    // An adapter may have started before this entry or may start later: the first kind is counted
    // now, the second through its Initialized event. With two adapters, one already started, the
    // count is 1 after the loop and the event brings it to 2.
    for (auto& a : _Adapters) {
      if (!a) continue;
      if (a->IsInitialized()) {
        ++_InitializedAdapters;
        continue;
      }
      // Add returns the id only after the handler is built, so the handler reads it from a shared
      // box that is filled by the time the event is raised. It then removes itself, so an adapter
      // is counted once.
      auto id = std::make_shared<int>(0);
      eng::Ref<ListSceneEntry> self(this);
      eng::Ref<Adapter> adapter = a;
      *id = a->Initialized.Add([self, adapter, id] {
        if (adapter) adapter->Initialized.Remove(*id);
        if (self) self->OnAdapterInitialized();
      });
    }
    // Covers the case where no event is left to wait for. With no adapters at all this compares 0
    // with 0 and starts at once.
    if (_InitializedAdapters == static_cast<int>(_Adapters.size())) OnAllAdaptersInitialized();
  }

 protected:
  virtual void InitDrawer() {}
  virtual void OnAllAdaptersInitialized() {
    eng::Ref<ListSceneEntry> self(this);
    _Drawer->AddItemRequested.Add([self](int index) {
      if (self)
        for (auto& a : self->_Adapters) self->OnAddItemRequested(a.get(), index);
    });
    _Drawer->RemoveItemRequested.Add([self](int index) {
      if (self)
        for (auto& a : self->_Adapters) self->OnRemoveItemRequested(a.get(), index);
    });
    _Drawer->ItemCountChangeRequested.Add([self](int count) {
      if (self)
        for (auto& a : self->_Adapters) self->OnItemCountChangeRequested(a.get(), count);
    });
  }
  virtual void OnAddItemRequested(Adapter* adapter, int index) { (void)adapter, (void)index; }
  virtual void OnRemoveItemRequested(Adapter* adapter, int index) { (void)adapter, (void)index; }
  virtual void OnItemCountChangeRequested(Adapter* adapter, int newCount) { (void)adapter, (void)newCount; }

  std::vector<ListAdapter*> AdapterPointers() const {
    std::vector<ListAdapter*> out;
    for (auto& a : _Adapters)
      if (a) out.push_back(a.get());
    return out;
  }

  std::vector<eng::Ref<Adapter>> _Adapters;
  eng::Ref<DrawerCommandPanel> _Drawer;
  int _InitializedAdapters = 0;

 private:
  void InitAdapters() {
    _Adapters.clear();
    if (!adapters.empty()) {
      _Adapters = adapters;
      return;
    }
    for (Adapter* a : eng::Object::FindObjectsOfType<Adapter>()) _Adapters.emplace_back(a);
  }
  void OnAdapterInitialized() {
    if (++_InitializedAdapters == static_cast<int>(_Adapters.size())) OnAllAdaptersInitialized();
  }
};

// The values are toggle indices: the ToggleChanged handler casts its index straight to this enum,
// so the order here and the captions in InitDrawer must match.
enum class OnPullAction { REFRESH = 0, INSERT_FEW_AT_EDGE = 1, INSERT_MANY_AT_EDGE = 2 };

// The level map's and the leaderboard's entry: placeholders for rows, a pull to refresh.
template <class Adapter>
class PullListSceneEntry : public ListSceneEntry<Adapter> {
  using Base = ListSceneEntry<Adapter>;

 public:
  static constexpr int FEW_ITEMS_FOR_INSERT = 0;
  static constexpr int MANY_ITEMS_FOR_INSERT = 0;

  OnPullAction PullAction() const { return _OnPullAction; }
  LabelWithToggles* PullActionToggles() const { return _OnPullActionTogglesPanel; }

  // Bound to the list's pull-to-refresh release: +1 from the start edge, -1 from the end.
  void OnPullReleased(int sign) {
    if (_OnPullAction == OnPullAction::REFRESH) {
      // The count is taken at release, before the delay, so the reset brings back as many rows as
      // the first adapter had then.
      const int count = FirstCount();
      eng::Ref<PullListSceneEntry> self(this);
      this->StartCoroutine(FetchItemModelsFromServer(count, [self](std::vector<MyModel> models) {
        if (self) self->OnReceivedNewModelsForReset(std::move(models));
      }));
      return;
    }
    const int count = _OnPullAction == OnPullAction::INSERT_FEW_AT_EDGE ? FEW_ITEMS_FOR_INSERT : MANY_ITEMS_FOR_INSERT;
    const bool atEnd = sign < 0;
    eng::Ref<PullListSceneEntry> self(this);
    this->StartCoroutine(FetchItemModelsFromServer(count, [self, atEnd](std::vector<MyModel> models) {
      if (self) self->OnReceivedNewModelsForInsert(std::move(models), atEnd);
    }));
    // Sent right away, without waiting for the fetch above, which may still be in its delay.
    if (this->_Drawer) this->_Drawer->RequestRefreshItemCountToSpecified();
  }

 protected:
  void InitDrawer() override {
    DrawerCommandPanel* d = this->_Drawer.get();
    d->Init(this->AdapterPointers(), true, false, true, true, true, true);
    if (d->serverDelaySetting) d->serverDelaySetting->text = "1";
    d->RequestGallerySetting(0);
    _OnPullActionTogglesPanel = d->AddLabelWithTogglesPanel(
        "On release pull: ",
        {"Refresh", "+" + std::to_string(FEW_ITEMS_FOR_INSERT), "+" + std::to_string(MANY_ITEMS_FOR_INSERT)});
    // First among the settings.
    d->settingsOrder.pop_back();
    // This counts on the new panel's label being the last entry: taking it off the end and putting
    // it in front turns a, b, label into label, a, b.
    d->settingsOrder.insert(d->settingsOrder.begin(), _OnPullActionTogglesPanel->mainLabel);
    eng::Ref<PullListSceneEntry> self(this);
    _OnPullActionTogglesPanel->ToggleChanged.Add([self](int index, bool isOn) {
      if (!self || !isOn) return;
      self->_OnPullAction = static_cast<OnPullAction>(index);
      // The freeze option applies to a refresh; a pull that inserts picks the fixed edge by its
      // side instead.
      if (self->_Drawer && self->_Drawer->freezeContentEndEdgeToggle)
        self->_Drawer->freezeContentEndEdgeToggle->visible = self->_OnPullAction == OnPullAction::REFRESH;
    });
    _OnPullActionTogglesPanel->Set(1, true);
  }

  void OnAllAdaptersInitialized() override {
    Base::OnAllAdaptersInitialized();
    this->_Drawer->RequestChangeItemCountToSpecified();
    this->_Drawer->RequestScrollToSpecified_Rank_InitialShow();
  }

  void OnAddItemRequested(Adapter* a, int index) override {
    if (a && a->Data) a->Data->InsertOne(index, CreateRandomModel(), Freeze());
  }
  void OnRemoveItemRequested(Adapter* a, int index) override {
    if (a && a->Data && a->Data->Count() > 0) a->Data->RemoveItems(index, 1, Freeze());
  }
  void OnItemCountChangeRequested(Adapter* a, int newCount) override {
    if (a && a->Data) a->Data->ResetItems(CreateRandomModels(ClampCount(newCount)), Freeze());
  }
  // The most rows the list can show; the level map has one per level.
  virtual int ClampCount(int count) const { return std::max(count, 0); }

  // Makes the rows locally after the panel's delay; a zero or missing delay means no wait. The
  // arguments are passed by value and the panel is read only before the wait, so what follows uses
  // the coroutine's own copies.
  eng::Task FetchItemModelsFromServer(int count, std::function<void(std::vector<MyModel>)> onDone) {
    const int delay = this->_Drawer && this->_Drawer->serverDelaySetting ? this->_Drawer->serverDelaySetting->InputFieldValueAsInt() : 0;
    if (delay > 0) co_await eng::Delay(static_cast<float>(delay));
    onDone(CreateRandomModels(count));
  }

  void OnReceivedNewModelsForReset(std::vector<MyModel> models) {
    if (Adapter* a = First(); a && a->Data) a->Data->ResetItems(std::move(models), Freeze());
  }
  void OnReceivedNewModelsForInsert(std::vector<MyModel> models, bool atEnd) {
    Adapter* a = First();
    if (!a || !a->Data) return;
    // The count is read on arrival, since rows may have changed during the delay. With 50 rows an
    // end pull inserts at 50 and leaves the end edge free; a start pull inserts at 0 with the end
    // edge frozen, so the rows below keep their place on screen.
    const int index = atEnd ? a->Data->Count() : 0;
    a->Data->InsertItems(index, std::move(models), !atEnd);
  }

 private:
  Adapter* First() const { return this->_Adapters.empty() ? nullptr : this->_Adapters.front().get(); }
  int FirstCount() const {
    Adapter* a = First();
    return a && a->Data ? a->Data->Count() : 0;
  }
  bool Freeze() const {
    return this->_Drawer && this->_Drawer->freezeContentEndEdgeToggle && this->_Drawer->freezeContentEndEdgeToggle->isOn;
  }

  LabelWithToggles* _OnPullActionTogglesPanel = nullptr;
  OnPullAction _OnPullAction = OnPullAction::INSERT_FEW_AT_EDGE;
};

class LevelMapGridLumoSceneEntry : public PullListSceneEntry<LevelMapGridLumo> {
 protected:
  // Row i shows level M - i: rows past the first level would show levels 0 and below.
  int ClampCount(int count) const override;
};

class LeaderboardGridLumoSceneEntry : public PullListSceneEntry<LeaderboardGridLumo> {};

class CollectionGridLumoSceneEntry : public ListSceneEntry<CollectionGridLumo> {
 protected:
  void InitDrawer() override {
    _Drawer->Init(AdapterPointers(), true, false, false, false, false, false);
    _Drawer->RequestGallerySetting(0);
  }
  void OnAllAdaptersInitialized() override {
    ListSceneEntry::OnAllAdaptersInitialized();
    _Drawer->RequestChangeItemCountToSpecified();
  }
  // The requested number is ignored: the request serves only as the signal to call ResetYears.
  void OnItemCountChangeRequested(CollectionGridLumo* adapter, int) override {
    if (adapter) adapter->ResetYears();
  }
};

}  // namespace lists
