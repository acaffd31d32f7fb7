#pragma once
// Sums that stop at the ends of int instead of wrapping: balances, counts, scores.
#include <climits>

namespace eng {

constexpr int SatAdd(int a, long long b) {
  const long long r = static_cast<long long>(a) + b;
  return r > INT_MAX ? INT_MAX : r < INT_MIN ? INT_MIN : static_cast<int>(r);
}

}  // namespace eng
