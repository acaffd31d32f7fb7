/*
 * Closes a popup with the chosen letter as its data. Initialize makes the button pool, and
 * OnShowing returns all buttons to it, so none stay from an earlier showing.
 */
#include "ui/highlight_letter_popup.h"

namespace Kvo {

void HighlightLetterPopup::Initialize() {
  Popup::Initialize();
  letterButtonPool = std::make_unique<ObjectPool>(letterButtonTemplate, 1, letterButtonContainer.get(),
                                                  ObjectPool::PoolBehaviour::Deactivate);
}

void HighlightLetterPopup::OnShowing(const PopupData& inData) {
  Popup::OnShowing(inData);
  if (letterButtonPool) letterButtonPool->ReturnAllObjectsToPool();
}

void HighlightLetterPopup::OnLetterButtonSelected(int index, const std::string& letter) {
  (void)index;
  Hide(false, PopupData{letter});
}

}  // namespace Kvo
