// One move of the rings board in its play scene: the piece dropped on the corner completes a
// colour that leaves the board, three small rings pay their stars, and the board, the points,
// the stars and the next piece are saved in one commit. The undo list already carries none,
// thirty or a hundred snapshots.
#include <benchmark/benchmark.h>

#include "board_move.h"
#include "modes/rings/rings_fixture.h"

namespace {

class RingsRig : public RingsTest {
 public:
  void TestBody() override {}

  void Run(benchmark::State& st) {
    SetUpTestSuite();
    SetUp();
    const int depth = static_cast<int>(st.range(0));
    auto make = [&] {
      SaveGame("Rings_Classic", {". 5.. .", "..5 . ..5", "55. . ."}, "..5", 6, 4200);
      if (depth > 0) {
        GameStateRings s = Stored();
        for (int i = 0; i < depth; ++i) {
          s.fieldSaves.push_back({4000 + i, s.field, {}});
          s.saves.push_back({s.rings, s.nextRing});
        }
        eng::PlayerPrefs::SetString("Rings_Classic", eng::Json::ToString(s));
      }
      MakeBoard(0);
      Rest();
      MoveMeter::SeenOnce();
    };
    make();
    const std::string progress = eng::PlayerPrefs::GetString("UserProgress");

    TimeMoves(
        st, *engine, {"the piece did not drop", "the move never ended", "the move paid no star"},
        [&] { return board->Drop({0, 0}); }, [&] { return !board->isAnimating; }, [] { return UserProgress::Current().Stars(); },
        [&] {
          // the whole play scene goes, popups included, or every round would leave one more behind
          for (const char* root : {"PopupCanvas", "PopupManager"})
            if (eng::GameObject* go = eng::GameObject::Find(root)) eng::Object::Destroy(go);
          Reload();
          eng::PlayerPrefs::SetString("UserProgress", progress);
          UserProgress::ResetCurrent();
          make();
        });
    TearDown();
  }
};

void BM_RingsMove(benchmark::State& st) { RingsRig().Run(st); }
BENCHMARK(BM_RingsMove)->Arg(0)->Arg(30)->Arg(100)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
