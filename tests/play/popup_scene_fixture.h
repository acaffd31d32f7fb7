#pragma once
// PopupPlayTest plus a play scene as the popups see it: a canvas with the popup manager, the HUD with
// its screen blocker, a board that counts its continues, and the game popups built on top.
#include <string>

#include "board/base_game_controller.h"
#include "core/game_state.h"
#include "engine/ui_builder.h"
#include "platform/haptics.h"
#include "platform/rewarded_ads.h"
#include "play/ctr_ui.h"
#include "play/play_popups.h"
#include "play_popup_fixture.h"
#include "ui/popup_manager.h"

class ContinueBoard : public BaseGameControllerT<GameState> {
 public:
  int continues = 0;
  bool supportsContinue = true;
  void StartGame() override {}
  void SaveGame() override {}
  void OnLastChanceCompleted() override {}
  bool SupportsContinue() const override { return supportsContinue; }
  void ContinueGame() override { ++continues; }
};

class PopupSceneTest : public PopupPlayTest {
 protected:
  void SetUp() override {
    PopupPlayTest::SetUp();
    eng::Settings::Override("ads.duration", "1");
    gm = StartedManager();
    canvas = eng::UIBuilder::CreateCanvas("Canvas");
    canvas->AddComponent<Kvo::PopupManager>();
    eng::GameObject* hud = eng::UIBuilder::CreateObject("CtrUI", canvas->transform(), eng::UIBuilder::Stretch());
    ui = hud->AddComponent<CtrUI>();
    ui->ScreenBlocker = eng::UIBuilder::CreateObject("ScreenBlocker", canvas->transform(), eng::UIBuilder::Stretch());
    board = eng::GameObject::Create("Merged_Classic")->AddComponent<ContinueBoard>();
    BuildPlayPopups(canvas->transform());
    engine->StepFrames(2);
  }

  Kvo::PopupManager* Manager() const { return Kvo::PopupManager::Current(); }

  GameManager* gm = nullptr;
  CtrUI* ui = nullptr;
  ContinueBoard* board = nullptr;
};
