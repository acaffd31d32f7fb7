/*
 * Fills an image already in the scene with a badge's sprite, colours and words, keeping the
 * current alpha of both image and label so a fade isn't reset.
 */
#include "play/feedback_art.h"

#include "engine/text.h"
#include "platform/localization.h"

std::string FeedbackArt::Words() const {
  return textKey.empty() ? text : platform::Localization::GetText(textKey);
}

void FeedbackArt::ApplyTo(eng::Image* image) const {
  if (!image) return;
  image->sprite = sprite;
  image->color = tint.WithAlpha(image->color.a);
  if (eng::Transform* child = image->transform()->Find("Text"))
    if (auto* label = child->GetComponent<eng::Text>()) {
      label->text = Words();
      label->color = textColor.WithAlpha(label->color.a);
    }
}
