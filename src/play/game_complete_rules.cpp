/*
 * Turns play types, continue counts and dates into prices, placement names, item ids, bar
 * positions and month trophies. Some functions work from their arguments alone; others look up the
 * game manager, the user's progress or the stored preferences. The month functions share one key
 * per day, in which 2 means won: Count reads a whole month of them, and its totals fit the won and
 * days arguments of the trophy and bar functions. WriteTrophyKeys and PickNextDate also write
 * preferences, and save them at once.
 */
#include "play/game_complete_rules.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/pending_claim.h"
#include "core/user_progress.h"
#include "engine/format.h"
#include "engine/prefs.h"
#include "core/pref_keys.h"

namespace ContinueRules {

// The inner max lifts a negative count to 0 and the outer min caps the price: 2 used gives 150, 3
// gives 200, and 9 would give 500 but stays at 200.
int Price(int continuesUsed) { return std::min(50 * (std::max(continuesUsed, 0) + 1), 200); }

bool VideoOffered(int continuesUsed) { return continuesUsed <= 3; }

int ContinuesUsed(int gameMode) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return 0;
  switch (gameMode) {
    case kClassic: return gm->continue_no;
    case kDailyChallenge: return gm->continue_no_dailychallenge;
    case kJourney: return gm->continue_no_journey;
    default: return 0;
  }
}

std::string Placement(int gameMode) {
  switch (gameMode) {
    case kClassic: return "RV_game_classic_continue";
    case kDailyChallenge: return "RV_game_dailychallenge_continue";
    case kJourney: return "RV_game_journey_continue";
    default: return {};
  }
}

std::string ItemId(int gameMode) {
  switch (gameMode) {
    case kClassic: return "ClassicLevel" + eng::Format::Pad(UserProgress::Current().Stage_Level(), 4);
    case kDailyChallenge: {
      GameManager* gm = GameManager::Instance();
      return "DailyChallengeLevel" + eng::Format::Pad(gm ? gm->date_DailyChallenge.Day() : 0, 4);
    }
    case kJourney:
      // The stored level counts from zero, so a stored 3 gives "JourneyLevel0004" and a missing
      // key gives "JourneyLevel0001".
      return "JourneyLevel" + eng::Format::Pad(eng::PlayerPrefs::GetInt(LevelCompleteRules::kLevelForYou, 0) + 1, 4);
    default: return {};
  }
}

}  // namespace ContinueRules

namespace LevelCompleteRules {

int AmountCoins(int gameMode, int stageLevel, int current) {
  switch (gameMode) {
    case ContinueRules::kClassic:
    case ContinueRules::kDailyChallenge:
    case ContinueRules::kJourney: return PendingClaim::LevelCoins(gameMode, stageLevel);
    default: return current;
  }
}

std::string VideoPlacement(int gameMode) {
  switch (gameMode) {
    case ContinueRules::kClassic: return "RV_game_classic_levelcomplete";
    case ContinueRules::kDailyChallenge: return "RV_game_dailychallenge_levelcomplete";
    case ContinueRules::kJourney: return "RV_game_journey_levelcomplete";
    default: return {};
  }
}

std::string EventPlacement(int gameMode) {
  // Only Journey reports its events under a different name from the placement it requests.
  if (gameMode == ContinueRules::kJourney) return "RV_game_journey_stageclear";
  return VideoPlacement(gameMode);
}

std::string ItemId(int gameMode, int stageLevel, int dayOfMonth, int journeyLevel) {
  switch (gameMode) {
    case ContinueRules::kClassic: return "ClassicLevel" + eng::Format::Pad(stageLevel, 4);
    case ContinueRules::kDailyChallenge: return "DailyChallengeLevel" + eng::Format::Pad(dayOfMonth, 4);
    case ContinueRules::kJourney: return "JourneyLevel" + eng::Format::Pad(journeyLevel, 4);
    default: return {};
  }
}

std::string CompleteJourneyLevelKey(int level) { return "complete_JourneyLevel_" + std::to_string(level); }

}  // namespace LevelCompleteRules

namespace ClassicBlockBar {

int Steps(int bestStageLevel) {
  // The remainder in C++ keeps the sign of its left side, so 5 is added and the remainder taken
  // again. Level 7 gives 1, level 6 gives 0 and so a full 5, and level 0 gives 4 rather than -1.
  int c = ((bestStageLevel - 1) % kBlockSize + kBlockSize) % kBlockSize;
  return c == 0 ? kBlockSize : c;
}

float Fill(int steps) {
  switch (steps) {
    case 1: return 0.25f;
    case 2: return 0.45f;
    case 3: return 0.65f;
    case 4: return 0.85f;
    default: return 1.f;
  }
}

int MarkIndex(int steps) { return std::clamp(steps, 1, kBlockSize) - 1; }

}  // namespace ClassicBlockBar

