// One move of the path-merge board: a finger picks a brick and taps a far cell; the brick walks
// the free way cell by cell, merges with the chain of 8s it reaches, the score counts and the
// board is saved. The undo list already carries none, thirty or a hundred snapshots.
#include <benchmark/benchmark.h>

#include "board_move.h"
#include "modes/pathmerge/path_merge_fixture.h"

namespace {

class PathMergeRig : public PathMergeTest {
 public:
  void TestBody() override {}

  void Run(benchmark::State& st) {
    SetUpTestSuite();
    SetUp();
    const int depth = static_cast<int>(st.range(0));
    auto start = [depth] {
      auto s = Saved({"8 . . . . . .", ". . . . . . .", ". . . . . . .", "1 2 1 2 1 2 .", ". . . . . . .",
                      ". . . 32 32 32 .", "8 8 8 . . . ."},
                     {1, 2, 4}, 4200);
      for (int i = 0; i < depth; ++i) s->fieldSaves.push_back({4000 + i, s->field, s->nextBricks});
      // the store holds the game as it was left, or a move ending as the last one did would
      // find nothing new to write
      eng::PlayerPrefs::SetString(kSquareId, eng::Json::ToString(*s));
      return s;
    };
    GameController* board = MakeBoard(false, start());
    Settle(board);
    MoveMeter::SeenOnce();
    const std::string progress = eng::PlayerPrefs::GetString("UserProgress");

    TimeMoves(
        st, *engine, {"", "the move never ended", "the move scored nothing"},
        [&] {
          Move(board, {0, 6}, {3, 0});
          return true;
        },
        [&] { return !board->isAnimating; }, [&] { return board->gameState->score; },
        [&] {
          eng::Object::Destroy(board->gameObject());
          Frame();
          eng::PlayerPrefs::SetString("UserProgress", progress);
          UserProgress::ResetCurrent();
          board = MakeBoard(false, start());
          Settle(board);
          MoveMeter::SeenOnce();
        });
    TearDown();
  }
};

void BM_PathMergeMove(benchmark::State& st) { PathMergeRig().Run(st); }
BENCHMARK(BM_PathMergeMove)->Arg(0)->Arg(30)->Arg(100)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
