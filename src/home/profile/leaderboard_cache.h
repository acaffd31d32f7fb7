#pragma once
// The game-services leaderboard as last loaded, kept in the store under "leaderboard_rank_" i,
// "leaderboard_userID_" i, "leaderboard_score_" i and "leaderboard_userName_" i (i from 1).
// Names are other players' own text: matched to their entry by player id, kept short and free of
// control characters, and only ever shown as plain text.
#include <string>
#include <vector>

#include "platform/game_services.h"

namespace LeaderboardCache {

constexpr size_t kNameMaxChars = 24;
constexpr int kMaxEntries = 100;

struct Entry {
  int rank = 0;
  std::string userId;
  std::string formattedScore;
  long long score = 0;
  std::string userName;  // " " when no profile came for the entry
};

// Writes the scores in the order received (at most kMaxEntries), drops the entries a longer
// earlier load left behind, clears the name of every place whose player changed, and saves.
// Returns the player ids written, in order.
std::vector<std::string> WriteScores(const std::vector<platform::LeaderboardScore>& scores);
// Each cached place takes the name of the profile with its player id, else " ".
void WriteNames(const std::vector<platform::UserProfile>& profiles);
std::vector<Entry> Read();

// A player's name as it may be shown: control characters removed, cut to kNameMaxChars
// characters (never inside a character); empty becomes " ".
std::string PlainName(const std::string& name);

}  // namespace LeaderboardCache
