#pragma once
// The play scene headless with the rings board its launcher makes for the play type (the rings
// board chosen in the carousel), a HUD stand-in that records what the board asked of the screens,
// and scripted draws. Cells are written as tokens: '.' empty, or three slot characters (big,
// middle, small), each '.' or a colour digit ("01.", "..2"). The piece is dragged with injected
// touches at canvas pixels taken from where the cells and the piece really are.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/board_list.h"
#include "board/board_screens.h"
#include "board/theme_controller.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/pref_keys.h"
#include "core/user_progress.h"
#include "engine/display.h"
#include "engine/input.h"
#include "engine/json_record.h"
#include "engine/prefs.h"
#include "modes/rings/game_controller_rings.h"
#include "modes/rings/rings_prefabs.h"
#include "play/ctr_ui.h"
#include "play/play_scene.h"
#include "support/game_fixture.h"
#include "support/scripted_random.h"

class RingsScreens : public BoardScreens {
 public:
  std::map<Panel, bool> panels;
  std::vector<std::string> popups;
  std::vector<int> scoreComments;
  int comboCount = 0, combosShown = 0, boostersUpdated = 0;

  void SetPanelActive(Panel p, bool active) override { panels[p] = active; }
  void ShowPopup(const std::string& id) override { popups.push_back(id); }
  void ShowScoreComment(int stars) override { scoreComments.push_back(stars); }
  int ComboCount() const override { return comboCount; }
  void SetComboCount(int count) override { comboCount = count; }
  void ShowComboEffect(eng::Vector3) override { ++combosShown; }
  void UpdateBoosters() override {
    ++boostersUpdated;
    BoardScreens::UpdateBoosters();
  }
};

namespace rings_text {
using RingsRules::Cell;

inline Cell ParseCell(const std::string& token) {
  Cell c = RingsRules::kEmptyCell;
  if (token == ".") return c;
  for (std::size_t i = 0; i < 3 && i < token.size(); ++i)
    if (token[i] != '.') c[i] = token[i] - '0';
  return c;
}

inline std::string CellText(const Cell& c) {
  if (RingsRules::IsEmpty(c)) return ".";
  std::string s;
  for (int v : c) s += v < 0 ? '.' : static_cast<char>('0' + v);
  return s;
}

// Rows top first, tokens separated by blanks.
inline RingsRules::Board FromRows(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  std::vector<std::vector<std::string>> tokens;
  for (const std::string& r : rows) {
    std::istringstream in(r);
    std::vector<std::string> t;
    for (std::string s; in >> s;) t.push_back(s);
    tokens.push_back(t);
  }
  const int w = h ? static_cast<int>(tokens[0].size()) : 0;
  RingsRules::Board b(w, h, RingsRules::kEmptyCell);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w && x < static_cast<int>(tokens[static_cast<std::size_t>(h - 1 - y)].size()); ++x)
      b[{x, y}] = ParseCell(tokens[static_cast<std::size_t>(h - 1 - y)][static_cast<std::size_t>(x)]);
  return b;
}

inline std::vector<std::string> ToRows(const RingsRules::Board& b) {
  std::vector<std::string> rows;
  for (int y = b.height - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < b.width; ++x) row += (x ? " " : "") + CellText(b[{x, y}]);
    rows.push_back(row);
  }
  return rows;
}
}  // namespace rings_text

class RingsTest : public GameFixture {
 protected:
  static inline const std::vector<std::string> kIds = {"Rings_Classic", "Rings_DailyChallenge", "Rings_Journey",
                                                       "Rings_Tutorial"};

  void SetUp() override {
    GameFixture::SetUp();
    RegisterRingsPrefabs();
    ThemeController::Instance().SetCurrentTheme(nullptr);
    hud = eng::GameObject::CreateUI("HUD");
    BoardScreens::Slot::Install(hud, &screens);
    GameManager* app = GameManager::Instance();
    engine->StepFrames(1, kDt);
    engine->StepSeconds(0.25f, kDt);
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(BoardList::Load().Choose("Rings"));
  }

  void TearDown() override {
    BoardScreens::Slot::Uninstall(&screens);
    GameFixture::TearDown();
  }

