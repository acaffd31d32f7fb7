/*
 * Checks how UserProgress keeps saved games: GetGameState reads a record's text from PlayerPrefs
 * once, then hands out the same shared object from memory. Changes to that object reach the store
 * through SaveGameState or the theme setters, not by themselves. DiceState stands for a mode with
 * a field of its own, and many tests check that this field survives when the record is handled
 * through the base GameState. ResetCurrent() plays the part of a restart: it drops the cached
 * objects, so the next read has to come from the stored text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game_state.h"
#include "core/user_progress.h"
#include "core_fixture.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace {

// A mode's own state that appends its fields after the board's.
struct DiceState : GameState {
  int dropped = 0;
  template <class V>
  void Visit(V& v) {
    // The base fields are visited first, which puts them ahead of "dropped" in the written text;
    // the cold-read test below checks that order.
    GameState::Visit(v);
    v("dropped", dropped);
  }
};

class GameStateCacheTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Taken once per test. ResetCurrent() does not update this pointer, so code after a reset has
    // to call Current() again.
    pp = &UserProgress::Current();
  }
  UserProgress* pp = nullptr;
};

}  // namespace

TEST_F(GameStateCacheTest, NoIdOrNoStoredTextGivesNothing) {
  EXPECT_EQ(pp->GetGameState<GameState>(""), nullptr);
  EXPECT_EQ(pp->GetGameState<GameState>("GameController_Merged"), nullptr);
  // The failed lookup above must not have cached a default state, or this save would create the
  // key.
  pp->SaveGameState("GameController_Merged");  // never read or set: writes nothing
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("GameController_Merged"));
}

TEST_F(GameStateCacheTest, ASetStateIsWrittenOnlyBySaveGameState) {
  auto state = std::make_shared<GameState>();
  state->SetScore(120);
  state->SetField({0, 2, 3, 0});
  pp->SetGameState("Classic", state);
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("Classic"));
  // The cache holds the caller's own object, not a copy, so later edits through either pointer are
  // what SaveGameState writes.
  EXPECT_EQ(pp->GetGameState<GameState>("Classic"), state);

  int updates = 0;
  pp->ProgressUpdate.Subscribe([&] { ++updates; });
  pp->SaveGameState("Classic");
  EXPECT_EQ(eng::PlayerPrefs::GetString("Classic"), eng::Json::ToString(*state));
  // Saving a board touches that game's key alone: it raises no ProgressUpdate and does not write
  // the UserProgress record. The theme setter does both.
  EXPECT_EQ(updates, 0);
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("UserProgress"));
}

TEST_F(GameStateCacheTest, AStoredStateIsReadOnceAndThenWorkedOnInMemory) {
  GameState saved;
  saved.SetScore(40);
  saved.SaveGameState();
  eng::PlayerPrefs::SetString("Classic", eng::Json::ToString(saved));

  auto state = pp->GetGameState<GameState>("Classic");
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(state->SameRecord(saved));
  eng::PlayerPrefs::SetString("Classic", "{\"score\":999}");  // later changes of the text are not seen
  // Compares pointers, not contents: callers that ask for the same id must share one object, or
  // one caller's changes would be lost when another saves.
  EXPECT_EQ(pp->GetGameState<GameState>("Classic"), state);
  EXPECT_EQ(pp->GetGameState<GameState>("Classic")->Score(), 40);
}

TEST_F(GameStateCacheTest, AModesStateIsWrittenWithItsOwnFields) {
  auto dice = std::make_shared<DiceState>();
  dice->dropped = 7;
  pp->SetGameState("CountDown", dice);
  // The theme setter takes no game id; it changes the record of the current game, so this has to
  // be set first.
  pp->SetCurrentGameId("CountDown");

  // Reached through the base class, as the theme setter does, it still writes its own fields.
  pp->SetCurrentThemeId("night");
  EXPECT_EQ(pp->CurrentThemeId(), "night");
  const std::string text = eng::PlayerPrefs::GetString("CountDown");
  EXPECT_NE(text.find("\"themeId\":\"night\""), std::string::npos);
  EXPECT_NE(text.find("\"dropped\":7"), std::string::npos);

  // Without the reset the next lookup would return the cached dice object and prove nothing about
  // the stored text.
  UserProgress::ResetCurrent();
  auto back = UserProgress::Current().GetGameState<DiceState>("CountDown");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->dropped, 7);
  EXPECT_EQ(back->ThemeId(), "night");
}

// The cold read: nothing cached, the record read through the base (as the theme shop reads the
// current game's), changed and written back, still holds the mode's own fields in their order.
TEST_F(GameStateCacheTest, AModesRecordReadColdThroughTheBaseKeepsItsOwnFieldsWhenWrittenBack) {
  DiceState dice;
  dice.score = 40;
  dice.dropped = 9;
  eng::PlayerPrefs::SetString("CountDown", eng::Json::ToString(dice));
  // Makes the first read of the record go through GameState, which has no "dropped" member to hold
  // the 9.
  UserProgress::ResetCurrent();

  UserProgress& progress = UserProgress::Current();
  auto base = progress.GetGameState<GameState>("CountDown");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->score, 40);
  base->SetThemeId("night");
  progress.SaveGameState("CountDown");
  const std::string text = eng::PlayerPrefs::GetString("CountDown");
  // "stars" belongs to the board's record, so it has to stand before the mode's own field, just as
  // DiceState writes it.
  EXPECT_LT(text.find("\"stars\""), text.find("\"dropped\":9")) << text;

  UserProgress::ResetCurrent();
  auto back = UserProgress::Current().GetGameState<DiceState>("CountDown");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->dropped, 9);
  EXPECT_EQ(back->ThemeId(), "night");
  EXPECT_EQ(back->score, 40);

  // a plain record read as itself is written as it stands
  eng::PlayerPrefs::SetString("Classic", eng::Json::ToString(GameState{}));
  UserProgress::ResetCurrent();
  auto plain = UserProgress::Current().GetGameState<GameState>("Classic");
  ASSERT_NE(plain, nullptr);
  UserProgress::Current().SaveGameState("Classic");
  EXPECT_EQ(eng::PlayerPrefs::GetString("Classic"), eng::Json::ToString(GameState{}));
}

TEST_F(GameStateCacheTest, ACachedStateOfAnotherClassIsReplacedOnlyWhenTextIsStored) {
  auto base = std::make_shared<GameState>();
  pp->SetGameState("Board", base);
  // The cached object is a plain GameState and cannot be returned as a DiceState. With no text to
  // build one from, the result is null, and the cached board is kept because it may be the only
  // copy.
  EXPECT_EQ(pp->GetGameState<DiceState>("Board"), nullptr);  // no stored text: cache unchanged
  EXPECT_EQ(pp->GetGameState<GameState>("Board"), base);

  DiceState stored;
  stored.dropped = 3;
  eng::PlayerPrefs::SetString("Board", eng::Json::ToString(stored));
  auto dice = pp->GetGameState<DiceState>("Board");
  ASSERT_NE(dice, nullptr);
  EXPECT_EQ(dice->dropped, 3);
  // A DiceState is also a GameState, so the base lookup now returns the replacement. The earlier
  // base object is no longer the cached one, and changes made to it would not be saved under
  // "Board".
  EXPECT_EQ(pp->GetGameState<GameState>("Board"), dice);
}

TEST_F(GameStateCacheTest, AnUnreadableSavedGameGivesNothingWithALogLine) {
  // JSON cut off after the colon, so parsing fails. The caller gets null and a log line, the same
  // null as for a missing record.
  eng::PlayerPrefs::SetString("Classic", "{\"score\":");
  eng::Debug::BeginCapture();
  EXPECT_EQ(pp->GetGameState<GameState>("Classic"), nullptr);
  EXPECT_TRUE(eng::Debug::CapturedContains("[UserProgress]"));
  eng::Debug::EndCapture();
}

TEST_F(GameStateCacheTest, TheThemeNeedsTheCurrentGamesState) {
  pp->SetCurrentGameId("Classic");
  EXPECT_EQ(pp->CurrentThemeId(), "");

  int updates = 0;
  pp->ProgressUpdate.Subscribe([&] { ++updates; });
  eng::Debug::BeginCapture();
  // With neither a cached state nor stored text there is nothing to hold the theme. The call only
  // logs; creating a fresh record here would look like a saved game.
  pp->SetCurrentThemeId("night");
  EXPECT_TRUE(eng::Debug::CapturedContains("[UserProgress]"));
  eng::Debug::EndCapture();
  EXPECT_EQ(updates, 0);
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("Classic"));

  pp->SetGameState("Classic", std::make_shared<GameState>());
  pp->SetCurrentThemeId("sea");
  // One successful change gives exactly one notification, and both the game's record and the
  // UserProgress record are written at once, with no separate save.
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(pp->CurrentThemeId(), "sea");
  EXPECT_TRUE(eng::PlayerPrefs::HasKey("Classic"));
  EXPECT_TRUE(eng::PlayerPrefs::HasKey("UserProgress"));
}

// The store's theme choice, after a restart: the mode's record is read cold, never through the
// board's record class, so a field only the mode knows survives the theme's write.
TEST_F(GameStateCacheTest, AThemeWrittenIntoAColdRecordKeepsTheModesOwnFields) {
  DiceState dice;
  dice.dropped = 9;
  dice.score = 120;
  eng::PlayerPrefs::SetString("CountDown", eng::Json::ToString(dice));
  UserProgress::ResetCurrent();
  // Fetched again because the reset above replaced the current instance.
  pp = &UserProgress::Current();
  pp->SetCurrentGameId("CountDown");
  EXPECT_EQ(pp->CurrentThemeId(), "");

  pp->SetCurrentThemeId("Theme-4");
  EXPECT_EQ(pp->CurrentThemeId(), "Theme-4");
  // Takes the game id explicitly, and the result tells whether a record was there to change. This
  // later write replaces Theme-4, which is why Theme-6 is expected after the restart.
  EXPECT_TRUE(pp->SetSavedThemeId("CountDown", "Theme-6"));
  EXPECT_FALSE(pp->SetSavedThemeId("Absent", "Theme-6")) << "no record, nothing written";
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("Absent"));

  UserProgress::ResetCurrent();
  // Reading as DiceState from text shows that two theme writes in a row kept both the mode's field
  // and the board's score.
  auto back = UserProgress::Current().GetGameState<DiceState>("CountDown");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->dropped, 9);
  EXPECT_EQ(back->score, 120);
  EXPECT_EQ(back->ThemeId(), "Theme-6");

  // An unreadable record is left as it is.
  eng::PlayerPrefs::SetString("Broken", "{\"score\":");
  eng::Debug::BeginCapture();
  EXPECT_FALSE(UserProgress::Current().SetSavedThemeId("Broken", "Theme-1"));
  EXPECT_TRUE(eng::Debug::CapturedContains("[UserProgress]"));
  eng::Debug::EndCapture();
  // The refused write must not put a default record over the text, which would destroy what is
  // left of the save.
  EXPECT_EQ(eng::PlayerPrefs::GetString("Broken"), "{\"score\":");
}
