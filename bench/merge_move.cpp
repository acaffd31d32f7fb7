// One move on a 5 x 5 merge board with the rules alone: drop, a two-step chain that ends in a
// star brick and its explosion, the star payment, score, the next piece and the board written
// into the record.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "modes/merge/merge_rules.h"

namespace {

struct Lcg : RandomSource {
  uint64_t s = 12345;
  int Range(int lo, int hi) override {
    if (hi <= lo) return lo;
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return lo + static_cast<int>((s >> 33) % static_cast<uint64_t>(hi - lo));
  }
  float Value() override { return static_cast<float>(Range(0, 1 << 24)) / static_cast<float>(1 << 24); }
};

MergeBoard StartBoard(const MergeRules& rules) {
  MergeBoard b = rules.NewBoard();
  // rows from the top:  . 6 6 . . / 5 5 . 4 . / 3 1 2 1 3 / 2 4 . 4 2 / 1 3 2 3 1
  const int rows[5][5] = {{0, 6, 6, 0, 0}, {5, 5, 0, 4, 0}, {3, 1, 2, 1, 3}, {2, 4, 0, 4, 2}, {1, 3, 2, 3, 1}};
  for (int r = 0; r < 5; ++r)
    for (int x = 0; x < 5; ++x) b.field[{x, 4 - r}] = rows[r][x];
  b.nextBricks = {5, 3};
  return b;
}

void BM_MergeMove(benchmark::State& st) {
  MergeRulesConfig config;
  config.bricksCount = {5, 5};
  const MergeRules rules(config);
  const MergeBoard start = StartBoard(rules);
  GameState startState;
  MergeRules::WriteBoard(start, startState);
  Lcg random;
  int stars = 0;
  for (auto _ : st) {
    MergeBoard board = start;
    GameState state = startState;
    // the 5 lands between the 5s and the 6s, the 3 on the empty cell below it
    DropResult r = rules.Drop(board, state, {{2, 3}, {2, 1}}, random);
    stars += r.starsPaid;
    benchmark::DoNotOptimize(r);
  }
  if (stars == 0) st.SkipWithError("the move made no star");
}
BENCHMARK(BM_MergeMove);

}  // namespace

BENCHMARK_MAIN();
