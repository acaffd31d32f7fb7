// Flood fill and shortest path on the boards' grids, in their worst cases: a group that covers
// the whole board, a walk from corner to corner of an empty board, and a walled-off end that
// makes the search visit every free cell before it gives up. 12 x 12 is the largest board any
// board data uses (the journey level size); 5 x 5 is the merge board.
#include <benchmark/benchmark.h>

#include <vector>

#include "board/board_geometry.h"
#include "board/grid.h"
#include "board/wave_algorithm.h"

namespace {

struct Board {
  Grid<int> field;
  BoardGeometry geometry;
  Board(int side, bool hex, int fill) : field(side, side, fill), geometry({side, side}, hex) {}
  auto Neighbours() const {
    return [this](Vector2Int c) { return geometry.GetAdjacentCoords(c); };
  }
};

void BM_AreaOfAFullBoard(benchmark::State& st) {
  const Board b(static_cast<int>(st.range(0)), st.range(1) != 0, 3);
  for (auto _ : st) {
    auto area = WaveAlgorithm::GetArea(b.field, {0, 0}, b.Neighbours(), [](int n) { return n == 3; });
    benchmark::DoNotOptimize(area.data());
  }
}

void BM_PathAcrossAnEmptyBoard(benchmark::State& st) {
  const int side = static_cast<int>(st.range(0));
  const Board b(side, st.range(1) != 0, 0);
  for (auto _ : st) {
    auto path = WaveAlgorithm::GetPath(b.field, {0, 0}, {side - 1, side - 1}, b.Neighbours(),
                                       [](int n) { return n == 0; });
    benchmark::DoNotOptimize(path.data());
  }
}

void BM_NoPathToAWalledCorner(benchmark::State& st) {
  const int side = static_cast<int>(st.range(0));
  Board b(side, st.range(1) != 0, 0);
  // the top-right corner is cut off by its neighbours
  for (const Vector2Int& c : b.geometry.GetAdjacentCoords({side - 1, side - 1})) b.field[c] = 5;
  for (auto _ : st) {
    auto path = WaveAlgorithm::GetPath(b.field, {0, 0}, {side - 1, side - 1}, b.Neighbours(),
                                       [](int n) { return n == 0; });
    if (!path.empty()) st.SkipWithError("the corner should be unreachable");
    benchmark::DoNotOptimize(path.data());
  }
}

// {side, hexagonal}
BENCHMARK(BM_AreaOfAFullBoard)->Args({5, 0})->Args({12, 0})->Args({12, 1});
BENCHMARK(BM_PathAcrossAnEmptyBoard)->Args({5, 0})->Args({12, 0})->Args({12, 1});
BENCHMARK(BM_NoPathToAWalledCorner)->Args({5, 0})->Args({12, 0})->Args({12, 1});

}  // namespace

BENCHMARK_MAIN();
