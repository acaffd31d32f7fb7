// One move through the merge board's controller, as a release of the dragged piece makes it:
// the drop decided by the rules (a two-step chain into a star brick with its explosion and
// payment), the bricks put on the grid, the playback scheduled and the board saved to the
// preference store. The saved state carries the game's undo list, which grows by one snapshot a
// move, so the move is measured with none, thirty and a hundred. The animation time is not
// counted: between moves the playback is shown to its end and the board put back, untimed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "board/engine_random_source.h"
#include "core/game_manager.h"
#include "core/user_progress.h"
#include "engine/date_time.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui_builder.h"
#include "modes/merge/game_controller_merged.h"
#include "modes/merge/merge_board_prefab.h"
#include "support/temp_dir.h"

namespace {

GameState StartState(int snapshots) {
  GameState s;
  // rows from the top:  . 6 6 . . / 5 5 . 4 . / 3 1 2 1 3 / 2 4 . 4 2 / 1 3 2 3 1
  const int rows[5][5] = {{0, 6, 6, 0, 0}, {5, 5, 0, 4, 0}, {3, 1, 2, 1, 3}, {2, 4, 0, 4, 2}, {1, 3, 2, 3, 1}};
  s.field.assign(25, 0);
  for (int r = 0; r < 5; ++r)
    for (int x = 0; x < 5; ++x) s.field[static_cast<std::size_t>(x * 5 + (4 - r))] = rows[r][x];
  s.nextBricks = {5};
  s.score = s.topScore = 4200;
  for (int i = 0; i < snapshots; ++i) s.fieldSaves.push_back({4000 + i, s.field, {3, 4}});
  return s;
}

// Putting the board back parses the whole saved record: thousands of small blocks freed at
// once. glibc merges freed small blocks at the next large allocation, which would charge that
// reset to the move; one large allocation here does it first.
void SettleAllocator() {
  void* p = std::malloc(64 * 1024 - 64);
  benchmark::DoNotOptimize(p);
  std::free(p);
}

void BM_MergeControllerMove(benchmark::State& st) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempDir dir("mb-bench-merge");
  eng::Paths::SetDataDir(dir.Path());
  eng::PlayerPrefs::Open((dir.Path() / "prefs.db").string());
  eng::Clock::SetFake(eng::DateTime(2026, 3, 16, 10, 0, 0).Millis() - eng::DateTime(1970, 1, 1).Millis(), 0);
  eng::Display::Init(true);
  eng::Random::Seed(7);
  auto engine = std::make_unique<eng::Engine>();
  RegisterMergeBoardPrefab();
  eng::PlayerPrefs::SetInt("BestStageLevel", 2);
  const GameState start = StartState(static_cast<int>(st.range(0)));
  eng::PlayerPrefs::SetString("Merged_Classic", eng::Json::ToString(start));

  GameManager::Instance()->game_mode = 0;
  eng::GameObject* canvas = eng::UIBuilder::CreateCanvas("Canvas");
  eng::GameObject* go = eng::PrefabRegistry::Instantiate(kMergeBoardPrefabPath, canvas->transform());
  go->name = "Merged_Classic";
  auto* board = go->GetComponent<GameController_Merged>();
  engine->StepFrames(2, 1 / 60.f);
  NextBrickController* holder = board->nextBrickController.get();

  // the piece held over cell (2, 3), between the 5s and below the 6s
  auto hold = [&] {
    holder->ResetPosition();
    eng::RectTransform* field = board->fieldTransform.get();
    eng::Vector2 corners[4];
    field->GetWorldCorners(corners);
    const eng::Vector2 cell = board->GetWorldBrickSize();
    const eng::Vector2 target{corners[0].x + cell.x * 2.5f, corners[0].y + cell.y * 3.5f};
    const eng::Vector2 now = holder->bricks.front()->transform()->position();
    holder->rectTransform()->anchoredPosition += target - now;
  };

  int stars = 0;
  int moves = 0;
  for (auto _ : st) {
    st.PauseTiming();
    hold();
    const int before = board->gameState->stars;
    st.ResumeTiming();

    board->OnNextBrickPointerUp(holder);

    st.PauseTiming();
    stars += board->gameState->stars - before;
    board->FinishPlayback();
    *board->gameState = start;
    // a new score each time, so the snapshot the move takes is one the writer has not seen
    board->gameState->score = start.score + (++moves % 1000);
    board->LoadGame();
    engine->StepFrames(1, 1 / 60.f);
    SettleAllocator();
    st.ResumeTiming();
  }
  if (stars == 0) st.SkipWithError("the move made no star");
  engine.reset();
  UserProgress::ResetCurrent();
  eng::PlayerPrefs::Close();
  eng::Clock::UseSystem();
}
BENCHMARK(BM_MergeControllerMove)->Arg(0)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
