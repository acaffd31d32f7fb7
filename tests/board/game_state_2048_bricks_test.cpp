// The saved record of the falling boards: its stored form, its undo lists, and how the progress
// record reads and writes it.
#include "board/game_state_2048_bricks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/user_progress.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "support/temp_dir.h"

namespace {

// Handed to Visit in place of a reader or writer; the template accepts a field of whatever type,
// and only its key is kept.
struct KeyLister {
  std::vector<std::string> keys;
  template <class T>
  void operator()(std::string_view key, T&) {
    keys.emplace_back(key);
  }
};

// Builds a record with one snapshot (score 56, bricks 16 and 2) and different live values (score
// 64, bricks 4 and 8), so a test can tell a restored value from a kept one.
GameState2048Bricks AGameInPlay() {
  GameState2048Bricks s;
  s.SetScore(56);
  s.field = {2, 0, 0, 4, 8, 0};
  s.currentBrick = 16;
  s.nextBrick = 2;
  // The snapshot has to be taken here, before the live values change: the base list stores score
  // and field, the record's own list stores the two bricks.
  s.SaveGameState();
  s.field = {2, 4, 0, 4, 8, 0};
  s.SetScore(64);
  s.isGameOver = false;
  s.themeId = "Theme-3";
  s.countContinue = 5;  // the base's pair, kept apart from the record's own
  s.stars = 6;
  s.currentBrickCoordsCoords = Vector2Int{2, 6};
  s.currentBrick = 4;
  s.nextBrick = 8;
  s.currentBrickCoordsCoords_1 = Vector2Int{2, 5};
  s.currentBrick_1 = 3;
  s.nextBrick_1 = 5;
  s.currentBrickCoordsCoords_2 = Vector2Int{2, 4};
  s.currentBrick_2 = 1;
  s.nextBrick_2 = 6;
  s.numberOfCurrentBricks = 3;
  s.numberOfNextBricks = 2;
  s.progressBooster_0 = 0;
  // These setters fill the record's own pair with 2 and 9, while the base members assigned above
  // stay at 5 and 6.
  s.SetCountContinue(2);
  s.SetStars(9);
  return s;
}

TEST(GameState2048Bricks, StoresTheBaseFieldsThenItsOwnInOrder) {
  GameState2048Bricks s;
  KeyLister lister;
  s.Visit(lister);
  const std::vector<std::string> expected = {
      "score", "topScore", "field", "nextBricks", "fieldSaves", "isGameOver", "themeId", "countContinue", "stars",
      "saves", "currentBrickCoordsCoords", "currentBrick", "nextBrick", "currentBrickCoordsCoords_1",
      "currentBrick_1", "nextBrick_1", "currentBrickCoordsCoords_2", "currentBrick_2", "nextBrick_2",
      "numberOfCurrentBricks", "numberOfNextBricks", "progressBooster_0", GameState2048Bricks::kCountContinueKey,
      GameState2048Bricks::kStarsKey};
  // The nine base keys come first, then the fifteen of the derived record. Its own continue count
  // and stars need separate keys, or they would collide with the base's pair in one JSON object.
  EXPECT_EQ(lister.keys, expected);
}

TEST(GameState2048Bricks, RoundTripKeepsEveryFieldAndBothContinueCountsAndStars) {
  const GameState2048Bricks s = AGameInPlay();
  const std::string text = eng::Json::ToString(s);
  EXPECT_NE(text.find("\"currentBrickCoordsCoords\":{\"x\":2,\"y\":6}"), std::string::npos) << text;

  GameState2048Bricks back;
  ASSERT_TRUE(eng::Json::FromString(text, back));
  EXPECT_TRUE(back.SameRecord(s));
  EXPECT_EQ(back.CountContinue(), 2);
  EXPECT_EQ(back.Stars(), 9);
  // The qualified call reaches the base's accessor, which the derived one of the same name hides.
  EXPECT_EQ(back.GameState::CountContinue(), 5);
  EXPECT_EQ(back.GameState::Stars(), 6);
  EXPECT_EQ(back.CurrentBrickCoords(), (Vector2Int{2, 6}));
  ASSERT_EQ(back.saves.size(), 1u);
  EXPECT_EQ(back.saves[0], (Save2048Bricks{16, 2}));
}

TEST(GameState2048Bricks, ANewRecordIsEmpty) {
  GameState2048Bricks s;
  GameState2048Bricks back;
  // An empty object names no key, so each field must keep the value a new record starts with.
  ASSERT_TRUE(eng::Json::FromString("{}", back));
  EXPECT_TRUE(back.SameRecord(s));
  EXPECT_TRUE(s.field.empty());
  EXPECT_TRUE(s.saves.empty());
  EXPECT_EQ(s.CurrentBrickCoords(), (Vector2Int{0, 0}));
  EXPECT_EQ(s.NumberOfCurrentBricks(), 0);
}

TEST(GameState2048Bricks, AnUndoRestoresTheSnapshotOfBothHalvesOnce) {
  GameState2048Bricks s = AGameInPlay();
  s.isGameOver = true;
  // Undo takes the newest entry from both lists together, bringing back score 56 along with bricks
  // 16 and 2, and reopens a finished game.
  ASSERT_TRUE(s.UndoGameState());
  EXPECT_EQ(s.score, 56);
  EXPECT_EQ(s.field, (std::vector<int>{2, 0, 0, 4, 8, 0}));
  EXPECT_EQ(s.currentBrick, 16);
  EXPECT_EQ(s.nextBrick, 2);
  EXPECT_FALSE(s.isGameOver);
  // the fields no snapshot holds keep their values
  EXPECT_EQ(s.CountContinue(), 2);
  EXPECT_EQ(s.numberOfCurrentBricks, 3);
  EXPECT_EQ(s.CurrentBrickCoords(), (Vector2Int{2, 6}));

  // The single snapshot is used up, so a second undo must fail without touching the record; the
  // copy is there to prove it.
  const GameState2048Bricks before = s;
  EXPECT_FALSE(s.UndoGameState());
  EXPECT_TRUE(s.SameRecord(before));
}

TEST(GameState2048Bricks, ClearSaveEmptiesBothLists) {
  GameState2048Bricks s = AGameInPlay();
  // This second snapshot takes the live bricks, so it holds 4 and 8 behind the earlier 16 and 2.
  s.SaveGameState();
  ASSERT_EQ(s.fieldSaves.size(), 2u);
  ASSERT_EQ(s.saves.size(), 2u);
  EXPECT_EQ(s.saves[1], (Save2048Bricks{4, 8}));
  s.ClearSave();
  EXPECT_TRUE(s.fieldSaves.empty());
  EXPECT_TRUE(s.saves.empty());
  EXPECT_FALSE(s.UndoGameState());
}

// A record whose own list lost its entries (hand-edited, or cut short) still undoes the board
// and keeps its bricks rather than failing the undo.
TEST(GameState2048Bricks, AnUndoWithoutAnOwnSnapshotKeepsTheBricks) {
  GameState2048Bricks s = AGameInPlay();
  // Only the record's own list is emptied; the base list still has its entry, so the undo succeeds
  // with score 56 while the live bricks 4 and 8 stay.
  s.saves.clear();
  ASSERT_TRUE(s.UndoGameState());
  EXPECT_EQ(s.score, 56);
  EXPECT_EQ(s.currentBrick, 4);
  EXPECT_EQ(s.nextBrick, 8);
}

// Gives each test its own preference database in a temporary directory and a fresh progress
// object, so records cannot leak from one test to the next.
class GameState2048BricksStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(eng::Paths::SetDataDir(dir.Path()));
    ASSERT_TRUE(eng::PlayerPrefs::Open((dir.Path() / "prefs.db").string()));
    UserProgress::ResetCurrent();
  }
  void TearDown() override {
    // Progress is dropped while the store is still open; the store is then closed before the data
    // directory is reset.
    UserProgress::ResetCurrent();
    eng::PlayerPrefs::Close();
    eng::Paths::Reset();
  }
  // As a member it outlives TearDown, so the database is closed before the directory object is
  // destroyed.
  TempDir dir{"mb-2048-state"};
};

