/*
 * Loads the daily bonuses' amounts into one static table and hands out references to it. The
 * record structs name the file's fields in their Visit methods; Load starts from the built-in
 * values and lets each section of the file replace its own part, so one bad section does not cost
 * the others. The first accessor call triggers the load, and Reload fills the same table again.
 */
#include "rewards/reward_tables.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/resources.h"

namespace RewardTables {

namespace {

struct DayRecord {
  std::string sprite;
  int value = 0;
  template <class V>
  void Visit(V& v) {
    v("sprite", sprite);
    v("value", value);
  }
};

struct SevenDaysRecord {
  bool availableAtStart = true;
  bool resetAtEnd = true;
  int hours = 24, minutes = 0, seconds = 0;
  std::vector<DayRecord> days;
  template <class V>
  void Visit(V& v) {
    v("availableAtStart", availableAtStart);
    v("resetAtEnd", resetAtEnd);
    v("hours", hours);
    v("minutes", minutes);
    v("seconds", seconds);
    v("days", days);
  }
};

struct SegmentRecord {
  int type = 4;
  int count = 0;
  template <class V>
  void Visit(V& v) {
    v("type", type);
    v("count", count);
  }
};

struct SpinRecord {
  std::vector<int> prices;
  std::vector<SegmentRecord> segments;
  template <class V>
  void Visit(V& v) {
    v("prices", prices);
    v("segments", segments);
  }
};

struct GrantedRecord {
  std::vector<int> coins;
  template <class V>
  void Visit(V& v) {
    v("coins", coins);
  }
};

struct FileRecord {
  GrantedRecord granted;
  SevenDaysRecord sevenDays;
  SpinRecord spin;
  std::vector<int> weekly;
  template <class V>
  void Visit(V& v) {
    v("granted", granted);
    v("sevenDays", sevenDays);
    v("spin", spin);
    v("weekly", weekly);
  }
};

struct Loaded {
  // Entry 0 is a filler, so that reward indexes address the list directly: index 3 is 1500 and
  // index 8 is 1000.
  std::vector<int> granted{0, 200, 500, 1500, 25, 50, 500, 500, 1000};
  SevenDays calendar;
  std::vector<int> prices{0, 100, 200};
  std::vector<Segment> segments;
  std::vector<int> weekly{50, 75, 100, 150, 200, 250, 400};
};

// Adds the two lists that Loaded leaves empty, the calendar's days and the wheel's segments.
Loaded Defaults() {
  Loaded d;
  d.calendar.days = {{"coin", 100}, {"hammer", 1}, {"bomb", 1}, {"coin", 200}, {"hammer", 2}, {"bomb", 2}, {"gift", 500}};
  d.segments = {{GameBoostType::None, 50},  {GameBoostType::Booster_1, 1}, {GameBoostType::None, 100},
                {GameBoostType::Booster_2, 1}, {GameBoostType::None, 200},  {GameBoostType::Booster_3, 1},
                {GameBoostType::None, 25},  {GameBoostType::Booster_1, 2}};
  return d;
}

Loaded Load() {
  Loaded out = Defaults();
  FileRecord r;
  if (!eng::Resources::LoadRecord("Rewards/RewardTables", r)) {
    eng::Debug::LogError("[Rewards] \"Rewards/RewardTables\" could not be read; the built-in amounts are used");
    return out;
  }
  // Nine entries are the filler plus rewards 1 to 8. A list of another length is refused whole,
  // since its amounts could belong to other indexes. Negative amounts become 0.
  if (r.granted.coins.size() == 9) {
    for (int& c : r.granted.coins) c = std::max(0, c);
    out.granted = r.granted.coins;
  } else {
    eng::Debug::LogWarning("[Rewards] The granted rewards need 9 amounts; the built-in ones are used");
  }
  const SevenDaysRecord& s = r.sevenDays;
  // The settings are taken even when the file lists no days; the built-in days then run with the
  // file's timing.
  out.calendar.availableAtStart = s.availableAtStart;
  out.calendar.resetAtEnd = s.resetAtEnd;
  out.calendar.hours = s.hours;
  out.calendar.minutes = s.minutes;
  out.calendar.seconds = s.seconds;
  if (!s.days.empty()) {
    out.calendar.days.clear();
    for (const DayRecord& d : s.days) out.calendar.days.push_back({d.sprite, std::max(0, d.value)});
  }
  if (!r.spin.prices.empty()) {
    out.prices.clear();
    for (int p : r.spin.prices) out.prices.push_back(std::max(0, p));
  }
  if (!r.spin.segments.empty()) {
    out.segments.clear();
    for (const SegmentRecord& g : r.spin.segments) {
      if (g.type < 0 || g.type > 4) {
        eng::Debug::LogWarning("[Rewards] A wheel segment has the unknown kind " + std::to_string(g.type) + "; it pays nothing");
        // An unknown kind keeps its place as an empty segment instead of being dropped. With a
        // type of 7 at position 2, the segment at position 3 stays at 3.
        out.segments.push_back({GameBoostType::Booster_0, 0});
        continue;
      }
      out.segments.push_back({static_cast<GameBoostType>(g.type), std::max(0, g.count)});
    }
  }
  // An empty list keeps the built-in tiles without a warning; a list of any other wrong length
  // keeps them with one.
  if (r.weekly.size() == 7) {
    out.weekly.clear();
    for (int c : r.weekly) out.weekly.push_back(std::max(0, c));
  } else if (!r.weekly.empty()) {
    eng::Debug::LogWarning("[Rewards] The weekly reward needs 7 tiles; the built-in ones are used");
  }
  return out;
}

// The local static delays reading the file until an amount is first asked for.
Loaded& Data() {
  static Loaded data = Load();
  return data;
}

}  // namespace

// Entry 0 is never paid, even when the file gives it an amount.
int GrantedCoins(int index) {
  const std::vector<int>& c = Data().granted;
  return index >= 1 && index < static_cast<int>(c.size()) ? c[static_cast<size_t>(index)] : 0;
}
const SevenDays& Calendar() { return Data().calendar; }
const std::vector<int>& SpinPrices() { return Data().prices; }
const std::vector<Segment>& SpinSegments() { return Data().segments; }
const std::vector<int>& WeeklyCoins() { return Data().weekly; }
// Assigns into the existing table, so references to its lists stay valid and show the new values,
// but references or iterators to single entries may not survive.
void Reload() { Data() = Load(); }

}  // namespace RewardTables
