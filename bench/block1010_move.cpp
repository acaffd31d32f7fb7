// One move of the 1010 board: a single brick dropped beside an equal one; the pair merges,
// pays a star and goes, the score and the figures left are saved with the move's undo step.
// The undo list already carries none, thirty or a hundred snapshots. The deal move drops the
// last figure waiting, so the same move ends with three new figures dealt and saved.
#include <benchmark/benchmark.h>

#include "board_move.h"
#include "modes/block1010/block1010_fixture.h"

namespace {

class Block1010Rig : public Block1010Test {
 public:
  void TestBody() override {}

  // `deal`: the dropped figure is the last one waiting, so the move ends with a new deal.
  void Run(benchmark::State& st, bool deal) {
    SetUpTestSuite();
    SetUp();
    const int depth = static_cast<int>(st.range(0));
    auto start = [depth, deal] {
      auto s = Saved({"2 . 3 . 4", ". . . . .", "S . 4 . 3", ". . . . .", "1 . . . S"},
                     deal ? std::vector<int>{0, -1, -1} : std::vector<int>{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, 4200);
      for (int i = 0; i < depth; ++i) {
        s->fieldSaves.push_back({4000 + i, s->field, {}});
        s->saves.push_back({s->figures, s->figureRotations, s->figureIndexes});
      }
      // the store holds the game as it was left, or a move ending as the last one did would
      // find nothing new to write
      eng::PlayerPrefs::SetString(kClassic, eng::Json::ToString(*s));
      return s;
    };
    MakeBoard(start());
    Settle();
    MoveMeter::SeenOnce();
    const std::string progress = eng::PlayerPrefs::GetString("UserProgress");

    TimeMoves(
        st, *engine, {"the figure did not fit", "the move never ended", "the move paid no star"},
        [&] { return DropAt(0, {1, 0}); }, [&] { return !board->isAnimating; }, [] { return UserProgress::Current().Stars(); },
        [&] {
          Reload();
          eng::PlayerPrefs::SetString("UserProgress", progress);
          UserProgress::ResetCurrent();
          MakeBoard(start());
          Settle();
          MoveMeter::SeenOnce();
        });
    TearDown();
  }
};

void BM_Block1010Move(benchmark::State& st) { Block1010Rig().Run(st, false); }
BENCHMARK(BM_Block1010Move)->Arg(0)->Arg(30)->Arg(100)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
void BM_Block1010DealMove(benchmark::State& st) { Block1010Rig().Run(st, true); }
BENCHMARK(BM_Block1010DealMove)->Arg(0)->Arg(100)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