TEST_F(GameState2048BricksStore, ASavedRecordComesBackAfterARestart) {
  auto state = std::make_shared<GameState2048Bricks>(AGameInPlay());
  UserProgress::Current().SetGameState("Bricks", state);
  UserProgress::Current().SaveGameState("Bricks");

  // Stands in for the restart: with the progress object dropped, the next read has to come from
  // the stored text and not from the shared pointer above.
  UserProgress::ResetCurrent();
  auto back = UserProgress::Current().GetGameState<GameState2048Bricks>("Bricks");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->SameRecord(*state));
  EXPECT_EQ(back->CountContinue(), 2);
  EXPECT_EQ(back->Stars(), 9);
}

// The theme shop reads the current game through the base record; what it writes back keeps
// every field of the falling board's own.
TEST_F(GameState2048BricksStore, ARecordReadThroughTheBaseKeepsItsOwnFieldsWhenWrittenBack) {
  const GameState2048Bricks s = AGameInPlay();
  // The full derived record is written straight to the store, so the first read through progress
  // is the one made with the base type.
  eng::PlayerPrefs::SetString("Bricks", eng::Json::ToString(s));
  UserProgress::ResetCurrent();

  auto base = UserProgress::Current().GetGameState<GameState>("Bricks");
  ASSERT_NE(base, nullptr);
  // The base type sees its own count of 5, not the 2 held by the derived record.
  EXPECT_EQ(base->CountContinue(), 5);
  base->SetThemeId("Theme-7");
  UserProgress::Current().SaveGameState("Bricks");

  UserProgress::ResetCurrent();
  auto back = UserProgress::Current().GetGameState<GameState2048Bricks>("Bricks");
  ASSERT_NE(back, nullptr);
  // The theme is the only difference allowed; a save that wrote just the base fields would lose
  // the bricks, coordinates and own snapshots and fail here.
  GameState2048Bricks expected = s;
  expected.themeId = "Theme-7";
  EXPECT_TRUE(back->SameRecord(expected));
}

