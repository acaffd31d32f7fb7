/*
 * Keeps the note of a paid last chance in the preferences and settles one that was left behind.
 * Open writes the note and Close deletes it. SettleLeftOver looks at the saved board named in the
 * note to decide whether the coins are due back.
 */
#include "core/last_chance_claim.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/user_progress.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace LastChanceClaim {

void Open(const Claim& claim) { eng::PlayerPrefs::SetString(kKey, eng::Json::ToString(claim)); }

std::optional<Claim> Current() {
  if (!eng::PlayerPrefs::HasKey(kKey)) return std::nullopt;
  Claim claim;
  // Without a game id no saved board could be looked up, so such a note counts as damaged.
  if (!eng::Json::FromString(eng::PlayerPrefs::GetString(kKey, ""), claim) || claim.game.empty()) {
    eng::Debug::LogWarning("[LastChanceClaim] The note of a paid last chance does not read; it is dropped");
    return std::nullopt;
  }
  return claim;
}

void Close() { eng::PlayerPrefs::DeleteKey(kKey); }

int SettleLeftOver() {
  if (!eng::PlayerPrefs::HasKey(kKey)) return 0;
  const std::optional<Claim> claim = Current();
  GameState saved;
  // A board that does not read counts as not played, so the coins return.
  const bool played = claim && eng::Json::FromString(eng::PlayerPrefs::GetString(claim->game, ""), saved) &&
                      !saved.isGameOver;
  const int back = claim && !played ? std::max(claim->coins, 0) : 0;
  eng::PrefsBatch batch("the last chance given back");
  if (back > 0) {
    UserProgress& progress = UserProgress::Current();
    progress.SetCoins(progress.Coins() + back);
    eng::Debug::Log("[LastChanceClaim] " + claim->game + "'s last chance was cut short; its " + std::to_string(back) +
                    " coins are given back");
  }
  // Reached for a damaged note too, which pays nothing.
  Close();
  return back;
}

}  // namespace LastChanceClaim
