/*
 * Turns a reward value into a number of sprites through step tables, so even a huge reward
 * launches at most 65. Except in NextBrick, small values pass through unchanged and negative ones
 * become 0. The functions share only the band lookup and keep no state between calls.
 */
#include "rewards/flights/flight_counts.h"

#include <algorithm>
#include <utility>

namespace flight_counts {
namespace {
// Bands of (highest value, sprites), checked in order; `above` past the last band.
template <size_t N>
int Band(int value, const std::pair<int, int> (&bands)[N], int above) {
  // The first match wins, so a table must stay in ascending order of its bounds. Bounds are
  // inclusive: for coins, 50 gives 10 and 51 gives 15.
  for (const auto& [upTo, sprites] : bands)
    if (value <= upTo) return sprites;
  return above;
}
}  // namespace

int Booster(int value) {
  if (value <= 10) return std::max(value, 0);
  // 201..250 shows more than 251..300: the designers' table, kept as they set it
  static const std::pair<int, int> kBands[] = {{50, 15}, {100, 20}, {150, 25}, {200, 30}, {250, 40}, {300, 35}};
  return Band(value, kBands, 40);
}

int Coins(int value) {
  if (value <= 5) return std::max(value, 0);
  static const std::pair<int, int> kBands[] = {{10, 7},     {50, 10},    {100, 15},   {300, 65},   {500, 20},
                                               {1000, 25},  {2000, 30},  {3000, 35},  {4000, 40},  {5000, 45},
                                               {10000, 50}, {20000, 55}, {40000, 60}};
  return Band(value, kBands, 65);
}

int NextBrick(int value) {
  // With no branch for small values, zero and negative values also fall into the first band and
  // give 3.
  static const std::pair<int, int> kBands[] = {{10, 3}, {50, 5}, {100, 10}, {150, 15}, {200, 20}, {250, 30}, {300, 25}};
  return Band(value, kBands, 30);
}

int Trophy(int value) {
  if (value <= 5) return std::max(value, 0);
  static const std::pair<int, int> kBands[] = {{10, 8},  {20, 10}, {30, 15}, {40, 20}, {50, 25},
                                               {60, 30}, {70, 35}, {80, 40}, {90, 45}, {100, 50}};
  return Band(value, kBands, 55);
}

}  // namespace flight_counts
