#pragma once
// A last chance bought in the board carousel. Its coins are taken in the same store commit as
// this note of the game it was bought for; the note goes once that board has played the last
// chance out. A board's clear is animated and saved by the board when it ends, so a game that
// stops in between leaves the note: at the next start (or the next carousel) the coins come
// back when the game's saved board is still the lost one, and the note goes either way.
#include <optional>
#include <string>

namespace LastChanceClaim {

inline const std::string kKey = "LastChancePaid";

struct Claim {
  std::string game;  // the game id: the key of its saved board
  int coins = 0;
  template <class V>
  void Visit(V& v) {
    v("game", game);
    v("coins", coins);
  }
};

// Call inside the batch that takes the coins.
void Open(const Claim& claim);
// The note of a last chance still being played, if any (a damaged one reads as none).
std::optional<Claim> Current();
// The last chance was played out: the note goes.
void Close();
// A note left over: its coins back when the saved board is still over; the note goes, in one
// commit. Returns the coins given back.
int SettleLeftOver();

}  // namespace LastChanceClaim
