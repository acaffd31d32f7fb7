// One move of the tap-to-merge board in its play scene: a finger taps one of three 7s in the
// bottom row; they merge into a star brick worth three stars, which is paid and goes, the
// columns fall and refill, and the board is saved. Its undo list carries none, thirty or a
// hundred snapshots.
#include <benchmark/benchmark.h>

#include "board_move.h"
#include "modes/get11/get11_fixture.h"

namespace {

class Get11Rig : public Get11Test {
 public:
  void TestBody() override {}

  void Run(benchmark::State& st) {
    SetUpTestSuite();
    SetUp();
    const int depth = static_cast<int>(st.range(0));
    UserProgress::Current().SetStage_Level(3);  // star number 8
    UserProgress::Current().SetStage_Exp(0);
    auto make = [&] {
      SaveBoard(kClassic, {"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "2 1 2 1 2", "7 7 7 3 4"}, 4200);
      if (depth > 0) {
        GameState s = Stored();
        for (int i = 0; i < depth; ++i) s.fieldSaves.push_back({4000 + i, s.field, {}});
        eng::PlayerPrefs::SetString(kClassic, eng::Json::ToString(s));
      }
      MakeBoard(0);
      Rest();
      MoveMeter::SeenOnce();
    };
    make();
    const std::string progress = eng::PlayerPrefs::GetString("UserProgress");

    TimeMoves(
        st, *engine, {"", "the chain never ended", "the move paid no star"},
        [&] {
          TapCell({0, 0});
          return true;
        },
        [&] { return !board->IsChainRunning() && !board->isUsingBooster; }, [] { return UserProgress::Current().Stars(); },
        [&] {
          Reload();
          eng::PlayerPrefs::SetString("UserProgress", progress);
          UserProgress::ResetCurrent();
          make();
        });
    TearDown();
  }
};

void BM_Get11Move(benchmark::State& st) { Get11Rig().Run(st); }
BENCHMARK(BM_Get11Move)->Arg(0)->Arg(30)->Arg(100)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
