/*
 * Keeps one running total per item of what is granted but not yet shown, and raises Changed after
 * each hold or release so listeners can redraw.
 */
#include "core/shown_counts.h"

namespace {
size_t Index(ShownCounts::Item item) { return static_cast<size_t>(item); }
}  // namespace

void ShownCounts::Hold(Item item, int amount) {
  if (amount <= 0) return;
  held_[Index(item)] += amount;
  Changed().Invoke(item);
}

void ShownCounts::Release(Item item, int amount) {
  if (amount <= 0) return;
  int& held = held_[Index(item)];
  // Holding 5 and releasing 8 leaves 0, not -3.
  held = std::max(0, held - amount);
  Changed().Invoke(item);
}

int ShownCounts::Held(Item item) { return held_[Index(item)]; }

void ShownCounts::Reset() { held_.fill(0); }

Event<ShownCounts::Item>& ShownCounts::Changed() {
  static Event<Item> changed;
  return changed;
}
