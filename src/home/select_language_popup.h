#pragma once
// The language popup ("select_language"): steps through the game's languages, shows the
// current one by name, and stores it only when the player saves.
#include "engine/text.h"
#include "ui/popup.h"

namespace Kvo {

class SelectLanguagePopup : public Popup {
 public:
  eng::Ref<eng::Text> languageText;
  eng::Ref<eng::Text> prevText;
  eng::Ref<eng::Text> nextText;
  eng::Ref<eng::Text> saveText;

  void Start() override { RefreshTexts(); }
  void OnShowing(const PopupData& inData) override;
  void NextLanguage();
  void PrevLanguage();
  void SaveLanguage();

  static SelectLanguagePopup* Build(eng::Transform* parent);

 private:
  void RefreshTexts();
};

}  // namespace Kvo
