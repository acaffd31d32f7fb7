/*
 * Checks the text of preference keys: dates are padded to eight digits, so year 987 gives
 * 09871231, while other numbers get neither padding nor digit grouping.
 */
#include "core/pref_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(PrefKeys, KeysAreBuiltFromPlainDigits) {
  struct Case {
    std::string key, expected;
  } cases[] = {
      {PrefKeys::DailyChallenge({2026, 3, 5}), "DailyChallenge_20260305"},
      {PrefKeys::DailyChallenge(987, 12, 31), "DailyChallenge_09871231"},
      {PrefKeys::ClearStageLevel(12), "ClearStageLevel_12"},
      {PrefKeys::ClearStageLevel(1000), "ClearStageLevel_1000"},
      {PrefKeys::GetStarsMultiple(3), "getstars_multiple_3"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

}  // namespace
