#pragma once
// The popup "game_start": the picture of the new block of the current Classic stage level.
#include <vector>

#include "engine/object.h"
#include "ui/popup.h"

namespace Kvo {

class GameStartPopup : public Popup {
 public:
  static constexpr const char* kPopupId = "game_start";
  static constexpr int kPictures = 10;

  std::vector<eng::Ref<eng::GameObject>> NewBlock_Level;
  int gameMode = 0;

  // Which picture a Classic stage level shows: level 1 the first, beyond the list the last;
  // -1 with no pictures.
  static int PictureIndex(int stageLevel, int count);
  static GameStartPopup* Build(eng::Transform* parent);

  void OnShowing(const PopupData& inData) override;
  void CheckNewBlock_Level();
};

}  // namespace Kvo
