#pragma once
// The saved game of the make-ten board: the base record, then the waiting figures (shape,
// turn and numbers per slot) and the figure half of every undo snapshot.
#include <vector>

#include "board/game_state.h"

// The numbers of one slot's bricks in build order; empty for a used slot.
struct FigureState {
  std::vector<int> State;

  template <class V>
  void Visit(V& v) {
    v("State", State);
  }
  bool operator==(const FigureState&) const = default;
};

struct Make10Save {
  std::vector<float> figureRotations;
  std::vector<int> figures;
  std::vector<FigureState> figureStates;

  template <class V>
  void Visit(V& v) {
    v("figureRotations", figureRotations);
    v("figures", figures);
    v("figureStates", figureStates);
  }
  bool operator==(const Make10Save&) const = default;
};

class GameStateMake10 : public GameState {
 public:
  std::vector<Make10Save> saves;  // one per fieldSaves entry, oldest first
  std::vector<float> figureRotations;
  std::vector<int> figures;  // shape per slot, -1 once placed or removed
  std::vector<FigureState> figureStates;

  template <class V>
  void Visit(V& v) {
    GameState::Visit(v);
    v("saves", saves);
    v("figureRotations", figureRotations);
    v("figures", figures);
    v("figureStates", figureStates);
  }

  std::vector<int> GetFigures() const { return figures; }
  std::vector<float> GetFigureRotations() const { return figureRotations; }
  std::vector<FigureState> GetFiguresIndexes() const { return figureStates; }
  void SetFigures(const std::vector<int>& value, const std::vector<FigureState>& indexes,
                  const std::vector<float>& rotations) {
    figures = value;
    figureStates = indexes;
    figureRotations = rotations;
  }

  void SaveGameState() override;
  bool UndoGameState() override;
  void ClearSave() override;
};
