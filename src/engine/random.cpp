/*
 * Turns one shared 256-bit state into integer, float and yes/no draws. Next advances the state,
 * Below maps a raw word onto a bound and carries the ranges, while Value and Chance use a word's
 * top 24 bits. Since callers share the state, one draw more or less shifts all later results of a
 * seeded run. Without an earlier Seed, the first Next seeds from the clocks.
 */
#include "engine/random.h"

#include <chrono>

namespace eng {
namespace {

struct State {
  uint64_t s[4];
  bool seeded = false;
};
State g_state;

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

inline uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void EnsureSeeded() {
  // Unseeded play still varies from run to run; --seed and tests call Seed().
  if (!g_state.seeded)
    Random::Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

// 24 random bits: every value is exact in a float.
inline uint32_t Bits24() { return static_cast<uint32_t>(Random::Next() >> 40); }

}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  // SplitMix moves x on each pass and maps distinct inputs to distinct outputs, so even seed 0
  // avoids the all-zero state, which Next could never leave.
  for (auto& w : g_state.s) w = SplitMix(x);
  g_state.seeded = true;
}

uint64_t Random::Next() {
  EnsureSeeded();
  uint64_t* s = g_state.s;
  const uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

uint64_t Random::Below(uint64_t n) {
  if (n <= 1) return 0;
  unsigned __int128 m = static_cast<unsigned __int128>(Next()) * n;
  uint64_t low = static_cast<uint64_t>(m);
  if (low < n) {
    // This is 2^64 mod n, always below n, so the outer test usually saves the division. For n = 6
    // it is 4: low values 0 to 3 are redrawn, leaving each result equally likely.
    const uint64_t threshold = (0 - n) % n;
    while (low < threshold) {
      m = static_cast<unsigned __int128>(Next()) * n;
      low = static_cast<uint64_t>(m);
    }
  }
  return static_cast<uint64_t>(m >> 64);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(Below(span)));
}

int Random::RangeInclusive(int a, int b) {
  if (a > b) std::swap(a, b);
  // Widened first, because the full int range spans 2^32 values.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(Below(span)));
}

float Random::Range(float a, float b) {
  if (a > b) std::swap(a, b);
  // 2^24 + 1 evenly spaced points from 0 to 1 inclusive.
  const double u = static_cast<double>(Below((1u << 24) + 1)) / static_cast<double>(1u << 24);
  float v = static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - a) * u);
  if (v < a) v = a;
  if (v > b) v = b;
  return v;
}

float Random::Value() { return static_cast<float>(Bits24()) * (1.0f / 16777216.0f); }

bool Random::Chance(float p) {
  // Written negated so that NaN also returns false; neither early return uses up a draw.
  if (!(p > 0)) return false;
  if (p >= 1) return true;
  return Value() < p;
}

}  // namespace eng
