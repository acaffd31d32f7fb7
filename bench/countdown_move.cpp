// One move of the countdown dice: a tap sends the falling 6 into the gap between two 6s of the
// bottom row; the three merge into a star die, which pays its stars and is cleared, the dice
// above fall and the next piece comes in, the board saved as it goes. The board is the test
// fixture's headless play area; its undo list carries none, thirty or a hundred snapshots.
#include <benchmark/benchmark.h>

#include "board_move.h"
#include "modes/countdown/countdown_fixture.h"

namespace {

class CountdownRig : public CountdownTest {
 public:
  void TestBody() override {}

  void Run(benchmark::State& st) {
    SetUpTestSuite();
    SetUp();
    const int depth = static_cast<int>(st.range(0));
    auto start = [depth] {
      auto s = Saved({"2 . 3 4 5", "5 . 1 2 3", "6 . 6 3 1"}, 6, {2});
      s->score = s->topScore = 4200;
      for (int i = 0; i < depth; ++i) {
        s->fieldSaves.push_back({4000 + i, s->field, {}});
        s->saves.push_back({3, 2});
      }
      return s;
    };
    MakeBoard(0, start());
    Rest();
    MoveMeter::SeenOnce();
    const std::string progress = eng::PlayerPrefs::GetString("UserProgress");

    TimeMoves(
        st, *engine, {"", "the board never came to rest", "the move paid no star"},
        [&] {
          board->OnTapMove(1);
          return true;
        },
        [&] { return board->AtRest() || Over(); }, [] { return UserProgress::Current().Stars(); },
        [&] {
          // the same board and progress again, untimed
          eng::Object::Destroy(board->gameObject());
          Frame();
          eng::PlayerPrefs::SetString("UserProgress", progress);
          UserProgress::ResetCurrent();
          MakeBoard(0, start());
          Rest();
          MoveMeter::SeenOnce();
        });
    TearDown();
  }
};

void BM_CountdownMove(benchmark::State& st) { CountdownRig().Run(st); }
BENCHMARK(BM_CountdownMove)->Arg(0)->Arg(30)->Arg(100)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
