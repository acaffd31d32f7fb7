#pragma once
// The saved game of the rings board: the base record, then the ring half of every undo
// snapshot, the cells (column by column, [big, middle, small] each, -1 for an empty slot), the
// next piece and the number of colours in play. The base "field" carries one code per cell
// (RingsRules::Code) so the shared board layer sees the board; "rings" is what a load reads.
#include <vector>

#include "core/game_state.h"

struct RingState {
  std::vector<int> State;

  template <class V>
  void Visit(V& v) {
    v("State", State);
  }
  bool operator==(const RingState&) const = default;
};

struct RingSave {
  std::vector<RingState> rings;
  std::vector<int> nextRing;

  template <class V>
  void Visit(V& v) {
    v("rings", rings);
    v("nextRing", nextRing);
  }
  bool operator==(const RingSave&) const = default;
};

class GameStateRings : public GameState {
 public:
  std::vector<RingSave> saves;  // one per fieldSaves entry, oldest first
  std::vector<RingState> rings;
  std::vector<int> nextRing;
  int colors = 0;

  template <class V>
  void Visit(V& v) {
    GameState::Visit(v);
    v("saves", saves);
    v("rings", rings);
    v("nextRing", nextRing);
    v("colors", colors);
  }

  int Colors() const { return colors; }
  void SetColors(int value) { colors = value; }
  std::vector<RingState> GetRings() const { return rings; }
  void SetRings(const std::vector<RingState>& value) { rings = value; }
  std::vector<int> GetNextRings() const { return nextRing; }
  void SetNextRings(const std::vector<int>& value) { nextRing = value; }

  void SaveGameState() override;
  // False, changing nothing, when either stack is empty; the colour count stays.
  bool UndoGameState() override;
  void ClearSave() override;
};
