/*
 * Pins down the seeded random generator, from exact output values to statistical spread. The
 * generator's state is shared by all the static calls, so each test seeds it first and its
 * expectations depend on the number and order of draws made after that. Because the seeds are
 * fixed, even the statistical checks give the same result on each run.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <vector>

using eng::Random;

namespace {

TEST(RandomTest, SeededDrawsAreFixedOnEveryPlatform) {
  // Reference values of xoshiro256** seeded through splitmix64 and of the bounded mapping; a
  // change here changes every seeded replay.
  Random::Seed(42);
  EXPECT_EQ(Random::Next(), 0x15780b2e0c2ec716ULL);
  EXPECT_EQ(Random::Next(), 0x6104d9866d113a7eULL);
  EXPECT_EQ(Random::Next(), 0xae17533239e499a1ULL);
  // Seeding again restarts the stream, so the first die comes from the first word above. That word
  // is about 0.084 of the 64-bit range; times 6 gives 0.5, hence face 1. The second, about 0.381,
  // gives 2.3, hence face 3.
  Random::Seed(42);
  std::vector<int> dice;
  for (int i = 0; i < 10; ++i) dice.push_back(Random::RangeInclusive(1, 6));
  EXPECT_EQ(dice, (std::vector<int>{1, 3, 5, 6, 6, 5, 5, 6, 5, 4}));
  Random::Seed(7);
  // The full int range holds 2^32 values, one more than a 32-bit count can hold.
  EXPECT_EQ(Random::RangeInclusive(INT_MIN, INT_MAX), 861469431);
  EXPECT_EQ(Random::RangeInclusive(INT_MIN, INT_MAX), -950256234);
}

TEST(RandomTest, SameSeedSameSequence) {
  // Mixes int, float and bool draws to check that they repeat together; a double holds each result
  // exactly.
  auto draw = [] {
    std::vector<double> out;
    for (int i = 0; i < 200; ++i) {
      out.push_back(Random::Range(0, 1000));
      out.push_back(Random::Range(-1.0f, 1.0f));
      out.push_back(Random::Value());
      out.push_back(Random::Chance(0.3f));
    }
    return out;
  };
  Random::Seed(123);
  const auto a = draw();
  Random::Seed(123);
  EXPECT_EQ(draw(), a);
  Random::Seed(124);
  EXPECT_NE(draw(), a);
}

TEST(RandomTest, RangesStayInBoundsAndReachBothEnds) {
  Random::Seed(1);
  int lo = INT_MAX, hi = INT_MIN;
  for (int i = 0; i < 5000; ++i) {
    const int v = Random::Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_EQ(lo, 3);
  EXPECT_EQ(hi, 6);

  lo = INT_MAX, hi = INT_MIN;
  for (int i = 0; i < 5000; ++i) {
    const int v = Random::RangeInclusive(-2, 2);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_EQ(lo, -2);
  EXPECT_EQ(hi, 2);
  EXPECT_EQ(Random::RangeInclusive(2, -2) >= -2, true);  // ends in either order
  EXPECT_LE(Random::RangeInclusive(2, -2), 2);

  EXPECT_EQ(Random::Range(5, 5), 5);  // empty range: the minimum
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(9, 10), 9);
  // The width of this range overflows a signed int, and INT_MAX itself must stay excluded.
  for (int i = 0; i < 1000; ++i) {
    const int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }

  float flo = 10, fhi = -10;
  for (int i = 0; i < 20000; ++i) {
    const float f = Random::Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    // The float range may return its upper end, whereas Value() must stay below 1.
    ASSERT_LE(f, 2.0f);
    flo = std::min(flo, f);
    fhi = std::max(fhi, f);
    const float u = Random::Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
  }
  EXPECT_LT(flo, 1.001f);
  EXPECT_GT(fhi, 1.999f);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
  const float r = Random::Range(3.0f, -3.0f);
  EXPECT_TRUE(r >= -3.0f && r <= 3.0f);
}

TEST(RandomTest, DrawsAreEvenAndChanceFollowsP) {
  Random::Seed(99);
  std::vector<int> counts(6);
  for (int i = 0; i < 60000; ++i) ++counts[static_cast<size_t>(Random::Range(0, 6))];
  // The standard deviation is about 91, so 500 leaves a wide margin.
  for (int c : counts) EXPECT_NEAR(c, 10000, 500);

  int hits = 0;
  for (int i = 0; i < 40000; ++i) hits += Random::Chance(0.25f);
  EXPECT_NEAR(hits, 10000, 500);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_FALSE(Random::Chance(0.0f));
    ASSERT_FALSE(Random::Chance(-1.0f));
    ASSERT_TRUE(Random::Chance(1.0f));
  }
}

TEST(RandomTest, ShuffleIsASeededPermutation) {
  std::vector<int> v(20);
  std::iota(v.begin(), v.end(), 0);
  Random::Seed(5);
  std::vector<int> a = v;
  Random::Shuffle(a);
  Random::Seed(5);
  std::vector<int> b = v;
  Random::Shuffle(b);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, v);
  std::sort(a.begin(), a.end());
  EXPECT_EQ(a, v);

  // Every arrangement of three is reached about equally often.
  Random::Seed(6);
  std::vector<int> seen(6);
  for (int i = 0; i < 6000; ++i) {
    std::vector<int> t{0, 1, 2};
    Random::Shuffle(t);
    // Maps the six orders to slots 0 to 5: {1, 2, 0} gives 1 * 2 + 1 = 3.
    ++seen[static_cast<size_t>(t[0] * 2 + (t[1] > t[2]))];
  }
  for (int c : seen) EXPECT_NEAR(c, 1000, 150);

  std::vector<int> empty, one{7};
  Random::Shuffle(empty);
  Random::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});
}

}  // namespace
