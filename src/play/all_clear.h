#pragma once
// The all-clear bonus display: its title and "+100" pop in.
#include "engine/image.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/text.h"

class AllClear : public eng::Component {
 public:
  static constexpr int kBonus = 100;

  eng::Ref<eng::Image> textAllClear;
  eng::Ref<eng::Text> textScore;

  void UIReset();
  void Show();
  eng::Task ShowCo();
  void Hide();
  bool WantsUpdate() const override { return false; }
};