namespace MonthTrophies {

namespace {
bool SameMonth(const eng::DateTime& a, const eng::DateTime& b) { return a.Year() == b.Year() && a.Month() == b.Month(); }
}  // namespace

std::string DayKey(int year, int month, int day) {
  return PrefKeys::DailyChallenge(year, month, day);
}

std::string TrophyKey(Trophy kind, int year, int month) {
  const char* name = kind == Trophy::Gold ? "Gold" : kind == Trophy::Silver ? "Silver" : "Bronze";
  return std::string("numberOfTrophies_") + name + "_Month_" + eng::Format::Pad(year, 4) + eng::Format::Pad(month, 2);
}

MonthCount Count(const eng::DateTime& played, const eng::DateTime& today) {
  MonthCount m;
  const int y = played.Year(), mo = played.Month();
  m.days = eng::DateTime::DaysInMonth(y, mo);
  const bool thisMonth = SameMonth(played, today);
  for (int d = 1; d <= m.days; ++d) {
    const std::string key = DayKey(y, mo, d);
    // The won test comes first, so a won day counts even when it lies after the played day. In
    // today's month the later unwon days go into neither total: with the 10th played and 4 wins,
    // all before it, enabled is 6.
    if (eng::PlayerPrefs::HasKey(key) && eng::PlayerPrefs::GetInt(key) == 2)
      ++m.won;
    else if (!(thisMonth && d > played.Day()))
      ++m.enabled;
  }
  return m;
}

Trophy TrophyFor(int won, int days) {
  // The highest trophy is tested first, since a full month also passes the lower limits.
  if (won >= days) return Trophy::Gold;
  if (won >= 10) return Trophy::Silver;
  if (won >= 3) return Trophy::Bronze;
  return Trophy::None;
}

// Equality makes this true only at the exact count: 3 wins pass, while 4 do not, although
// TrophyFor still returns Bronze.
bool ReachesThreshold(int won, int days) { return won == days || won == 10 || won == 3; }

void WriteTrophyKeys(Trophy kind, int year, int month) {
  // All three keys are written so that a higher trophy clears the lower one; None clears all of
  // them.
  for (Trophy k : {Trophy::Gold, Trophy::Silver, Trophy::Bronze})
    eng::PlayerPrefs::SetInt(TrophyKey(k, year, month), k == kind ? 1 : 0);
  eng::PlayerPrefs::Save();
}

bool PickNextDate(const eng::DateTime& played, const eng::DateTime& today, eng::DateTime& next) {
  const int y = played.Year(), mo = played.Month();
  const int days = eng::DateTime::DaysInMonth(y, mo);
  const bool thisMonth = SameMonth(played, today);
  const std::string todayText = today.ToString("yyyyMMdd");
  bool found = false;
  for (int d = 1; d <= days; ++d) {
    if (thisMonth && d > today.Day()) continue;
    const std::string key = DayKey(y, mo, d);
    const bool has = eng::PlayerPrefs::HasKey(key);
    const int state = eng::PlayerPrefs::GetInt(key);
    if (has && state == 2) continue;
    // The loop goes on after a match, so each later unwon day replaces the earlier one. If today
    // is the 12th and the 11th and 12th are won, an unwon 10th is what remains.
    next = eng::DateTime(y, mo, d);
    found = true;
    // A state of 1 on today's key is left alone; a missing key is created with 0.
    if ((!has || state != 1) && next.ToString("yyyyMMdd") == todayText) {
      eng::PlayerPrefs::SetInt(key, 0);
      eng::PlayerPrefs::Save();
    }
  }
  return found;
}

// The three stretches fill 0 to 0.2, 0.2 to 0.5 and 0.5 to 1, and the marker moves in proportion
// between the matching marks. In a 30-day month 20 wins give 0.5 + 0.5 * 10 / 20 = 0.75, with the
// marker halfway between x2 and x3.
BarState MonthBar(int won, int days, const float marks[4]) {
  BarState s;
  const float x0 = marks[0], x1 = marks[1], x2 = marks[2], x3 = marks[3];
  if (won <= 3) {
    s.fill = 0.2f * won / 3.f;
    s.markerX = won == 3 ? x1 : x0 + (x1 - x0) * won / 3.f;
  } else if (won <= 10) {
    s.fill = 0.2f + 0.3f * (won - 3) / 7.f;
    s.markerX = won == 10 ? x2 : x1 + (x2 - x1) * (won - 3) / 7.f;
  } else if (won <= days) {
    const float span = static_cast<float>(std::max(days - 10, 1));
    s.fill = 0.5f + 0.5f * (won - 10) / span;
    s.markerX = won == days ? x3 : x2 + (x3 - x2) * (won - 10) / span;
  } else {
    return s;
  }
  s.changed = true;
  return s;
}

}  // namespace MonthTrophies
