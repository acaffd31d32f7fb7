/*
 * Checks the tables loaded by name from the game's resources and the reader that fetches typed
 * fields by row. The shipped tables are held to what their users need, such as row numbers that
 * equal level numbers, while small inline tables exercise the reader's fallbacks. A bad row,
 * field, kind or table name yields a default and not an exception.
 */
#include <gtest/gtest.h>

#include "platform/data_table.h"
#include "platform_fixture.h"

using namespace platform;

namespace {
class DataTableTest : public PlatformTest {};
}  // namespace

TEST_F(DataTableTest, JourneyRewardTableHasAnEntityForEveryLevelByNumber) {
  const auto& t = DataTable::Get("Journey_Rewards_Level");
  ASSERT_GE(t.Count(), 121);
  for (int level = 0; level < t.Count(); ++level) EXPECT_EQ(t.GetInt(level, "Level", -1), level);
  // Some levels have chests and some do not, so the level map shows both kinds of row.
  int chest1 = 0, chest2 = 0;
  for (int level = 1; level <= 50; ++level) {
    // Each comparison adds 0 or 1, so the sums count levels with a chest. The second chest must be
    // rarer than the first.
    chest1 += t.GetInt(level, "Reward_1_Coin") > 0;
    chest2 += t.GetInt(level, "Reward_2_Coin") > 0;
  }
  EXPECT_GT(chest1, 0);
  EXPECT_LT(chest1, 50);
  EXPECT_GT(chest2, 0);
  EXPECT_LT(chest2, chest1);
}

TEST_F(DataTableTest, NameTemplatesHoldNamesForEveryIndexTheListUses) {
  const auto& first = DataTable::Get("Leaderboard_Template_FirstName");
  const auto& last = DataTable::Get("Leaderboard_Template_LastName");
  ASSERT_GE(first.Count(), 2);
  ASSERT_GE(last.Count(), 2);
  for (int i = 0; i < first.Count(); ++i) EXPECT_FALSE(first.GetString(i, "FirstName").empty()) << i;
  for (int i = 0; i < last.Count(); ++i) EXPECT_FALSE(last.GetString(i, "LastName").empty()) << i;
}

TEST_F(DataTableTest, WrongKindsMissingFieldsAndIndexesReadAsDefaults) {
  DataTable t;
  std::string error;
  // Row 0 is well formed, row 1 is no object at all, and row 2 holds a text where a number is
  // asked for and a number too large for an int. Row 1 still counts, so later rows keep their
  // index.
  ASSERT_TRUE(DataTable::Parse("T", R"([{"a": 3, "s": "x", "f": 1.5}, 7, {"a": "text", "big": 99999999999}])", t, error));
  EXPECT_EQ(t.Count(), 3);
  EXPECT_EQ(t.GetInt(0, "a"), 3);
  EXPECT_EQ(t.GetString(0, "s"), "x");
  EXPECT_EQ(t.GetInt(0, "f", -1), -1);
  EXPECT_EQ(t.GetInt(1, "a", -1), -1);
  EXPECT_EQ(t.GetInt(2, "a", -1), -1);
  EXPECT_EQ(t.GetString(0, "a", "d"), "d");
  EXPECT_EQ(t.GetInt(2, "big", -1), -1);
  EXPECT_EQ(t.GetInt(3, "a", -1), -1);
  EXPECT_EQ(t.GetInt(-1, "a", -1), -1);
  EXPECT_FALSE(DataTable::Parse("T", "{\"a\": 1}", t, error));
  EXPECT_FALSE(DataTable::Parse("T", "[1,", t, error));
  // A failed parse empties the table, which held three rows before.
  EXPECT_EQ(t.Count(), 0);
}

TEST_F(DataTableTest, AMissingTableReadsAsEmptyWithOneWarning) {
  eng::Debug::BeginCapture();
  EXPECT_EQ(DataTable::Get("No_Such_Table").Count(), 0);
  EXPECT_EQ(DataTable::Get("No_Such_Table").GetInt(0, "x", 4), 4);
  auto lines = eng::Debug::EndCapture();
  int warnings = 0;
  for (auto& [l, t] : lines) warnings += t.find("No_Such_Table") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  eng::Debug::BeginCapture();
  EXPECT_EQ(DataTable::Get("../Localization/en").Count(), 0);
  EXPECT_TRUE(eng::Debug::CapturedContains("is not a table name"));
  eng::Debug::EndCapture();
}
