#pragma once
// A headless play scene for the HUD: the shared game fixture (fresh data folder and store, every
// global reset, off-screen display, an engine) at UTC+1, and a scene of a camera, a
// canvas, a small board that counts the hooks the HUD calls on it, and the HUD itself.
// "3_Play" and "2_Home" are registered as empty scenes so loads can be watched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "board/base_game_controller.h"
#include "board/brick_templates.h"
#include "core/game_state.h"
#include "board/theme_controller.h"
#include "core/data.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/user_progress.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/date_time.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/paths.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/ui_builder.h"
#include "platform/localization.h"
#include "platform/platform.h"
#include "platform/rewarded_ads.h"
#include "play/ctr_ui.h"
#include "play/play_hud.h"
#include "support/game_fixture.h"

// A board with numbered bricks kept in its saved state, counting the screen hooks.
class HookBoard : public BaseGameControllerT<GameState> {
 public:
  int tapToPlayShown = 0, tapToPlayHidden = 0, continues = 0, covered = 0, tutorialTaps = 0, goingHome = 0,
      homeSaves = 0;

  void Start() override {
    AllocateField();
    LoadOrCreateGameState();
    StartGame();
  }
  void StartGame() override {
    UndoBooster::ClearGame(field);
    const std::vector<int> saved = gameState->GetField();
    if (saved.size() != field.cells.size()) return;
    for (int x = 0; x < field.width; ++x)
      for (int y = 0; y < field.height; ++y)
        if (int n = saved[field.Index({x, y})]) Spawn({x, y}, n);
  }
  void SaveGame() override { UserProgress::Current().SaveGameState(gameObject()->name); }
  void OnLastChanceCompleted() override {}

  void SetTapToPlay(bool shown) override { ++(shown ? tapToPlayShown : tapToPlayHidden); }
  bool SupportsContinue() const override { return true; }
  void ContinueGame() override { ++continues; }
  void SetPopupCovered(bool c) override { covered += c ? 1 : 0; }
  void Click_ScreenBlocker_Tutorial() override { ++tutorialTaps; }
  void SetGoingHome(bool g) override { goingHome += g ? 1 : 0; }
  void Pause_GoHome_Save_Temp_GetStars_Multiple() override { ++homeSaves; }

  void Spawn(Vector2Int c, int number) {
    eng::GameObject* go = eng::GameObject::Instantiate(brickTemplate, fieldTransform.get());
    auto* brick = go->GetComponent<NumberedBrick>();
    eng::RectTransform* rt = brick->Rect();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = GetBrickPosition({float(c.x), float(c.y)});
    rt->sizeDelta = GetBrickSize();
    brick->SetNumber(number);
    brick->SetColorIndex(number - 1);
    field[c] = brick;
  }
};

class PlayTest : public GameFixture {
 protected:
  static inline const std::string kGameId = "Merged_Classic";

  void SetUp() override {
    GameFixture::SetUp();
    if (HasFatalFailure()) return;
    eng::Clock::SetFake(eng::DateTime(2026, 3, 16, 10, 0, 0).Millis() - eng::DateTime(1970, 1, 1).Millis(), 60);
    eng::SceneManager::Register(Data::scene_play, [] {});
    eng::SceneManager::Register(Data::scene_home, [] {});
  }

  // The play scene of a play type: camera, canvas, a 5 x 5 board named `gameId` and the HUD.
  // `bricks` are saved for the board before it starts (rows top first, 0 empty).
  CtrUI* OpenPlay(int gameMode = 0, std::vector<std::vector<int>> bricks = {}) {
    GameManager* gm = GameManager::Instance();
    gm->game_mode = gameMode;
    if (!bricks.empty()) SaveBoard(bricks);
    eng::GameObject* camera = eng::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<eng::Camera>()->backgroundColor = eng::Color::FromRGBA8(0xfb, 0xf4, 0xed);
    canvas = eng::UIBuilder::CreateCanvas("Canvas");
    using UB = eng::UIBuilder;
    // the launcher's board panel: 980 wide, centred 900 from the top, the board 44 inside
    eng::Image* panel = UB::AddImage("Board", canvas->transform(), UB::FromTopLeft(540, 900, 980, 980),
                                     eng::Sprite::Get("rounded_panel"), eng::Color(1, 1, 1, 0.96f));
    panel->type = eng::Image::Type::Sliced;
    eng::GameObject* area = UB::CreateObject("BoardArea", panel->transform(), UB::Anchored({0.5f, 0.5f}, {0, 10}, {892, 892}));
    eng::GameObject* fieldGo = UB::CreateObject("Field", area->transform(), UB::Stretch());
    eng::GameObject* boardGo = eng::GameObject::CreateUI(kGameId, area->transform());
    boardGo->SetActive(false);
    board = boardGo->AddComponent<HookBoard>();
    board->bricksCount = {5, 5};
    board->fieldTransform = fieldGo->rectTransform();
    board->brickTemplate = BrickTemplates::Numbered();
    boardGo->SetActive(true);
    ui = BuildPlayHud(canvas->transform());
    Frame();
    return ui;
  }

  void SaveBoard(const std::vector<std::vector<int>>& rows) {
    auto state = std::make_shared<GameState>();
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    state->field.assign(static_cast<size_t>(w * h), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) state->field[static_cast<size_t>(x * h + (h - 1 - y))] = rows[y][x];
    state->score = 1280;
    state->topScore = 5460;
    UserProgress::Current().SetGameState<GameState>(kGameId, state);
    UserProgress::Current().SaveGameState(kGameId);
  }

  // The saved game as the store holds it.
  GameState Stored(const std::string& id = kGameId) const {
    GameState s;
    EXPECT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString(id, ""), s));
    return s;
  }

  void Tap(eng::Vector2 canvasPoint) {
    eng::Input::InjectPointerDown(canvasPoint);
    Frame();
    eng::Input::InjectPointerUp(canvasPoint);
    Frame();
  }

  HookBoard* board = nullptr;
  CtrUI* ui = nullptr;
};
