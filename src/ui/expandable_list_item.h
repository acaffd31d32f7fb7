#pragma once
// A row of an expandable list: one row at a time can grow taller with an animation.
#include <memory>

#include "ui/ui_widget.h"

namespace Kvo {

template <class T>
class ExpandableListHandler;

template <class T>
class ExpandableListItem : public UIWidget {
 public:
  int Index = 0;
  bool IsExpanded = false;

  // The row's controller, or null once it is gone.
  ExpandableListHandler<T>* Handler() const {
    auto h = handler_.lock();
    return h ? *h : nullptr;
  }
  void SetHandler(std::weak_ptr<ExpandableListHandler<T>*> h) { handler_ = std::move(h); }

  virtual void Initialize(const T& dataObject) = 0;
  virtual void Setup(const T& dataObject, bool isExpanded) = 0;
  virtual void Collapsed() = 0;
  virtual void Removed() = 0;
  virtual void ItemClicked() = 0;

  void Expand(float extraHeight) {
    if (auto* h = Handler()) h->ExpandListItem(Index, extraHeight);
  }
  void Collapse() {
    if (auto* h = Handler()) h->CollapseListItem(Index, false);
  }
  bool WantsUpdate() const override { return false; }

 private:
  std::weak_ptr<ExpandableListHandler<T>*> handler_;
};

}  // namespace Kvo
