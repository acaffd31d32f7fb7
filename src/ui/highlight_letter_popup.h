#pragma once
// A popup of letter buttons; choosing one closes it with that letter.
#include <memory>
#include <string>

#include "engine/image.h"
#include "engine/task.h"
#include "engine/text.h"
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

class PackLevelCompletePopup : public Popup {
 public:
  eng::Ref<eng::Text> gameNameText, gameLevelText, playerLevelText;
  eng::Ref<eng::Image> playerLevelProgressBar;
  eng::Ref<eng::RectTransform> coinsFromMarker;

  void OnShowing(const PopupData& inData) override { (void)inData; }
  void OnNextLevelClicked() { Hide(false, PopupData{std::string("next-level")}); }
  eng::Task StartLevelUpAnimation(float waitDelay);
};

// Its show and hide hooks add nothing; the hide still leaves the manager's list, so a closed
// one never keeps the board covered.
class RewardAdGrantedPopup : public Popup {
 public:
  eng::Ref<eng::Text> coinsRewardedText;
  int coinsRewarded = 0;
  void OnShowing(const PopupData& inData) override { (void)inData; }
};

}  // namespace Kvo
