#pragma once
// Lifts one object above the booster blocker: its own canvas with its own sorting order draws it
// and takes its touches above the rest of the screen. Hide lowers it again.
#include "engine/canvas.h"
#include "engine/object.h"

class SortingOrderApplier : public eng::Component {
 public:
  void Awake() override;
  bool WantsUpdate() const override { return false; }

  // Lifting an object that is already lifted only changes its order.
  void SetSortingOrder(int order);
  void Hide();
  bool IsLifted() const { return lifted_; }

 private:
  // A canvas the object had before it was ever lifted is kept and restored, not destroyed.
  eng::Ref<eng::Canvas> canvas_;
  bool ownCanvas_ = false;
  bool lifted_ = false;
  bool savedOverride_ = false;
  int savedOrder_ = 0;
};