TEST_F(GameState2048BricksStore, ACorruptRecordIsRefusedWithALogLine) {
  // The text breaks off inside the snapshot list. Although the score before it is complete, the
  // result is null rather than a half-filled record.
  eng::PlayerPrefs::SetString("Bricks", "{\"score\":12,\"saves\":[{\"currentBrick\":");
  eng::Debug::BeginCapture();
  EXPECT_EQ(UserProgress::Current().GetGameState<GameState2048Bricks>("Bricks"), nullptr);
  EXPECT_TRUE(eng::Debug::CapturedContains("[UserProgress]"));
  eng::Debug::EndCapture();
}

// A field of the wrong type keeps its default and the rest of the record is read.
TEST_F(GameState2048BricksStore, AWronglyTypedFieldKeepsItsDefault) {
  // This text is well-formed JSON, but the coordinates hold a string where an object belongs, so
  // only that field falls back, to (0,0).
  eng::PlayerPrefs::SetString("Bricks", "{\"score\":12,\"currentBrickCoordsCoords\":\"top\",\"nextBrick\":4}");
  eng::Debug::BeginCapture();
  auto back = UserProgress::Current().GetGameState<GameState2048Bricks>("Bricks");
  eng::Debug::EndCapture();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->score, 12);
  EXPECT_EQ(back->NextBrick(), 4);
  EXPECT_EQ(back->CurrentBrickCoords(), (Vector2Int{0, 0}));
}

}  // namespace
