#pragma once
// A game preset's last chance: which part of a full board is cleared to play on.
#include "board/booster_cells.h"

struct LastChance {
  ::LastChanceType LastChanceType = ::LastChanceType::Numbers;
  int MaxNumber = 4;   // the highest number the Numbers kind clears
  int LinesCount = 1;  // lines the line kinds clear

  template <class V>
  void Visit(V& v) {
    v("LastChanceType", LastChanceType);
    v("MaxNumber", MaxNumber);
    v("LinesCount", LinesCount);
  }
};
