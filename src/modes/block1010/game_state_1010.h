#pragma once
// The saved game of the 1010 board: the base record, then the waiting figures (shape, turn and
// start number per slot) and the figure half of every undo snapshot, in step with fieldSaves.
//
// A cell of `field` (and of every snapshot) is 0 when empty, -1 for a stone and the brick's
// number + 1 otherwise, so bricks numbered 0 and stones come back with the board.
#include <vector>

#include "board/game_state.h"

struct Save1010 {
  std::vector<int> figures;
  std::vector<float> figureRotations;
  std::vector<int> figureIndexes;

  template <class V>
  void Visit(V& v) {
    v("figures", figures);
    v("figureRotations", figureRotations);
    v("figureIndexes", figureIndexes);
  }
  bool operator==(const Save1010&) const = default;
};

class GameState1010 : public GameState {
 public:
  std::vector<Save1010> saves;  // one per fieldSaves entry, oldest first
  std::vector<int> figures;     // shape per slot, -1 once placed or removed
  std::vector<float> figureRotations;
  std::vector<int> figureIndexes;  // start number per slot, 0 for an empty slot

  template <class V>
  void Visit(V& v) {
    GameState::Visit(v);
    v("saves", saves);
    v("figures", figures);
    v("figureRotations", figureRotations);
    v("figureIndexes", figureIndexes);
  }

  void SetFigures(const std::vector<int>& value, const std::vector<int>& indexes, const std::vector<float>& rotations) {
    figures = value;
    figureIndexes = indexes;
    figureRotations = rotations;
  }
  std::vector<int> GetFigures() const { return figures; }
  std::vector<float> GetFigureRotations() const { return figureRotations; }
  std::vector<int> GetFigureIndexes() const { return figureIndexes; }

  void SaveGameState() override;
  bool UndoGameState() override;
  void ClearSave() override;
};
