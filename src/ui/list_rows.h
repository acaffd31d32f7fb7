#pragma once
// Where the rows of a vertical list sit, without an object per row: every row has the list's
// row height except the few whose height was set (an expanded row). Rows stack from the top,
// with the padding and spacing of the list's layout. Anchored y values are those of a row's
// centre in the content, negative downwards; the scroll offset is the content's anchored y.
#include <map>

namespace Kvo {

class ListRows {
 public:
  int count = 0;
  float rowHeight = 100;
  float spacing = 0;
  float paddingTop = 0;
  float paddingBottom = 0;

  float Height(int index) const;
  // Sets one row's height; the row height again drops the entry.
  void SetHeight(int index, float height);
  void ClearHeights() { heights_.clear(); }
  // Anchored y of the row's centre.
  float CenterY(int index) const;
  float ContentHeight() const;
  // Whether the row shows in a view of `viewHeight` scrolled to `offset`: its top edge is above
  // the bottom of the view and its bottom edge below the top (both strict).
  bool IsVisible(int index, float offset, float viewHeight) const;

 private:
  double TopOf(int index) const;
  std::map<int, float> heights_;
};

}  // namespace Kvo
