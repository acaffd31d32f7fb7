#pragma once
// One picture of the play screen's feedback (a comment, a combo step): a drawn badge sprite
// with its words printed over it. The words come from the localisation service by key, or
// stand as written (numbers such as "x3"). Images that show feedback art carry a child "Text".
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/math.h"
#include "engine/sprite.h"

struct FeedbackArt {
  eng::Sprite sprite;
  eng::Color tint = eng::Color::white();
  std::string textKey;  // localised words
  std::string text;     // words shown as they stand when there is no key
  eng::Color textColor = eng::Color::white();

  // Puts the art into an image (its alpha kept) and its words into the image's child "Text".
  void ApplyTo(eng::Image* image) const;
  std::string Words() const;
};

using FeedbackArtList = std::vector<FeedbackArt>;
