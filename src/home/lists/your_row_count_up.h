#pragma once
// The player's own row in the level map and the leaderboard: its stored "old" values and the
// count from them to the new ones when the list opens in play. Both lists share it.
#include <functional>
#include <string>

#include "engine/task.h"

namespace lists {

// Writes only a changed value; true when it wrote.
bool SetIfChanged(const std::string& key, int value);

// Stores both values of the row, saving once and only when one changed.
void StoreYourRow(const std::string& firstKey, int first, const std::string& scoreKey, int score);

// Shows the stored values, then counts toward (first, score) and stores them. Everything is taken
// by value: the task outlives its caller's arguments.
eng::Task CountUpYourRow(std::string firstKey, std::string scoreKey, int first, int score,
                         std::function<void(int, int)> show);

}  // namespace lists
