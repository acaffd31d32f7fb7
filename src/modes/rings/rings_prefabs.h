#pragma once
// The object templates of the rings board, registered by resource path so that its game presets
// can name it: the controller with its grid, the ring cell (three concentric rings over a soft
// tile), the next piece below the grid between the goal pills, the line effect and the sounds.
// The colour draw (weights and score thresholds) is read from "Config/Rings".
#include <string>
#include <vector>

#include "engine/object.h"

struct RingsConfig {
  int startColorsCount = 3;
  int colorsCount = 8;
  std::vector<int> scoresForUpgrade{2000, 6000, 12000, 20000, 32000};
  std::vector<float> colorsProbabilities{1.f, 1.f, 1.f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f};

  template <class V>
  void Visit(V& v) {
    v("startColorsCount", startColorsCount);
    v("colorsCount", colorsCount);
    v("scoresForUpgrade", scoresForUpgrade);
    v("colorsProbabilities", colorsProbabilities);
  }

  static inline const std::string kPath = "Config/Rings";
  // The designers' values; the defaults above, with a log line, when they cannot be read.
  static RingsConfig Load();
};

class RingsPrefabs {
 public:
  static inline const std::string kPath = "Boards/GameController_Rings";

  static eng::Prefab Board();
  static eng::Prefab Cell();
  static eng::Prefab EmptyCell();
  static eng::Prefab NextRing();
};

// Registers the board template and the line effect "LineVFX".
void RegisterRingsPrefabs();
