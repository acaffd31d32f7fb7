/*
 * Covers the base saved record: its scores, field, undo list, key order and update event. Setting
 * the score also maintains the top score and notifies listeners, whereas an undo writes the
 * snapshot back without notifying. Snapshots hold score, field and next bricks, so the top score
 * and the continue count survive an undo. Copies share the data's values but not the listeners.
 */
#include "core/game_state.h"

#include <gtest/gtest.h>

namespace {

// Lists the keys Visit hands out, in order.
struct KeyLister {
  std::vector<std::string> keys;
  template <class T>
  void operator()(const char* key, T&) {
    keys.emplace_back(key);
  }
};

TEST(GameState, ScoreRaisesTheTopScoreAndAnnouncesOnce) {
  GameState state;
  state.topScore = 100;
  int updates = 0;
  state.StateUpdate.Add([&] { ++updates; });
  // 120 passes the old top of 100, so both scores change, yet listeners run once.
  state.SetScore(120);
  EXPECT_EQ(state.Score(), 120);
  EXPECT_EQ(state.TopScore(), 120);
  EXPECT_EQ(updates, 1);
  state.SetScore(30);
  EXPECT_EQ(state.TopScore(), 120);
}

TEST(GameState, TopScoreNeverFallsBelowTheScore) {
  GameState state;
  state.SetScore(80);
  // Asking for 50 while the score is 80 leaves the top at 80.
  state.SetTopScore(50);
  EXPECT_EQ(state.TopScore(), 80);
  state.SetTopScore(200);
  EXPECT_EQ(state.TopScore(), 200);
}

TEST(GameState, UndoRestoresSnapshotsNewestFirstAndThenReportsFalse) {
  GameState state;
  state.SetField({1, 0, 0, 0});
  state.SetNextBricks({2});
  state.SaveGameState();
  state.SetScore(10);
  state.SetField({1, 2, 0, 0});
  state.SetNextBricks({3, 4});
  // Two snapshots now exist, with scores 0 and 10; what follows is live state that the first undo
  // discards.
  state.SaveGameState();
  state.SetScore(25);
  state.SetField({0, 0, 3, 0});
  state.isGameOver = true;
  state.countContinue = 2;

  int updates = 0;
  state.StateUpdate.Add([&] { ++updates; });
  ASSERT_TRUE(state.UndoGameState());
  EXPECT_EQ(state.field, (std::vector<int>{1, 2, 0, 0}));
  EXPECT_EQ(state.score, 10);
  EXPECT_FALSE(state.isGameOver);
  ASSERT_TRUE(state.UndoGameState());
  EXPECT_EQ(state.field, (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(state.nextBricks, (std::vector<int>{2}));
  EXPECT_EQ(state.score, 0);
  // The top score reached 25 before the undos and stays there, though the score is back to 0.
  EXPECT_EQ(state.topScore, 25);
  EXPECT_EQ(state.countContinue, 2);
  EXPECT_EQ(updates, 0);  // undo sets the score directly

  const GameState before = state;
  EXPECT_FALSE(state.UndoGameState());
  EXPECT_TRUE(state.SameRecord(before));
}

TEST(GameState, GetFieldIsACopy) {
  GameState state;
  state.SetField({4, 5});
  std::vector<int> copy = state.GetField();
  // Writing to the returned vector must not reach the record; the same is checked below for a
  // vector passed in.
  copy[0] = 9;
  EXPECT_EQ(state.field[0], 4);
  std::vector<int> source{1, 2};
  state.SetNextBricks(source);
  source[0] = 7;
  EXPECT_EQ(state.GetNextBricks(), (std::vector<int>{1, 2}));
}

TEST(GameState, ResetEndsTheGameAndDropsTheUndoList) {
  GameState state;
  state.SaveGameState();
  state.SaveGameState();
  state.Reset();
  EXPECT_TRUE(state.isGameOver);
  EXPECT_TRUE(state.fieldSaves.empty());
}

TEST(GameState, RecordKeysInSavedOrderWithoutTheEvent) {
  GameState state;
  KeyLister lister;
  state.Visit(lister);
  EXPECT_EQ(lister.keys, (std::vector<std::string>{"score", "topScore", "field", "nextBricks", "fieldSaves",
                                                   "isGameOver", "themeId", "countContinue", "stars"}));
  GameSave save;
  KeyLister saveKeys;
  save.Visit(saveKeys);
  EXPECT_EQ(saveKeys.keys, (std::vector<std::string>{"score", "field", "nextBricks"}));
}

TEST(GameState, ACopyCarriesNoListeners) {
  GameState state;
  int updates = 0;
  state.StateUpdate.Add([&] { ++updates; });
  GameState copy = state;
  copy.SetScore(5);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(copy.StateUpdate.Count(), 0);
  // This listener would add 10, so a total of 1 shows that removal by id took out this one and
  // left the first.
  const int id = state.StateUpdate.Add([&] { updates += 10; });
  state.StateUpdate.Remove(id);
  state.SetScore(1);
  EXPECT_EQ(updates, 1);
}

}  // namespace
