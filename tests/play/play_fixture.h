#pragma once
// The play scene built headless from the designers' presets, with the test board registered
// under the merge board's template path.
#include <string>

#include "board/game_starter.h"
#include "board/launch_fixture.h"
#include "core/data.h"
#include "play/play_scene.h"

class PlaySceneTest : public LaunchTest {
 protected:
  static constexpr const char* kMergeTemplate = "Boards/GameController_Merged";

  void SetUp() override {
    LaunchTest::SetUp();
    eng::PrefabRegistry::Register(kMergeTemplate, TemplateBoardPrefab());
    RegisterPlayScene();
  }

  // "3_Play" in that play type, past the launcher's start and the board's.
  GameStarter* Load(int gameMode) {
    SetPlayType(gameMode);
    eng::SceneManager::LoadScene(Data::scene_play);
    // the scene's HUD offers these screens; the tests record them instead, unless they watch the HUD
    if (recordScreens) LaunchServices::Slot::Install(nullptr, &screens);
    Frame(2);
    starter = eng::Object::FindObjectOfType<GameStarter>();
    return starter;
  }
  TemplateBoard* Board() const { return starter ? dynamic_cast<TemplateBoard*>(starter->currentGame.get()) : nullptr; }

  // Canvas pixels (top-left origin) of a cell's centre, and of the booster buttons.
  static eng::Vector2 Cell(int x, int y) {
    const float cell = (PlayScene::kBoardSize - 2 * PlayScene::kBoardInset) / 5.f;
    const float left = PlayScene::kBoardCentre.x - 2.5f * cell;
    const float bottom = PlayScene::kBoardCentre.y - PlayScene::kBoardLift + 2.5f * cell;
    return {left + cell * (x + 0.5f), bottom - cell * (y + 0.5f)};
  }
  static eng::Vector2 BoosterAt(int i) {
    return {540.f + (i - 1) * PlayScene::kBoosterSpacing, PlayScene::kBoostersRowY};
  }

  GameStarter* starter = nullptr;
  bool recordScreens = true;
};
