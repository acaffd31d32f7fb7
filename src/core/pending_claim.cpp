/*
 * Works out what a finished level pays and keeps unclaimed coins in one preference entry until
 * they are paid. Open merges with an entry already there, Settle pays and deletes it, and
 * SettleLeftOver calls Settle with the stored amount as both arguments, so nothing counts as
 * earlier.
 */
#include "core/pending_claim.h"

#include <algorithm>
#include <cstdint>

#include "core/user_progress.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/saturating.h"

namespace PendingClaim {

int LevelCoins(int gameMode, int stageLevel) {
  switch (gameMode) {
    // Stage 5 pays 26, stage 17 reaches the cap of 50, and a negative stage pays 16 like stage 0.
    case kClassic: return std::min(2 * std::max(stageLevel, 0) + 16, 50);
    case kDailyChallenge: return 20;
    case kJourney: return 50;
    default: return 0;
  }
}

void Open(const Claim& claim) {
  // a claim left open (its popup closed without a claim) is kept: the new one adds to it
  Claim open = claim;
  // Only coins add up; source and stars are the new claim's. The 64-bit sum stops at INT32_MAX
  // instead of overflowing.
  if (const std::optional<Claim> earlier = Current())
    open.coins = static_cast<int>(std::min<long long>(static_cast<long long>(earlier->coins) + claim.coins, INT32_MAX));
  eng::PlayerPrefs::SetString(kKey, eng::Json::ToString(open));
}

std::optional<Claim> Current() {
  if (!eng::PlayerPrefs::HasKey(kKey)) return std::nullopt;
  Claim claim;
  const std::string text = eng::PlayerPrefs::GetString(kKey, "");
  if (!eng::Json::FromString(text, claim) || claim.coins < 0) {
    eng::Debug::LogError("[PendingClaim] The open claim cannot be read (\"" + text + "\"); it is dropped");
    return std::nullopt;
  }
  return claim;
}

bool Settle(int paid, int opened) {
  if (!eng::PlayerPrefs::HasKey(kKey)) return false;
  const std::optional<Claim> open = Current();
  // an earlier claim left open is paid with this one, never dropped by it
  const long long earlier = open ? std::max(open->coins - std::max(opened, 0), 0) : 0;
  // With 50 stored, opened 20 and paid 40, the earlier part is 30 and the player gets 70.
  const int coins = eng::SatAdd(std::max(paid, 0), earlier);
  eng::PrefsBatch batch("the claim");
  if (coins > 0) {
    UserProgress& progress = UserProgress::Current();
    progress.SetCoins(eng::SatAdd(progress.Coins(), coins));
  }
  eng::PlayerPrefs::DeleteKey(kKey);
  return batch.Commit();
}

int SettleLeftOver() {
  if (!eng::PlayerPrefs::HasKey(kKey)) return 0;
  const std::optional<Claim> claim = Current();
  const int coins = claim ? claim->coins : 0;
  // A commit that reports false gives 0 here as well.
  if (!Settle(coins, coins)) return 0;
  eng::Debug::Log("[PendingClaim] A claim left open when the game stopped is paid: " + std::to_string(coins) +
                  " coins");
  return coins;
}

}  // namespace PendingClaim
