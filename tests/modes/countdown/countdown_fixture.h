#pragma once
// A headless play area for the countdown board: the shared game fixture with a board area like
// the play scene's, a screens stand-in that records what the board asked of the HUD, and draws
// that a test scripts (unscripted draws take the lowest value). A board is made from its
// registered template, named after the game id of its play type, and given its saved game
// before it starts.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/board_screens.h"
#include "board/game_state_2048_bricks.h"
#include "core/game_manager.h"
#include "core/user_progress.h"
#include "engine/json_record.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "modes/countdown/countdown_prefabs.h"
#include "modes/countdown/game_controller_countdown.h"
#include "support/board_text.h"
#include "support/game_fixture.h"

// What the board asked of the HUD, the popups and the overlay.
class CountdownScreens : public BoardScreens {
 public:
  std::map<Panel, bool> panels;
  std::map<Caption, std::string> captions;
  std::vector<std::string> popups;
  std::vector<int> addScores;
  int combo = 0, comboEffects = 0, lastChanceCompleted = 0, popupGameComplete = 0;

  void SetPanelActive(Panel p, bool active) override { panels[p] = active; }
  void SetCaptionText(Caption c, const std::string& text) override { captions[c] = text; }
  void ShowPopup(const std::string& id) override { popups.push_back(id); }
  void ShowAddScore(eng::RectTransform*, int addScore) override { addScores.push_back(addScore); }
  int ComboCount() const override { return combo; }
  void SetComboCount(int count) override { combo = count; }
  void ShowComboEffect(eng::Vector3) override { ++comboEffects; }
  void GameContinue_LastChanceComplete() override { ++lastChanceCompleted; }
  bool ShowPopup_Game_Complete() override {
    ++popupGameComplete;
    return true;
  }
  void ShowCoinGem() override {}
  void UpdateBoosters() override {}
};

// Scripted draws; once they run out every draw is the lowest of its range.
class QueuedRandom : public RandomSource {
 public:
  std::deque<int> ints;
  int Range(int minInclusive, int maxExclusive) override {
    if (ints.empty()) return minInclusive;
    const int v = ints.front();
    ints.pop_front();
    return std::clamp(v, minInclusive, std::max(minInclusive, maxExclusive - 1));
  }
  float Value() override { return 0.f; }
};

class CountdownTest : public GameFixture {
 protected:
  static constexpr int kW = 5, kH = 7;

  void SetUp() override {
    GameFixture::SetUp();
    RegisterCountdownPrefabs();
    hud = eng::GameObject::CreateUI("HUD");
    BoardScreens::Slot::Install(hud, &screens);
    OpenBoardArea();
    // the app state past its start-up, which sets the challenge date and the level map's size
    app = GameManager::Instance();
    Frame();
    Seconds(0.25f);
    for (int i = 0; i < 600 && !app->firebaseInitialized; ++i) Frame();
  }

  void TearDown() override {
    BoardScreens::Slot::Uninstall(&screens);
    GameFixture::TearDown();
  }

  static std::string IdOf(int gameMode) {
    static const char* kIds[] = {"CountDown_Classic", "CountDown_DailyChallenge", "CountDown_Journey",
                                 "CountDown_Tutorial"};
    return kIds[gameMode];
  }

  // A saved Classic game of these rows (top row first, 7 rows or fewer, padded with empty rows
  // on top) with a falling die and a preview.
  static std::shared_ptr<GameState2048Bricks> Saved(std::vector<std::string> rows, int falling = 1,
                                                    std::vector<int> preview = {1}) {
    while (rows.size() < static_cast<std::size_t>(kH)) rows.insert(rows.begin(), ". . . . .");
    auto state = std::make_shared<GameState2048Bricks>();
    state->field = BoardFromRows(rows).cells;
    state->numberOfCurrentBricks = 1;
    state->currentBrick = falling;
    state->currentBrickCoordsCoords = Vector2Int{2, kH - 1};
    state->numberOfNextBricks = static_cast<int>(preview.size());
    state->nextBrick = preview[0];
    if (preview.size() > 1) state->nextBrick_1 = preview[1];
    if (preview.size() > 2) state->nextBrick_2 = preview[2];
    return state;
  }

  GameController_CountDown* MakeBoard(int gameMode = 0, std::shared_ptr<GameState2048Bricks> state = nullptr) {
    app->game_mode = gameMode;
    id = IdOf(gameMode);
    if (state) UserProgress::Current().SetGameState<GameState2048Bricks>(id, state);
    eng::GameObject* go = eng::PrefabRegistry::Instantiate(CountdownPrefabs::kPath, area->transform());
    go->name = id;
    board = go->GetComponent<GameController_CountDown>();
    board->random = &rng;
    Frame();  // Start: the field, the saved game, the game
    return board;
  }

  // Steps until the board is at rest with a piece falling, at most `limit` seconds.
  void Rest(float limit = 30.f) {
    Frame();
    for (int i = 0; i < static_cast<int>(limit * 60) && !board->AtRest() && !Over(); ++i)
      Frame();
    Frame(2);
  }

  // The game is over and nothing of the board runs any more.
  bool Over() const {
    return board->gameState->isGameOver && !board->FollowUpRunning() && !board->switchOnContinueGame &&
           !board->isSpawnNext;
  }

  // Taps a column and lets the piece land and the board settle.
  void Drop(int column) {
    board->OnTapMove(column);
    Rest();
  }

  int FaceAt(int x, int y) const { return board->Faces()[Vector2Int{x, y}]; }
  NumberedBrick* DieAt(int x, int y) const { return board->field[Vector2Int{x, y}].get(); }
  std::string Rows() const { return BoardToRows(board->Faces()); }
  static std::string RowsOf(std::vector<std::string> rows) {
    while (rows.size() < static_cast<std::size_t>(kH)) rows.insert(rows.begin(), ". . . . .");
    std::string out;
    for (const std::string& r : rows) out += r + "\n";
    return out;
  }
  int Falling(int i = 0) const {
    const NumberedBrick* die = board->currentBrick[static_cast<std::size_t>(i)].get();
    return die ? die->Number() : 0;
  }
  int Next(int i = 0) const {
    const NumberedBrick* die = board->nextBrick[static_cast<std::size_t>(i)].get();
    return die ? die->Number() : 0;
  }
  float PreviewScale(int i) const { return board->nextBrickPoint[static_cast<std::size_t>(i)]->localScale().x; }

  // The record as written to the store.
  GameState2048Bricks Stored() const {
    GameState2048Bricks state;
    EXPECT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString(id, ""), state)) << id;
    return state;
  }

  eng::GameObject* hud = nullptr;
  CountdownScreens screens;
  QueuedRandom rng;
  GameManager* app = nullptr;
  GameController_CountDown* board = nullptr;
  std::string id;
};
