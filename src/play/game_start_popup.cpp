/*
 * Shows one picture out of a prepared row, picked by the player's stage level. Build creates the
 * pictures hidden and stores them in level order; at every showing CheckNewBlock_Level hides them
 * again and switches on the one PictureIndex names. Modes other than 0 get no picture.
 */
#include "play/game_start_popup.h"

#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "core/user_progress.h"
#include "engine/ui_builder.h"
#include "board/classic_stages.h"
#include "ui/ui_style.h"

namespace Kvo {

namespace {
using UB = eng::UIBuilder;
}

// Levels count from 1 and indices from 0. With 10 pictures, level 4 gives 3, level 14 gives min(9,
// 13) = 9, and a level of 0 or less is raised to index 0.
int GameStartPopup::PictureIndex(int stageLevel, int count) {
  if (count <= 0) return -1;
  return std::min(count - 1, std::max(0, stageLevel - 1));
}

void GameStartPopup::OnShowing(const PopupData& inData) {
  Popup::OnShowing(inData);
  CheckNewBlock_Level();
}

void GameStartPopup::CheckNewBlock_Level() {
  // The popup object can be shown again, so the picture of an earlier showing must go before the
  // next is chosen; otherwise two could overlap.
  for (auto& picture : NewBlock_Level)
    if (picture) picture->SetActive(false);
  GameManager* gm = GameManager::Instance();
  gameMode = gm ? gm->game_mode : 0;
  if (gameMode != 0) return;
  const int i = PictureIndex(UserProgress::Current().Stage_Level(), static_cast<int>(NewBlock_Level.size()));
  // The test for -1 comes before the cast to size_t, which would turn it into a huge index.
  if (i >= 0 && NewBlock_Level[static_cast<size_t>(i)]) NewBlock_Level[static_cast<size_t>(i)]->SetActive(true);
}

GameStartPopup* GameStartPopup::Build(eng::Transform* parent) {
  eng::GameObject* root = UB::CreateObject("Popup_Game_Start", parent, UB::Stretch());
  root->SetActive(false);
  UiStyle::AddDimmer(root->transform());
  eng::GameObject* container = UB::CreateObject("Container", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 40}, {820, 900}));
  eng::Transform* p = UiStyle::AddPanel("Panel", container->transform(), UB::Stretch())->transform();
  auto* popup = root->AddComponent<GameStartPopup>();
  popup->animType = AnimType::Zoom;
  popup->animDuration = 0.3f;
  popup->animCurve = ZoomCurve();
  popup->animContainer = container->rectTransform();
  eng::Ref<GameStartPopup> self(popup);
  UiStyle::AddLocalizedLabel("Title", p, UB::Anchored({0.5f, 1}, {0, -110}, {700, 110}), "Start_NewBlock_ID", 66);
  // One picture per stage level: the star number that stage brings, on a glowing tile.
  for (int i = 0; i < kPictures; ++i) {
    eng::GameObject* pic = UB::CreateObject("NewBlock_Level_" + std::to_string(i + 1), p,
                                            UB::Anchored({0.5f, 0.5f}, {0, 20}, {360, 360}));
    UB::AddImage("Glow", pic->transform(), UB::Stretch(-80, -80, -80, -80), eng::Sprite::Get("circle_soft"),
                 eng::Color::FromRGBA8(0xff, 0xe2, 0x8a))->raycastTarget = false;
    eng::Image* tile = UB::AddImage("Tile", pic->transform(), UB::Stretch(), eng::Sprite::Get("rounded_tile"),
                                    eng::Color::FromRGBA8(0xff, 0xb8, 0x4d));
    tile->raycastTarget = false;
    UiStyle::AddLabel("Number", tile->transform(), UB::Stretch(),
                      std::to_string(ClassicStages::NumberForStarsForStage(i + 1)), 170, eng::Color::white())
        ->raycastTarget = false;
    pic->SetActive(false);
    // The position in this list is what PictureIndex returns, so picture i must be the one drawn
    // for stage level i + 1.
    popup->NewBlock_Level.push_back(pic);
  }
  UiStyle::AddPillButton("ButtonOk", p, UB::Anchored({0.5f, 0}, {0, 110}, {480, 140}), UiStyle::Warm(), "Start_Ok_ID", true,
                         [self] {
                           if (self) self->Hide(false);
                         });
  return popup;
}

}  // namespace Kvo
