#pragma once
// How a brick of the 1010 board shows its number: a regular brick its colour and its number
// counted from one, a stone a grey rock with no number, a merged brick a gold star with the
// stars it pays.
#include "engine/object.h"
#include "engine/text.h"

class Block1010Look : public eng::Component {
 public:
  eng::Ref<eng::Text> label;        // the brick's own label
  eng::Ref<eng::GameObject> stone;  // drawn over the tile
  eng::Ref<eng::GameObject> star;
  eng::Ref<eng::Text> starText;

  void Show(int number);
  // What the label reads for a number ("" for a stone and a merged brick, which draw their own).
  static std::string LabelFor(int number);
  static std::string StarsFor(int number);
};
