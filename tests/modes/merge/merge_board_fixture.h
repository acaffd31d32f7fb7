#pragma once
// The play scene headless, with the merge board its launcher makes from the game preset of the
// play type: an engine with its off-screen display, a fresh data folder and preference store,
// the fake clock at 2026-03-16 10:00, the app state past its start-up, and a HUD stand-in that
// records what the board asked of the screens. Pieces are dragged with injected touches at
// canvas pixels (1080 x 1920, y down) taken from where the field and the piece really are.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/boosters_controller.h"
#include "board/destroy_vfx.h"
#include "board/theme_controller.h"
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
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/ui_builder.h"
#include "modes/merge/game_controller_merged.h"
#include "modes/merge/merge_board_prefab.h"
#include "board/board_screens.h"
#include "play/ctr_ui.h"
#include "play/play_scene.h"
#include "platform/analytics_a.h"
#include "platform/analytics_b.h"
#include "platform/data_folder.h"
#include "platform/platform.h"
#include "support/board_text.h"
#include "support/scripted_random.h"
#include "support/game_fixture.h"

// What the board asked of the HUD, the popups and the overlay.
class RecordingScreens : public BoardScreens {
 public:
  int tapToPlayOpened = 0, tapToPlayClosed = 0, boostersUpdated = 0, lastChanceCompleted = 0, coinGemShown = 0;
  std::map<Panel, bool> panels;
  std::map<Caption, bool> captionsShown;
  std::map<Caption, std::string> captions;
  std::vector<std::string> popups;
  std::vector<int> scoreComments;
  eng::Ref<eng::GameObject> popupGameComplete;  // stands in for the HUD's level-complete popup
  int popupGameCompleteShown = 0;

  void Open_ScreenTapToPlay() override { ++tapToPlayOpened; }
  void Close_ScreenTapToPlay() override { ++tapToPlayClosed; }
  void SetPanelActive(Panel p, bool active) override { panels[p] = active; }
  void SetCaptionActive(Caption c, bool active) override { captionsShown[c] = active; }
  void SetCaptionText(Caption c, const std::string& text) override { captions[c] = text; }
  void UpdateBoosters() override {
    ++boostersUpdated;
    BoardScreens::UpdateBoosters();
  }
  void GameContinue_LastChanceComplete() override { ++lastChanceCompleted; }
  void ShowCoinGem() override { ++coinGemShown; }
  void ShowPopup(const std::string& id) override { popups.push_back(id); }
  void ShowScoreComment(int stars) override { scoreComments.push_back(stars); }
  bool ShowPopup_Game_Complete() override {
    eng::GameObject* popup = popupGameComplete.get();
    if (!popup) return false;
    ++popupGameCompleteShown;
    popup->SetActive(true);
    return true;
  }
};

class MergeBoardTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    RegisterMergeBoardPrefab();
    ThemeController::Instance().SetCurrentTheme(nullptr);
    BuildScene();
    StartApp();
  }

  // The app state past its start-up (which sets the challenge date and the level map's size),
  // with the first analytics service ready.
  void StartApp() {
    GameManager* app = GameManager::Instance();
    engine->StepFrames(1, kDt);
    engine->StepSeconds(0.25f, kDt);
    for (int i = 0; i < 600 && !app->firebaseInitialized; ++i) {
      engine->StepFrames(1, kDt);
    }
    ASSERT_TRUE(app->firebaseInitialized);
  }

  void TearDown() override {
    BoardScreens::Slot::Uninstall(&screens);
    GameFixture::TearDown();
  }

  void BuildScene() {
    hud = eng::GameObject::CreateUI("HUD");
    eng::GameObject* popup = eng::GameObject::CreateUI("Popup_Game_Complete", hud->transform());
    popup->SetActive(false);
    screens.popupGameComplete = popup;
    BoardScreens::Slot::Install(hud, &screens);
  }

  // The app state a board set-up reads.
  GameManager* App() { return GameManager::Instance(); }

  // Saves a Classic board (rows top first) with its piece, as if a game had been left there.
  void SaveBoard(const std::string& gameId, const std::vector<std::string>& rows, std::vector<int> piece,
                 int score = 0) {
    GameState state;
    state.field = BoardFromRows(rows).cells;
    state.nextBricks = std::move(piece);
    state.score = state.topScore = score;
    eng::PlayerPrefs::SetString(gameId, eng::Json::ToString(state));
  }

  // The play scene of that play type; its launcher makes the board, which then starts.
  GameController_Merged* MakeBoard(int gameMode, const std::string& gameId = "Merged_Classic") {
    App()->game_mode = gameMode;
    BuildPlayScene();
    // These tests watch the board alone: the HUD and its screens stay out of the way.
    if (auto* ui = eng::Object::FindObjectOfType<CtrUI>()) ui->gameObject()->SetActive(false);
    BoardScreens::Slot::Install(hud, &screens);
    Frame();  // the launcher makes the board
    board = dynamic_cast<GameController_Merged*>(BaseGameController::Current());
    EXPECT_NE(board, nullptr);
    if (!board) return nullptr;
    EXPECT_EQ(board->gameObject()->name, gameId);
    board->SetRandomSource(&random);
    Frame();  // the board starts
    return board;
  }

  // Writes the frame when MB_SHOTS names a folder, to look at the board while working on it.
  void Shot(const std::string& name) {
    if (const char* d = std::getenv("MB_SHOTS")) eng::Display::SavePng(std::string(d) + "/" + name + ".png");
  }

  void Settle() {
    Seconds(board->PlaybackTimeLeft() + 0.1f);
    ASSERT_FALSE(board->IsPlayingBack());
  }

  // Where a cell's centre and the resting piece are, in canvas pixels.
  eng::Vector2 CellCentre(Vector2Int c) const {
    eng::Vector2 corners[4];
    board->fieldTransform->GetWorldCorners(corners);
    const eng::Vector2 cell = board->GetWorldBrickSize();
    return eng::Input::ScreenToCanvas({corners[0].x + cell.x * (c.x + 0.5f), corners[0].y + cell.y * (c.y + 0.5f)});
  }
  float Cell() const { return board->GetWorldBrickSize().x; }
  eng::Vector2 PieceHome() const {
    return eng::Input::ScreenToCanvas(board->nextBrickController->transform()->position());
  }

  // Drags the piece so that its first brick lands on `cell` (a pair lies to the right of it).
  void Drag(Vector2Int cell, int pieceSize, const std::string& shotBeforeRelease = "") {
    const float lift = board->nextBrickController->verticalOffset;
    eng::Vector2 target = CellCentre(cell);
    if (pieceSize == 2) target.x += Cell() / 2;  // the pair's centre sits between its two cells
    target.y += lift;
    const eng::Vector2 home = PieceHome();
    eng::Input::InjectPointerDown(home);
    Frame();
    eng::Input::InjectPointerMove({home.x + 30, home.y - 30});
    Frame();
    eng::Input::InjectPointerMove(target);
    Frame();
    Seconds(0.15f);  // the piece catches up with the finger
    if (!shotBeforeRelease.empty()) Shot(shotBeforeRelease);
    eng::Input::InjectPointerUp(target);
    Frame();
  }

  // Numbers of the bricks on screen, rows top first (as BoardFromRows reads them).
  std::string ViewRows() const {
    Grid<int> g(board->field.width, board->field.height, 0);
    for (int x = 0; x < g.width; ++x)
      for (int y = 0; y < g.height; ++y)
        if (const NumberedBrick* b = board->field[{x, y}].get()) g[{x, y}] = b->Number();
    return BoardToRows(g);
  }
  std::string BoardRows() const { return BoardToRows(board->Board().field); }
  std::vector<int> PieceOnScreen() const {
    std::vector<int> out;
    for (const auto& b : board->nextBrickController->bricks)
      if (auto* nb = dynamic_cast<NumberedBrick*>(b.get())) out.push_back(nb->Number());
    return out;
  }

  // The state as written to the store under the game id.
  GameState Saved(const std::string& gameId = "Merged_Classic") const {
    GameState state;
    EXPECT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString(gameId, ""), state));
    return state;
  }
  static std::string Rows(const std::vector<int>& cells, int w = 5, int h = 5) {
    Grid<int> g(w, h, 0);
    if (cells.size() == g.cells.size()) g.cells = cells;
    return BoardToRows(g);
  }

  // Leaves the play scene and the saved-game cache, as when the scene is loaded again.
  void Reload() {
    for (const char* root : {"Main Camera", "Canvas", "BoosterBlockerCanvas", "GameStarter"})
      if (eng::GameObject* go = eng::GameObject::Find(root)) eng::Object::Destroy(go);
    board = nullptr;
    Frame();
    UserProgress::ResetCurrent();
  }

  std::vector<std::string> FirebaseEvents() const {
    std::vector<std::string> names;
    for (const std::string& line : platform::DataFolder::ReadLines(platform::AnalyticsA::kLogFile))
      names.push_back(nlohmann::json::parse(line).value("name", ""));
    return names;
  }
  // The progression events of the second analytics service: "start:GameMode02:Level0003".
  std::vector<std::string> Progressions() const {
    std::vector<std::string> out;
    for (const std::string& line : platform::DataFolder::ReadLines(platform::AnalyticsB::kLogFile)) {
      const nlohmann::json j = nlohmann::json::parse(line);
      if (j.value("type", "") != "progression") continue;
      out.push_back(j.value("status", "") + ":" + j.value("progression01", "") + ":" + j.value("progression02", ""));
    }
    return out;
  }

  int Played(const std::string& clip) const {
    int n = 0;
    for (const eng::AudioEvent& e : eng::Audio::Record())
      if (e.clip == clip && (e.action == "Play" || e.action == "PlayOneShot")) ++n;
    return n;
  }

  int Count(const std::string& objectName) const {
    int n = 0;
    eng::RectTransform* f = board->fieldTransform.get();
    for (int i = 0; i < f->childCount(); ++i) {
      eng::GameObject* go = f->GetChild(i)->gameObject();
      if (go->name == objectName && !go->IsDestroyRequested()) ++n;
    }
    return n;
  }

  eng::GameObject* hud = nullptr;
  RecordingScreens screens;
  ScriptedRandom random;
  GameController_Merged* board = nullptr;
};
