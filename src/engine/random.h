#pragma once
// The game's one random source. Seeded, it gives the same draws on every platform and compiler:
// xoshiro256** seeded through splitmix64, with our own mapping to ranges (no std distributions,
// whose results differ between standard libraries).
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Integer in [min(a,b), max(a,b)].
  static int RangeInclusive(int a, int b);
  // Float in [min(a,b), max(a,b)], both ends included.
  static float Range(float a, float b);
  // Float in [0, 1).
  static float Value();
  // True with probability p (never for p <= 0, always for p >= 1).
  static bool Chance(float p);

  template <class T>
  static void Shuffle(std::vector<T>& items) {
    // Fisher-Yates from the back; each index drawn without bias.
    for (size_t i = items.size(); i > 1; --i) {
      const size_t j = static_cast<size_t>(Below(static_cast<uint64_t>(i)));
      using std::swap;
      swap(items[i - 1], items[j]);
    }
  }

  // Raw 64 bits, and an unbiased integer in [0, n) for n >= 1 (Lemire's method).
  static uint64_t Next();
  static uint64_t Below(uint64_t n);
};

}  // namespace eng
