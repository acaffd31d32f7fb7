// The saved board through the engine's JSON helper.
#include <gtest/gtest.h>

#include "core/game_state.h"

#include "engine/json_record.h"

namespace {

TEST(GameStateJson, RoundTripKeepsEveryFieldInOrderAndNoEvent) {
  GameState state;
  state.SetScore(120);
  state.SetTopScore(300);
  state.field = {0, 3, 0, 5};
  state.nextBricks = {2, 4};
  // The two snapshots differ in the first cell, 0 and then 1, so their order can be checked after
  // reading back.
  state.SaveGameState();
  state.field = {1, 3, 0, 5};
  state.SaveGameState();
  state.isGameOver = true;
  state.themeId = "Theme_Dark";
  state.countContinue = 2;
  state.stars = 7;
  // A listener is attached to show that the event stays out of the stored text.
  state.StateUpdate.Add([] {});

  const std::string text = eng::Json::ToString(state);
  const char* keys[] = {"\"score\"", "\"topScore\"", "\"field\"", "\"nextBricks\"", "\"fieldSaves\"",
                        "\"isGameOver\"", "\"themeId\"", "\"countContinue\"", "\"stars\""};
  // Each search starts where the previous key was found, so a key out of order fails. The quotes
  // in the keys stop "field" from matching "fieldSaves".
  std::size_t at = 0;
  for (const char* key : keys) {
    const std::size_t found = text.find(key, at);
    ASSERT_NE(found, std::string::npos) << key << " in " << text;
    at = found;
  }
  EXPECT_EQ(text.find("StateUpdate"), std::string::npos);

  GameState back;
  ASSERT_TRUE(eng::Json::FromString(text, back));
  EXPECT_TRUE(back.SameRecord(state));
  ASSERT_EQ(back.fieldSaves.size(), 2u);
  EXPECT_EQ(back.fieldSaves[0].field, (std::vector<int>{0, 3, 0, 5}));
}

}  // namespace
