/*
 * Positions come from a uniform row pitch, corrected for the few rows with a height of their own,
 * so a query costs time by the number of overrides, not of rows.
 */
#include "ui/list_rows.h"

namespace Kvo {

float ListRows::Height(int index) const {
  auto it = heights_.find(index);
  return it == heights_.end() ? rowHeight : it->second;
}

void ListRows::SetHeight(int index, float height) {
  if (height == rowHeight)
    heights_.erase(index);
  else
    heights_[index] = height;
}

double ListRows::TopOf(int index) const {
  // In double: a million rows reach past the exact range of a float.
  double top = paddingTop + static_cast<double>(index) * (static_cast<double>(rowHeight) + spacing);
  // The map is ordered by index, so the walk stops at the asked row. With height 100, spacing 10,
  // no padding and row 1 set to 150, row 3 starts at 330 + 50 = 380.
  for (const auto& [i, h] : heights_) {
    if (i >= index) break;
    top += static_cast<double>(h) - rowHeight;
  }
  return top;
}

float ListRows::CenterY(int index) const { return static_cast<float>(-(TopOf(index) + Height(index) / 2.0)); }

float ListRows::ContentHeight() const {
  if (count <= 0) return paddingTop + paddingBottom;
  return static_cast<float>(TopOf(count - 1) + Height(count - 1) + paddingBottom);
}

bool ListRows::IsVisible(int index, float offset, float viewHeight) const {
  const double h = Height(index), p = -(TopOf(index) + h / 2), c = offset, v = viewHeight;
  return -p - h / 2 < c + v && c < -p + h / 2;
}

}  // namespace Kvo
