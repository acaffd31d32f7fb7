/*
 * Keeps the last loaded leaderboard in PlayerPrefs, four keys per place, and holds no copy in
 * memory. WriteScores comes first and stores the player ids; WriteNames then looks up profiles by
 * those stored ids, and Read joins both into entries. Places are numbered from 1 without gaps, so
 * the loops stop at the first missing place.
 */
#include "home/profile/leaderboard_cache.h"

#include <cstdint>

#include "engine/log.h"
#include "engine/prefs.h"

namespace LeaderboardCache {
namespace {
using P = eng::PlayerPrefs;

std::string RankKey(int i) { return "leaderboard_rank_" + std::to_string(i); }
std::string IdKey(int i) { return "leaderboard_userID_" + std::to_string(i); }
std::string ScoreKey(int i) { return "leaderboard_score_" + std::to_string(i); }
std::string NameKey(int i) { return "leaderboard_userName_" + std::to_string(i); }

// One leftover key is enough for a place to count as present, so a partly stored place is still
// cleared.
bool AnyKey(int i) { return P::HasKey(RankKey(i)) || P::HasKey(IdKey(i)) || P::HasKey(ScoreKey(i)) || P::HasKey(NameKey(i)); }

// Skips everything but digits, so "1,234" gives 1234 and a text without digits gives 0. The bound
// is tested before multiplying, so v cannot overflow; digits beyond it are dropped.
long long Digits(const std::string& s) {
  long long v = 0;
  for (char c : s)
    if (c >= '0' && c <= '9' && v < INT64_MAX / 10 - 10) v = v * 10 + (c - '0');
  return v;
}

// Bytes of the UTF-8 character starting with lead byte c; 0 for a byte that starts none.
int CharBytes(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 0;
}
}  // namespace

std::string PlainName(const std::string& name) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < name.size() && chars < kNameMaxChars;) {
    const auto c = static_cast<unsigned char>(name[i]);
    const int n = CharBytes(c);
    if (n == 0 || i + static_cast<size_t>(n) > name.size()) {
      ++i;  // a broken byte: dropped
      continue;
    }
    bool whole = true;
    for (int k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(name[i + static_cast<size_t>(k)]) & 0xC0) != 0x80) whole = false;
    if (!whole) {
      // Only the lead byte is skipped, so the byte that broke the sequence is examined on its own:
      // E2 41 loses E2 and keeps "A".
      ++i;
      continue;
    }
    if (n == 1 && (c < 0x20 || c == 0x7f)) {
      ++i;
      continue;
    }
    out.append(name, i, static_cast<size_t>(n));
    i += static_cast<size_t>(n);
    ++chars;
  }
  const bool blank = out.find_first_not_of(' ') == std::string::npos;
  return blank ? " " : out;
}

std::vector<std::string> WriteScores(const std::vector<platform::LeaderboardScore>& scores) {
  std::vector<std::string> ids;
  eng::PrefsBatch batch("leaderboard cache");
  int i = 1;
  for (const platform::LeaderboardScore& s : scores) {
    if (i > kMaxEntries) break;
    // A place taken by another player keeps no name of the one before.
    if (P::GetString(IdKey(i), " ") != s.userId) P::DeleteKey(NameKey(i));
    P::SetInt(RankKey(i), s.rank);
    // Must follow the comparison with the old id; written earlier, each place would look unchanged
    // and keep the previous player's name.
    P::SetString(IdKey(i), s.userId);
    P::SetString(ScoreKey(i), s.formattedValue);
    ids.push_back(s.userId);
    ++i;
  }
  // After three scores i is 4, so places 4 and 5 of an earlier load of five are deleted. An empty
  // list clears from place 1.
  for (int stale = i; stale <= kMaxEntries && AnyKey(stale); ++stale) {
    P::DeleteKey(RankKey(stale));
    P::DeleteKey(IdKey(stale));
    P::DeleteKey(ScoreKey(stale));
    P::DeleteKey(NameKey(stale));
  }
  batch.Commit();
  P::Save();
  return ids;
}

void WriteNames(const std::vector<platform::UserProfile>& profiles) {
  eng::PrefsBatch batch("leaderboard names");
  for (int i = 1; i <= kMaxEntries && P::HasKey(IdKey(i)); ++i) {
    const std::string id = P::GetString(IdKey(i), " ");
    std::string name = " ";
    for (const platform::UserProfile& p : profiles)
      if (!id.empty() && p.id == id) {
        name = PlainName(p.userName);
        break;
      }
    P::SetString(NameKey(i), name);
  }
  batch.Commit();
  P::Save();
}

std::vector<Entry> Read() {
  std::vector<Entry> out;
  for (int i = 1; i <= kMaxEntries && P::HasKey(RankKey(i)); ++i) {
    Entry e;
    e.rank = P::GetInt(RankKey(i), 0);
    e.userId = P::GetString(IdKey(i), " ");
    e.formattedScore = P::GetString(ScoreKey(i), "");
    e.score = Digits(e.formattedScore);
    // Even a name written by an older build is cut and cleaned before it is shown.
    e.userName = PlainName(P::GetString(NameKey(i), " "));
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace LeaderboardCache
