// One move of the make-ten board: a 7 dropped at the end of the bottom row makes ten with its
// 3; the row merges into the dropped brick for a coin and a point, and the column above, now
// 5 + 5 = 10, merges next. Saved with the move's undo step; the undo list already carries
// none, thirty or a hundred snapshots.
#include <benchmark/benchmark.h>

#include "board_move.h"
#include "modes/make10/make10_fixture.h"

namespace {

class Make10Rig : public Make10Test {
 public:
  void TestBody() override {}

  void Run(benchmark::State& st, bool deal) {
    SetUpTestSuite();
    SetUp();
    const int depth = static_cast<int>(st.range(0));
    auto start = [depth, deal] {
      auto s = deal ? Saved({". 2 . . .", ". 4 . . .", "5 . . . .", "5 . . . .", "3 . . . ."}, {0, -1, -1},
                            {{7}, {}, {}}, {0, 0, 0}, 4200)
                    : Saved({". 2 . . .", ". 4 . . .", "5 . . . .", "5 . . . .", "3 . . . ."}, {0, 0, 0},
                            {{7}, {1}, {1}}, {0, 0, 0}, 4200);
      for (int i = 0; i < depth; ++i) {
        s->fieldSaves.push_back({4000 + i, s->field, {}});
        s->saves.push_back({s->figureRotations, s->figures, s->figureStates});
      }
      // the store holds the game as it was left, or a move ending as the last one did would
      // find nothing new to write
      eng::PlayerPrefs::SetString(kId, eng::Json::ToString(*s));
      return s;
    };
    GameController_Make10* board = MakeBoard(start());
    Settle(board);
    MoveMeter::SeenOnce();
    const std::string progress = eng::PlayerPrefs::GetString("UserProgress");

    TimeMoves(
        st, *engine, {"the figure did not fit", "the move never ended", "the move made no merge"},
        [&] { return DropAt(board, 0, {4, 0}); }, [&] { return !board->isAnimating; },
        [] { return UserProgress::Current().Coins(); },
        [&] {
          eng::Object::Destroy(board->gameObject());
          Frame();
          eng::PlayerPrefs::SetString("UserProgress", progress);
          UserProgress::ResetCurrent();
          board = MakeBoard(start());
          Settle(board);
          MoveMeter::SeenOnce();
        });
    TearDown();
  }
};

void BM_Make10Move(benchmark::State& st) { Make10Rig().Run(st, false); }
BENCHMARK(BM_Make10Move)->Arg(0)->Arg(30)->Arg(100)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
void BM_Make10DealMove(benchmark::State& st) { Make10Rig().Run(st, true); }
BENCHMARK(BM_Make10DealMove)->Arg(0)->Arg(100)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
