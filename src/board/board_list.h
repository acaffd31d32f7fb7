#pragma once
// The boards the player can reach: one entry per board mode layout, each naming its presets.
// A board with play types names four (Classic, Daily challenge, Journey, Tutorial, in that
// order); a board without names one. The carousel shows one page per board (its first preset);
// the saved choice says whose presets the home screen's play buttons start.
#include <string>
#include <vector>

#include "board/game_preset.h"
#include "board/price.h"

struct BoardEntry {
  std::string name;
  std::vector<std::string> presets;

  bool HasPlayTypes() const { return presets.size() == 4; }

  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("presets", presets);
  }
};

struct BoardList {
  static inline const std::string kPath = "Presets/Boards";
  // The board the play buttons start when nothing else was chosen.
  static inline const std::string kDefaultBoard = "Merged";

  std::vector<BoardEntry> boards;
  // What the carousel's game-over panel asks for one last chance.
  ::Price lastChancePrice{PriceType::Coins, 100};

  template <class V>
  void Visit(V& v) {
    v("boards", boards);
    v("lastChancePrice", lastChancePrice);
  }

  // Entries without a name or presets are left out with a log line.
  static BoardList Load(const std::string& path = kPath);

  const BoardEntry* Find(const std::string& name) const;
  // The board a preset belongs to, or null.
  const BoardEntry* OfPreset(const std::string& presetId) const;
  // The carousel's pages: each board's first preset, in list order.
  GamePresetsList Pages() const;

  // The saved choice of a board with play types; the default board when none was saved or the
  // saved one is no longer a board with play types.
  std::string Chosen() const;
  // Saves the choice; false (nothing saved) for a board without play types or an unknown one.
  bool Choose(const std::string& name) const;
  // The presets the play scene starts by play type: the chosen board's.
  GamePresetsList PlayTypePresets() const;
};
