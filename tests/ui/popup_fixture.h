#pragma once
// Popups registered in a scene's PopupManager, and a stand-in board that records what the popup
// frameworks ask of it.
#include <string>
#include <utility>
#include <vector>

#include "core/game_manager.h"
#include "core/play_manager.h"
#include "engine/image.h"
#include "board/base_game_controller.h"
#include "play/popup_board_link.h"
#include "ui/popup_manager.h"
#include "ui_test.h"

// A board that keeps the flags the popup frameworks drive, the way the board modes keep them:
// the stage moves on once per stage-up, and only after the level-complete flow raised it.
class FakeBoard : public BaseGameController {
 public:
  bool covered = false;
  bool isLevelComplete = false;
  bool isLevelComplete_Popup = false;
  int resets = 0;
  void StartGame() override {}
  void SaveGame() override {}
  void OnLastChanceCompleted() override {}
  void BoosterExecute(eng::Component*) override {}
  void SaveGameState() override {}
  void SetPopupCovered(bool c) override { covered = c; }
  bool IsLevelComplete() const override { return isLevelComplete; }
  // the play scene's HUD passes the popups' reports on to the board; this scene has no HUD
  void Awake() override {
    BaseGameController::Awake();
    gameObject()->AddComponent<PopupBoardLink>();
  }
  void OnLevelCompletePopupHidden() override {
    if (!isLevelComplete_Popup) return;
    ++resets;
    isLevelComplete = isLevelComplete_Popup = false;
  }
};

class PopupTest : public UiTest {
 protected:
  // A plain popup object with a panel to zoom.
  Kvo::Popup* MakePopup(const std::string& name, float duration = 0.2f,
                        Kvo::Popup::AnimType type = Kvo::Popup::AnimType::Fade) {
    eng::GameObject* go = Box(name, 540, 960, 1080, 1920);
    eng::UIBuilder::AddImage("Panel", go->transform(), eng::UIBuilder::Anchored({0.5f, 0.5f}, {}, {600, 400}));
    auto* p = go->AddComponent<Kvo::Popup>();
    p->animDuration = duration;
    p->animType = type;
    p->animContainer = go->transform()->GetChild(0)->gameObject()->rectTransform();
    p->animCurve = Kvo::Popup::ZoomCurve();
    return p;
  }

  Kvo::PopupManager* MakeManager(std::vector<std::pair<std::string, Kvo::Popup*>> popups) {
    eng::GameObject* go = eng::GameObject::Create("PopupManager");
    go->SetActive(false);
    auto* m = go->AddComponent<Kvo::PopupManager>();
    for (auto& [id, p] : popups) m->popupInfos.push_back({id, p});
    go->SetActive(true);
    return m;
  }

  FakeBoard* MakePlayScene() {
    PlayManager::Instance()->sceneType = SceneType::Play;
    GameManager::Instance()->game_mode = 0;
    return eng::GameObject::Create("Board")->AddComponent<FakeBoard>();
  }
};
