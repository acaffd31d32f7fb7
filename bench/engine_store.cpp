// Cost of the saves a move makes: one preference write, and a saved board written and read back.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "support/temp_dir.h"

namespace {

struct UndoStep {
  std::vector<int> board;
  int score = 0;
  int stars = 0;
  template <class V>
  void Visit(V& v) {
    v("board", board);
    v("score", score);
    v("stars", stars);
  }
};

struct SavedBoard {
  std::vector<int> board;
  int score = 0;
  int stars = 0;
  std::vector<int> next;
  std::vector<UndoStep> undo;
  template <class V>
  void Visit(V& v) {
    v("board", board);
    v("score", score);
    v("stars", stars);
    v("next", next);
    v("undo", undo);
  }
};

SavedBoard MakeBoard() {
  SavedBoard b;
  for (int i = 0; i < 25; ++i) b.board.push_back((i * 7) % 8);
  b.score = 123456;
  b.stars = 17;
  b.next = {3, 5};
  for (int u = 0; u < 10; ++u) {
    UndoStep s;
    for (int i = 0; i < 25; ++i) s.board.push_back((i * u + 3) % 8);
    s.score = 1000 * u;
    s.stars = u;
    b.undo.push_back(std::move(s));
  }
  return b;
}

void BM_PrefsSetInt(benchmark::State& state) {
  TempDir dir("mb-bench");
  eng::PlayerPrefs::Open((dir / "prefs.db").string());
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(eng::PlayerPrefs::SetInt("Coin", ++i));
  eng::PlayerPrefs::Close();
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsGetInt(benchmark::State& state) {
  TempDir dir("mb-bench");
  eng::PlayerPrefs::Open((dir / "prefs.db").string());
  eng::PlayerPrefs::SetInt("Coin", 40);
  for (auto _ : state) benchmark::DoNotOptimize(eng::PlayerPrefs::GetInt("Coin"));
  eng::PlayerPrefs::Close();
}
BENCHMARK(BM_PrefsGetInt);

void BM_RecordRoundTrip(benchmark::State& state) {
  const SavedBoard board = MakeBoard();
  SavedBoard back;
  for (auto _ : state) {
    const std::string text = eng::Json::ToString(board);
    benchmark::DoNotOptimize(eng::Json::FromString(text, back));
  }
  state.SetLabel(std::to_string(eng::Json::ToString(board).size()) + " bytes");
}
BENCHMARK(BM_RecordRoundTrip);

void BM_RecordToString(benchmark::State& state) {
  const SavedBoard board = MakeBoard();
  for (auto _ : state) benchmark::DoNotOptimize(eng::Json::ToString(board));
}
BENCHMARK(BM_RecordToString);

void BM_RecordFromString(benchmark::State& state) {
  const std::string text = eng::Json::ToString(MakeBoard());
  SavedBoard back;
  for (auto _ : state) benchmark::DoNotOptimize(eng::Json::FromString(text, back));
}
BENCHMARK(BM_RecordFromString);

// What a move's save costs end to end: the board as text into the store.
void BM_SaveBoardToStore(benchmark::State& state) {
  TempDir dir("mb-bench");
  eng::PlayerPrefs::Open((dir / "prefs.db").string());
  SavedBoard board = MakeBoard();
  for (auto _ : state) {
    ++board.score;
    benchmark::DoNotOptimize(eng::PlayerPrefs::SetString("GameState", eng::Json::ToString(board)));
  }
  eng::PlayerPrefs::Close();
}
BENCHMARK(BM_SaveBoardToStore);

// The same save with a long undo list (the text passes 8 KB): each save changes the score at the
// head and the newest step at the end, as a move does. The store keeps such a text in pieces and
// rewrites only those that changed.
void BM_SaveLongBoardToStore(benchmark::State& state) {
  TempDir dir("mb-bench");
  eng::PlayerPrefs::Open((dir / "prefs.db").string());
  SavedBoard board = MakeBoard();
  board.undo.resize(100, board.undo.front());
  for (size_t u = 0; u < board.undo.size(); ++u) board.undo[u].score = static_cast<int>(u);
  for (auto _ : state) {
    ++board.score;
    ++board.undo.back().score;
    benchmark::DoNotOptimize(eng::PlayerPrefs::SetString("GameState", eng::Json::ToString(board)));
  }
  state.SetLabel(std::to_string(eng::Json::ToString(board).size()) + " bytes");
  eng::PlayerPrefs::Close();
}
BENCHMARK(BM_SaveLongBoardToStore);

}  // namespace

BENCHMARK_MAIN();
