#pragma once
// A row of a recyclable list: a clickable row that fills itself from a data object.
#include "ui/clickable_list_item.h"

namespace Kvo {

template <class T>
class RecyclableListItem : public ClickableListItem {
 public:
  // Once, when the row object is made.
  virtual void Initialize(const T& dataObject) = 0;
  // Each time it is shown for a data object.
  virtual void Setup(const T& dataObject) = 0;
  // When it goes back to the pool.
  virtual void Removed() = 0;
};

}  // namespace Kvo
