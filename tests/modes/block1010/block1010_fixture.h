#pragma once
// A headless play area for the 1010 board: the shared game fixture with a board area like the
// play scene's, the app state past its start-up, a stand-in for the play screen that records
// what the board asked of it, and scripted draws. A board is made from its registered template,
// named after its game id, and given its saved state before it starts.
//
// Boards are written as rows, top row first: '.' empty, 'S' a stone, else the brick's number.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/board_screens.h"
#include "core/game_manager.h"
#include "core/user_progress.h"
#include "engine/json_record.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "modes/block1010/block1010_prefabs.h"
#include "modes/block1010/game_controller_1010.h"
#include "support/game_fixture.h"
#include "support/board_text.h"
#include "support/scripted_random.h"

class RecordedScreens : public BoardScreens {
 public:
  std::map<Panel, bool> panels;
  std::map<Caption, std::string> captions;
  std::vector<std::string> popups;
  std::vector<int> scoreComments;
  int levelCompletePopups = 0;
  int lastChanceCompleted = 0;

  void SetPanelActive(Panel p, bool active) override { panels[p] = active; }
  void SetCaptionText(Caption c, const std::string& text) override { captions[c] = text; }
  void ShowPopup(const std::string& id) override { popups.push_back(id); }
  void ShowScoreComment(int stars) override { scoreComments.push_back(stars); }
  bool ShowPopup_Game_Complete() override {
    ++levelCompletePopups;
    return true;
  }
  void GameContinue_LastChanceComplete() override { ++lastChanceCompleted; }
  void UpdateBoosters() override {}
};

namespace b1010 {
using Board = Block1010Rules::Board;

inline Board FromRows(const std::vector<std::string>& rows) {
  std::vector<std::vector<int>> parsed;
  for (const std::string& row : rows) {
    std::istringstream in(row);
    std::vector<int> values;
    std::string token;
    while (in >> token)
      values.push_back(token == "." ? Block1010Rules::kEmpty : token == "S" ? Block1010Rules::kStone : std::stoi(token));
    parsed.push_back(values);
  }
  const int height = static_cast<int>(parsed.size());
  const int width = height ? static_cast<int>(parsed.front().size()) : 0;
  Board board(width, height, Block1010Rules::kEmpty);
  for (int r = 0; r < height; ++r)
    for (int x = 0; x < width && x < static_cast<int>(parsed[r].size()); ++x) board[{x, height - 1 - r}] = parsed[r][x];
  return board;
}

inline std::string ToRows(const Board& board) {
  std::string out;
  for (int y = board.height - 1; y >= 0; --y) {
    for (int x = 0; x < board.width; ++x) {
      if (x) out += ' ';
      const int v = board[{x, y}];
      out += Block1010Rules::IsEmpty(v) ? "." : Block1010Rules::IsStone(v) ? "S" : std::to_string(v);
    }
    out += '\n';
  }
  return out;
}

inline std::string Rows(std::initializer_list<std::string> rows) { return ToRows(FromRows(rows)); }
}  // namespace b1010

class Block1010Test : public GameFixture {
 protected:
  static inline const std::string kClassic = "Block1010_Classic";

  void SetUp() override {
    GameFixture::SetUp();
    RegisterBlock1010Prefabs();
    OpenBoardArea();
    hud = eng::GameObject::CreateUI("HUD");
    BoardScreens::Slot::Install(hud, &screens);
    app = GameManager::Instance();
    Frame();
    Seconds(0.25f);
    app->levelForYou_LevelMapMax = 50;
  }

  void TearDown() override {
    BoardScreens::Slot::Uninstall(&screens);
    GameFixture::TearDown();
  }

  static std::string IdFor(int gameMode) {
    static const char* ids[] = {"Block1010_Classic", "Block1010_DailyChallenge", "Block1010_Journey",
                                "Block1010_Tutorial"};
    return ids[gameMode];
  }

  // A saved game of these rows with a figure per slot (shape, start number, turn).
  static std::shared_ptr<GameState1010> Saved(const std::vector<std::string>& rows, std::vector<int> shapes = {0, 0, 0},
                                              std::vector<int> starts = {1, 1, 1},
                                              std::vector<float> rotations = {0, 0, 0}, int score = 0) {
    auto state = std::make_shared<GameState1010>();
    state->field = Block1010Rules::EncodeBoard(b1010::FromRows(rows));
    state->figures = std::move(shapes);
    state->figureIndexes = std::move(starts);
    state->figureRotations = std::move(rotations);
    state->score = state->topScore = score;
    return state;
  }

  // The board of that play type; with a state, the state is the saved game it finds.
  GameController1010* MakeBoard(std::shared_ptr<GameState1010> state, int gameMode = 0, Vector2Int count = {5, 5}) {
    app->game_mode = gameMode;
    const std::string id = IdFor(gameMode);
    if (state) UserProgress::Current().SetGameState<GameState1010>(id, state);
    eng::GameObject* go = eng::PrefabRegistry::Instantiate(Block1010Prefabs::kPath, area->transform());
    go->name = id;
    auto* made = go->GetComponent<GameController1010>();
    made->bricksCount = count;
    made->random = &rng;
    Frame();  // Start: the grid, the saved state, the game
    board = made;
    return made;
  }

  // Steps until the board takes drops again (at most ten seconds), and past the destroy clips
  // of what a booster or a last chance started.
  void Settle() {
    Frame();
    for (int i = 0; i < 600 && board->isAnimating; ++i) Frame();
    Seconds(0.4f);
  }

  FigureController* Slot(int i) const { return board->figureControllers[static_cast<std::size_t>(i)].get(); }
  // Drops slot i with its lowest-left brick on `cell`.
  bool DropAt(int i, Vector2Int cell) { return board->PlaceFigure(Slot(i), board->FigureCells(cell.x, cell.y, Slot(i))); }
  std::vector<int> SlotNumbers(int i) const {
    std::vector<int> out;
    for (const auto& b : Slot(i)->bricks)
      if (const auto* nb = dynamic_cast<const NumberedBrick*>(b.get())) out.push_back(nb->Number());
    return out;
  }
  std::string Rows() const { return b1010::ToRows(board->Numbers()); }

  // The record as the store holds it (a cold read).
  GameState1010 Stored(const std::string& id = kClassic) const {
    GameState1010 state;
    EXPECT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString(id, ""), state)) << id;
    return state;
  }
  static std::string StoredRows(const GameState1010& state, int w = 5, int h = 5) {
    b1010::Board board;
    if (!Block1010Rules::DecodeBoard(state.field, w, h, board)) return "(no board)";
    return b1010::ToRows(board);
  }

  // Leaves the board and the saved-game cache, as when the scene is loaded again.
  void Reload() {
    if (board) eng::Object::Destroy(board->gameObject());
    board = nullptr;
    Frame();
    UserProgress::ResetCurrent();
  }

  // The draws of one new figure: shape, turn (0..3), start number.
  void Deal(int shape, int turn = 0, int start = 0) {
    rng.Push(shape);
    rng.Push(turn);
    rng.Push(start);
  }

  RecordedScreens screens;
  eng::GameObject* hud = nullptr;
  GameManager* app = nullptr;
  GameController1010* board = nullptr;
  ScriptedRandom rng;
};
