// One step of the falling board: the brick one row down (the board saved to the preference
// store), and the step that lands it (the undo snapshot, the save, the landing started). The
// landing's merges run on animation time between steps and are not counted there;
// BM_Bricks2048Landing times the whole landing through its frames, merges and saves included.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "board/game_state_2048_bricks.h"
#include "core/user_progress.h"
#include "engine/date_time.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/json_record.h"
#include "engine/paths.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui_builder.h"
#include "board_move.h"
#include "modes/bricks2048/bricks2048_prefabs.h"
#include "modes/bricks2048/game_controller_2048_bricks.h"
#include "support/temp_dir.h"

namespace {

// A 5 x 7 game half full, nothing equal next to the middle column's top.
GameState2048Bricks StartState() {
  GameState2048Bricks s;
  const int rows[7][5] = {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
                          {16, 0, 0, 0, 2}, {4, 32, 8, 2, 64}, {2, 8, 16, 128, 4}};
  s.field.assign(35, 0);
  for (int r = 0; r < 7; ++r)
    for (int x = 0; x < 5; ++x) s.field[static_cast<std::size_t>(x * 7 + (6 - r))] = rows[r][x];
  s.currentBrick = 4;
  s.nextBrick = 2;
  s.score = s.topScore = 5000;
  return s;
}

void BM_Bricks2048Step(benchmark::State& st) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempDir dir("mb-bench-bricks");
  eng::Paths::SetDataDir(dir.Path());
  eng::PlayerPrefs::Open((dir.Path() / "prefs.db").string());
  eng::Clock::SetFake(eng::DateTime(2026, 3, 16, 10, 0, 0).Millis() - eng::DateTime(1970, 1, 1).Millis(), 0);
  eng::Display::Init(true);
  eng::Random::Seed(7);
  auto engine = std::make_unique<eng::Engine>();
  RegisterBricks2048Prefabs();
  const GameState2048Bricks start = StartState();
  eng::PlayerPrefs::SetString("Bricks2048", eng::Json::ToString(start));

  eng::GameObject* canvas = eng::UIBuilder::CreateCanvas("Canvas");
  eng::GameObject* go = eng::PrefabRegistry::Instantiate(Bricks2048Prefabs::kPath, canvas->transform());
  go->name = "Bricks2048";
  auto* board = go->GetComponent<GameController_2048Bricks>();
  board->bricksCount = {5, 7};
  engine->StepFrames(2, 1 / 60.f);
  board->speed = 0.f;
  const bool landing = st.range(0) != 0;

  for (auto _ : st) {
    st.PauseTiming();
    // the brick a row above where the step is measured: over the 8 of the middle column to land,
    // at the top to step one row
    board->currentBrickCoords = {2, landing ? 2 : 6};
    st.ResumeTiming();

    board->MoveDown();

    st.PauseTiming();
    if (landing) {
      for (int i = 0; i < 120 && board->IsAnimating(); ++i) engine->StepFrames(1, 1 / 60.f);
      *board->gameState = start;
      board->StartGame();
      engine->StepFrames(1, 1 / 60.f);
    }
    st.ResumeTiming();
  }
  engine.reset();
  UserProgress::ResetCurrent();
  eng::PlayerPrefs::Close();
  eng::Clock::UseSystem();
}
BENCHMARK(BM_Bricks2048Step)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// An 8 landing on the 8 of the middle column as a whole move: the step that lands it, then the
// frames of its merge, timed as the other boards' moves are (board_move.h).
void BM_Bricks2048Landing(benchmark::State& st) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempDir dir("mb-bench-bricks-landing");
  eng::Paths::SetDataDir(dir.Path());
  eng::PlayerPrefs::Open((dir.Path() / "prefs.db").string());
  eng::Clock::SetFake(eng::DateTime(2026, 3, 16, 10, 0, 0).Millis() - eng::DateTime(1970, 1, 1).Millis(), 0);
  eng::Display::Init(true);
  eng::Random::Seed(7);
  auto engine = std::make_unique<eng::Engine>();
  RegisterBricks2048Prefabs();
  // an 8 falling onto the 8: the two merge
  GameState2048Bricks start = StartState();
  start.currentBrick = 8;
  eng::PlayerPrefs::SetString("Bricks2048", eng::Json::ToString(start));

  eng::GameObject* canvas = eng::UIBuilder::CreateCanvas("Canvas");
  eng::GameObject* go = eng::PrefabRegistry::Instantiate(Bricks2048Prefabs::kPath, canvas->transform());
  go->name = "Bricks2048";
  auto* board = go->GetComponent<GameController_2048Bricks>();
  board->bricksCount = {5, 7};
  engine->StepFrames(2, 1 / 60.f);
  board->speed = 0.f;
  MoveMeter::SeenOnce();

  MoveMeter meter;
  for (auto _ : st) {
    board->currentBrickCoords = {2, 2};
    meter.Input([&] { board->MoveDown(); });
    if (!meter.FramesUntil(*engine, [&] { return !board->IsAnimating(); })) {
      st.SkipWithError("the landing never ended");
      break;
    }
    meter.EndMove(st);
    *board->gameState = start;
    board->StartGame();
    engine->StepFrames(1, 1 / 60.f);
  }
  meter.Report(st);
  engine.reset();
  UserProgress::ResetCurrent();
  eng::PlayerPrefs::Close();
  eng::Clock::UseSystem();
}
BENCHMARK(BM_Bricks2048Landing)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
