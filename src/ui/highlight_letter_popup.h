#pragma once
// A popup of letter buttons; choosing one closes it with that letter.
#include <memory>
#include <string>

#include "ui/object_pool.h"
#include "ui/popup.h"

namespace Kvo {

class HighlightLetterPopup : public Popup {
 public:
  eng::Prefab letterButtonTemplate;
  eng::Ref<eng::Transform> letterButtonContainer;
  eng::Ref<eng::GameObject> noLettersToShow;
  std::unique_ptr<ObjectPool> letterButtonPool;

  void Initialize() override;
  void OnShowing(const PopupData& inData) override;
  void OnLetterButtonSelected(int index, const std::string& letter);
};

}  // namespace Kvo
