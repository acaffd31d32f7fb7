#pragma once
// The row item of the level map and the leaderboard. Rows compute what they show from their
// index and the stored progress and read only the item's colour, so an item is just that: a list
// of a million items stays small. The placeholder texts every item would carry are constants.
#include <vector>

#include "engine/math.h"

namespace lists {

struct MyModel {
  static constexpr const char* title = "Item ";
  static constexpr const char* name = "Name ";
  static constexpr const char* score = "Score ";
  eng::Color color = eng::Color::white();
};

inline MyModel CreateRandomModel() { return MyModel{}; }
inline std::vector<MyModel> CreateRandomModels(int count) {
  return std::vector<MyModel>(static_cast<size_t>(count > 0 ? count : 0), CreateRandomModel());
}

}  // namespace lists
