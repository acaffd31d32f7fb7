#pragma once
// What a finished level (or game) has earned and the player has not claimed yet. It is opened in
// the same store commit as the booking of the level, and closed in the same commit as the coins
// it pays, so a game that stops while the claim is on screen neither loses it nor pays it twice:
// a claim still open at the next start is paid then.
#include <optional>
#include <string>

namespace PendingClaim {

inline const std::string kKey = "PendingClaim";

// Who opened the claim: the play types' numbers, and the result scene's bonus.
enum Source { kClassic = 0, kDailyChallenge = 1, kJourney = 2, kResult = 10 };

struct Claim {
  int source = kClassic;
  int coins = 0;
  int stars = 0;  // shown with the claim; already counted where they belong
  template <class V>
  void Visit(V& v) {
    v("source", source);
    v("coins", coins);
    v("stars", stars);
  }
};

// The coins a level of a play type pays (Classic by the stage reached); 0 for the others.
int LevelCoins(int gameMode, int stageLevel);

// Opens a claim; call it inside the batch that books what earned it. A claim still open adds its
// coins to the new one.
void Open(const Claim& claim);
// The open claim, if any (a damaged one is logged and reads as none).
std::optional<Claim> Current();
// The tap on a claim that opened `opened` coins: pays `paid` (its coins, or more for a video) and
// whatever else is still open besides it, and closes the claim, in one commit. False (nothing
// paid) when no claim was open.
bool Settle(int paid, int opened);
// Start-up: a claim left open when the game stopped is paid now, once. Returns the coins paid.
int SettleLeftOver();

}  // namespace PendingClaim
