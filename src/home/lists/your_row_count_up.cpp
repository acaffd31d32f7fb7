/*
 * Counts a stored pair of numbers toward new ones on screen, then saves them.
 */
#include "home/lists/your_row_count_up.h"

#include <algorithm>

#include "engine/prefs.h"

namespace lists {
using P = eng::PlayerPrefs;

bool SetIfChanged(const std::string& key, int value) {
  if (P::HasKey(key) && P::GetInt(key, value) == value) return false;
  P::SetInt(key, value);
  return true;
}

void StoreYourRow(const std::string& firstKey, int first, const std::string& scoreKey, int score) {
  // Both calls run before the test, since joining them with || would skip the second write when
  // the first one wrote.
  const bool a = SetIfChanged(firstKey, first);
  const bool b = SetIfChanged(scoreKey, score);
  if (a || b) P::Save();
}

eng::Task CountUpYourRow(std::string firstKey, std::string scoreKey, int T, int U,
                         std::function<void(int, int)> show) {
  const int O = P::GetInt(firstKey, 1000100);
  const int Q = P::GetInt(scoreKey, 0);
  show(O, Q);
  co_await eng::Delay(0.9f);
  int a = O + 100;
  int b = std::max(O > 0 ? Q : 1000100, 0);
  // At most 150 steps of one: from 1000 toward 500 the first number reaches 851, and the last show
  // jumps to 500.
  for (int k = 0; k < 150; ++k) {
    if (a >= T) a = O - k;
    if (b <= U) b = Q + k;
    if (a >= T || b <= U) {
      show(a, b);
      co_await eng::Delay(0.002f);
      if (a - T <= 3) co_await eng::Delay(0.001f);
    }
  }
  show(T, U);
  StoreYourRow(firstKey, T, scoreKey, U);
}

}  // namespace lists