  // A saved game of these rows with this piece and colour count, as if it had been left there.
  static void SaveGame(const std::string& id, const std::vector<std::string>& rows, const std::string& piece,
                       int colors = 8, int score = 0) {
    GameStateRings state;
    const RingsRules::Board b = rings_text::FromRows(rows);
    for (const RingsRules::Cell& c : b.cells) {
      state.rings.push_back({std::vector<int>(c.begin(), c.end())});
      state.field.push_back(RingsRules::Code(c));
    }
    const RingsRules::Cell p = rings_text::ParseCell(piece);
    state.nextRing.assign(p.begin(), p.end());
    state.colors = colors;
    state.score = state.topScore = score;
    eng::PlayerPrefs::SetString(id, eng::Json::ToString(state));
  }

  // The play scene of that play type; its launcher makes the board, which then starts.
  GameController_Rings* MakeBoard(int gameMode = 0) {
    GameManager::Instance()->game_mode = gameMode;
    BuildPlayScene();
    if (auto* ui = eng::Object::FindObjectOfType<CtrUI>()) ui->gameObject()->SetActive(false);
    BoardScreens::Slot::Install(hud, &screens);
    Frame();  // the launcher makes the board
    board = dynamic_cast<GameController_Rings*>(BaseGameController::Current());
    EXPECT_NE(board, nullptr);
    if (!board) return nullptr;
    EXPECT_EQ(board->gameObject()->name, kIds[static_cast<std::size_t>(gameMode)]);
    if (scripted) board->random = &random;
    Frame();  // the board starts
    return board;
  }

  // Leaves the play scene and the saved-game cache, as when the scene is loaded again.
  void Reload() {
    for (const char* root : {"Main Camera", "Canvas", "BoosterBlockerCanvas", "GameStarter"})
      if (eng::GameObject* go = eng::GameObject::Find(root)) eng::Object::Destroy(go);
    board = nullptr;
    Frame();
    UserProgress::ResetCurrent();
  }

  void Rest() {
    for (int i = 0; i < 600 && board && board->isAnimating; ++i) Frame();
    Seconds(2.f);  // the stars land
  }

  std::vector<std::string> Rows() const { return rings_text::ToRows(board->Board()); }
  // What the cells show.
  std::vector<std::string> ShownRows() const {
    RingsRules::Board b(board->Board().width, board->Board().height, RingsRules::kEmptyCell);
    for (int x = 0; x < b.width; ++x)
      for (int y = 0; y < b.height; ++y)
        if (RingsController* c = board->CellAt({x, y})) b[{x, y}] = c->ringStates;
    return rings_text::ToRows(b);
  }

  GameStateRings Stored(const std::string& id = "Rings_Classic") const {
    GameStateRings state;
    EXPECT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString(id, ""), state)) << id;
    return state;
  }

  eng::Vector2 CellCentre(Vector2Int c) const {
    eng::Vector2 corners[4];
    board->fieldTransform->GetWorldCorners(corners);
    const eng::Vector2 cell = board->GetWorldBrickSize();
    return eng::Input::ScreenToCanvas({corners[0].x + cell.x * (c.x + 0.5f), corners[0].y + cell.y * (c.y + 0.5f)});
  }
  eng::Vector2 PieceHome() const { return eng::Input::ScreenToCanvas(board->nextRing->transform()->position()); }

  // Drags the piece from its home to the cell with real touches: press, move, hold, release.
  void Drag(Vector2Int cell) {
    ASSERT_TRUE(board->nextRing);
    const eng::Vector2 home = PieceHome();
    eng::Vector2 target = CellCentre(cell);
    target.y += board->nextRing->verticalOffset;  // the piece is held that far above the finger
    eng::Input::InjectPointerDown(home);
    Frame();
    eng::Input::InjectPointerMove({home.x + 30, home.y - 30});
    Frame();
    eng::Input::InjectPointerMove(target);
    Frame();
    Seconds(0.15f);
    eng::Input::InjectPointerUp(target);
    Frame();
  }

  eng::GameObject* hud = nullptr;
  RingsScreens screens;
  ScriptedRandom random;
  bool scripted = false;
  GameController_Rings* board = nullptr;
};
