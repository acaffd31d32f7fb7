#pragma once
// A level-complete popup of the framework that no screen of the game opens.
#include <string>

#include "engine/image.h"
#include "engine/task.h"
#include "engine/text.h"
#include "ui/popup.h"

namespace Kvo {

class PackLevelCompletePopup : public Popup {
 public:
  eng::Ref<eng::Text> gameNameText, gameLevelText, playerLevelText;
  eng::Ref<eng::Image> playerLevelProgressBar;
  eng::Ref<eng::RectTransform> coinsFromMarker;

  void OnShowing(const PopupData& inData) override { (void)inData; }
  void OnNextLevelClicked() { Hide(false, PopupData{std::string("next-level")}); }
  eng::Task StartLevelUpAnimation(float waitDelay);
};

}  // namespace Kvo
