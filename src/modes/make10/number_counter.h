#pragma once
// The sum shown beside a row or above a column: a plain label up to the target, a marked one
// above it; a change of the sum gives it a little pop.
#include <string>

#include "board/trigger_animator.h"
#include "engine/object.h"
#include "engine/text.h"

class NumberCounter : public eng::Component {
 public:
  static inline const std::string On = "On";

  eng::Ref<eng::Text> label;
  eng::Ref<eng::Text> highlightedLabel;
  eng::Ref<TriggerAnimator> animator;
  int value = 0;

  void UpdateValue(int newValue, int maxValue);
  bool IsHighlighted() const;

  void Start() override;

 private:
  bool started_ = false;
};
