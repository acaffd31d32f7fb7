#pragma once
// The designer-set amounts of the daily bonuses, read once from "Rewards/RewardTables": the
// reward-granted popup's coins by index, the seven-day reward's settings and days, the spin
// wheel's prices and segments, and the weekly popup's tiles. A missing or broken file leaves
// the defaults below (logged).
#include <string>
#include <vector>

namespace RewardTables {

struct CalendarDay {
  std::string sprite;
  int rewardValue = 0;
};

struct SevenDays {
  bool availableAtStart = true;
  bool resetAtEnd = true;
  int hours = 24, minutes = 0, seconds = 0;
  std::vector<CalendarDay> days;
};

// Prize kinds of a wheel segment.
enum class GameBoostType { Booster_0 = 0, Booster_1 = 1, Booster_2 = 2, Booster_3 = 3, None = 4 };

struct Segment {
  GameBoostType type = GameBoostType::None;
  int count = 0;
};

// Coins of a plain claim of reward index 1 to 8; 0 for any other index.
int GrantedCoins(int index);
const SevenDays& Calendar();
// Prices by spin number of the day; entry 0 is the free spin.
const std::vector<int>& SpinPrices();
const std::vector<Segment>& SpinSegments();
// Coins of the weekly popup's seven tiles.
const std::vector<int>& WeeklyCoins();

// Reads the file again (tests change it).
void Reload();

}  // namespace RewardTables
