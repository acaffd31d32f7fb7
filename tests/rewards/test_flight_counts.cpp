// Bigger rewards burst bigger: the sprite count of each value band, at both ends of each band.
#include <gtest/gtest.h>

#include "rewards/flights/flight_counts.h"

namespace {
// Holding the table as a plain function pointer lets one loop run all four tables. The name only
// labels a failure.
struct Case {
  int (*table)(int);
  const char* name;
  int value, sprites;
};

TEST(FlightCounts, EachValueBandGivesItsSpriteCount) {
  // Bands include their upper end: 10 boosters give 10 sprites and 11 give 15. The counts do not
  // rise steadily, so they cannot be replaced by a formula that only grows: boosters drop from 40
  // at 250 to 35 at 251, and coins from 65 at 300 to 20 at 301. Zero gives no sprites for
  // boosters, coins and trophies, while NextBrick gives 3 even for zero and for -1.
  const Case cases[] = {
      {flight_counts::Booster, "booster", -3, 0},   {flight_counts::Booster, "booster", 0, 0},
      {flight_counts::Booster, "booster", 1, 1},    {flight_counts::Booster, "booster", 10, 10},
      {flight_counts::Booster, "booster", 11, 15},  {flight_counts::Booster, "booster", 50, 15},
      {flight_counts::Booster, "booster", 51, 20},  {flight_counts::Booster, "booster", 200, 30},
      {flight_counts::Booster, "booster", 201, 40}, {flight_counts::Booster, "booster", 250, 40},
      {flight_counts::Booster, "booster", 251, 35}, {flight_counts::Booster, "booster", 300, 35},
      {flight_counts::Booster, "booster", 301, 40}, {flight_counts::Coins, "coins", 0, 0},
      {flight_counts::Coins, "coins", 5, 5},        {flight_counts::Coins, "coins", 6, 7},
      {flight_counts::Coins, "coins", 10, 7},       {flight_counts::Coins, "coins", 11, 10},
      {flight_counts::Coins, "coins", 100, 15},     {flight_counts::Coins, "coins", 101, 65},
      {flight_counts::Coins, "coins", 300, 65},     {flight_counts::Coins, "coins", 301, 20},
      {flight_counts::Coins, "coins", 1000, 25},    {flight_counts::Coins, "coins", 5001, 50},
      {flight_counts::Coins, "coins", 40000, 60},   {flight_counts::Coins, "coins", 40001, 65},
      {flight_counts::NextBrick, "next", -1, 3},    {flight_counts::NextBrick, "next", 0, 3},
      {flight_counts::NextBrick, "next", 10, 3},    {flight_counts::NextBrick, "next", 11, 5},
      {flight_counts::NextBrick, "next", 201, 30},  {flight_counts::NextBrick, "next", 251, 25},
      {flight_counts::NextBrick, "next", 300, 25},  {flight_counts::NextBrick, "next", 301, 30},
      {flight_counts::Trophy, "trophy", 0, 0},      {flight_counts::Trophy, "trophy", 5, 5},
      {flight_counts::Trophy, "trophy", 6, 8},      {flight_counts::Trophy, "trophy", 10, 8},
      {flight_counts::Trophy, "trophy", 11, 10},    {flight_counts::Trophy, "trophy", 100, 50},
      {flight_counts::Trophy, "trophy", 101, 55},
  };
  // The check is not fatal, so one run reports every band that is off, with its table and value.
  for (const Case& c : cases) EXPECT_EQ(c.table(c.value), c.sprites) << c.name << " " << c.value;
}
}  // namespace
