#pragma once
// A list row that reports its clicks with its index and data.
#include <any>
#include <functional>

#include "engine/button.h"
#include "engine/text.h"
#include "ui/ui_widget.h"

namespace Kvo {

class ClickableListItem : public UIWidget {
 public:
  using Clicked = std::function<void(int index, const std::any& data)>;

  int Index = 0;
  std::any Data;
  Clicked OnListItemClicked;

  // The object's button, found on first use.
  eng::Button* Btn();
  void Start() override;
  void OnButtonClicked();

 private:
  eng::Ref<eng::Button> button_;
  bool looked_ = false;
};

class HighlightLetterButton : public ClickableListItem {
 public:
  eng::Ref<eng::Text> letterText;
  void Setup(const std::string& letter) {
    if (letterText) letterText->text = letter;
  }
};

}  // namespace Kvo
