#pragma once
// The play scene headless with the tap-to-merge board chosen in the carousel: the launcher makes
// the board from the preset of the play type, the HUD stands aside and a stand-in records what
// the board asked of the screens. Bricks are tapped with injected touches at their centres.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/board_list.h"
#include "board/board_screens.h"
#include "board/theme_controller.h"
#include "core/game_manager.h"
#include "core/pref_keys.h"
#include "core/user_progress.h"
#include "engine/input.h"
#include "engine/json_record.h"
#include "engine/prefs.h"
#include "modes/get11/game_controller_get11.h"
#include "modes/get11/get11_prefabs.h"
#include "play/ctr_ui.h"
#include "play/play_scene.h"
#include "support/board_text.h"
#include "support/game_fixture.h"
#include "support/scripted_random.h"

// What the board asked of the HUD, the popups and the overlay.
class Get11Screens : public BoardScreens {
 public:
  std::map<Panel, bool> panels;
  std::vector<std::string> popups;
  std::vector<int> scoreComments;
  int lastChanceCompleted = 0;

  void SetPanelActive(Panel p, bool active) override { panels[p] = active; }
  void GameContinue_LastChanceComplete() override { ++lastChanceCompleted; }
  void ShowCoinGem() override {}
  void ShowPopup(const std::string& id) override { popups.push_back(id); }
  void ShowScoreComment(int stars) override { scoreComments.push_back(stars); }
};

// Scripted draws first; once they run out every draw is the smallest number (1), so a board
// filled past the script always has a move.
class Get11Draws : public RandomSource {
 public:
  void Push(std::initializer_list<int> values) {
    for (int v : values) script.Push(v);
  }
  int Range(int minInclusive, int maxExclusive) override {
    ranges.emplace_back(minInclusive, maxExclusive);
    return script.Left() > 0 ? script.Range(minInclusive, maxExclusive) : minInclusive;
  }
  float Value() override { return 0.f; }

  ScriptedRandom script;
  std::vector<std::pair<int, int>> ranges;
};

class Get11Test : public GameFixture {
 protected:
  static inline const std::string kClassic = "Get11_Classic";

  void SetUp() override {
    GameFixture::SetUp();
    RegisterGet11Prefabs();
    ThemeController::Instance().SetCurrentTheme(nullptr);
    hud = eng::GameObject::CreateUI("HUD");
    BoardScreens::Slot::Install(hud, &screens);
    // the app state past its start-up (the challenge date, the level map)
    Frame();
    Seconds(0.25f);
    ASSERT_TRUE(BoardList::Load().Choose("Get11"));
  }

  void TearDown() override {
    EXPECT_TRUE(draws.script.Errors().empty()) << draws.script.Errors().front();
    BoardScreens::Slot::Uninstall(&screens);
    GameFixture::TearDown();
  }

  static GameManager* App() { return GameManager::Instance(); }
  static std::string IdOf(int gameMode) {
    static const char* ids[] = {"Get11_Classic", "Get11_DailyChallenge", "Get11_Journey", "Get11_Tutorial"};
    return ids[gameMode];
  }

  // A game left on the board of that id: rows top first, '.' empty.
  static void SaveBoard(const std::string& id, const std::vector<std::string>& rows, int score = 0) {
    GameState state;
    state.field = BoardFromRows(rows).cells;
    state.score = state.topScore = score;
    eng::PlayerPrefs::SetString(id, eng::Json::ToString(state));
  }
  static GameState Stored(const std::string& id = kClassic) {
    GameState state;
    EXPECT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString(id, ""), state)) << id;
    return state;
  }

  // The play scene of that play type; its launcher makes the board, which then starts.
  GameController_Get11* MakeBoard(int gameMode = 0) {
    App()->game_mode = gameMode;
    BuildPlayScene();
    if (auto* ui = eng::Object::FindObjectOfType<CtrUI>()) ui->gameObject()->SetActive(false);
    BoardScreens::Slot::Install(hud, &screens);
    Frame();  // the launcher makes the board
    board = dynamic_cast<GameController_Get11*>(BaseGameController::Current());
    EXPECT_NE(board, nullptr);
    if (!board) return nullptr;
    EXPECT_EQ(board->gameObject()->name, IdOf(gameMode));
    board->random = &draws;
    Frame();  // the board starts
    return board;
  }

  // Leaves the play scene and the saved-game cache, as when the scene is loaded again.
  void Reload() {
    for (const char* root : {"Main Camera", "Canvas", "BoosterBlockerCanvas", "GameStarter", "PopupCanvas", "PopupManager"})
      if (eng::GameObject* go = eng::GameObject::Find(root)) eng::Object::Destroy(go);
    board = nullptr;
    Frame();
    UserProgress::ResetCurrent();
  }

  // Steps until the board's chains, follow-ups and booster follow-ups are over (at most 20 s).
  void Rest() {
    Frame();
    for (int i = 0; i < 1200 && board && (board->IsChainRunning() || board->isUsingBooster); ++i) Frame();
    Frame(2);
  }

  // A finger's tap on the centre of a cell.
  void TapCell(Vector2Int c) {
    eng::Vector2 corners[4];
    board->fieldTransform->GetWorldCorners(corners);
    const eng::Vector2 size = board->GetWorldBrickSize();
    const eng::Vector2 at =
        eng::Input::ScreenToCanvas({corners[0].x + size.x * (c.x + 0.5f), corners[0].y + size.y * (c.y + 0.5f)});
    eng::Input::InjectPointerDown(at);
    Frame();
    eng::Input::InjectPointerUp(at);
    Frame();
  }

  std::string Rows() const { return BoardToRows(board->Numbers()); }
  // Brick objects under the field that are not on their way out.
  int BrickObjects() const {
    int n = 0;
    eng::RectTransform* f = board->fieldTransform.get();
    for (int i = 0; i < f->childCount(); ++i)
      if (eng::GameObject* go = f->GetChild(i)->gameObject(); go->GetComponent<NumberedBrick>() && !go->IsDestroyRequested())
        ++n;
    return n;
  }

  eng::GameObject* hud = nullptr;
  Get11Screens screens;
  Get11Draws draws;
  GameController_Get11* board = nullptr;
};
