/*
 * Keeps two labels on the same text and switches between them, so that whichever is active tells
 * whether the sum is over the target.
 */
#include "modes/make10/number_counter.h"

#include "modes/make10/make10_rules.h"

void NumberCounter::Start() {
  if (started_) return;
  started_ = true;
  if (eng::Text* l = label.get()) {
    l->text = "0";
    l->gameObject()->SetActive(true);
  }
  if (eng::Text* h = highlightedLabel.get()) {
    h->text = "0";
    h->gameObject()->SetActive(false);
  }
}

void NumberCounter::UpdateValue(int newValue, int maxValue) {
  // An update may come before Start; starting here keeps a later Start from writing "0" over the
  // sum.
  if (!started_) Start();
  // An unchanged sum gives no pop and leaves the labels alone.
  if (newValue == value) return;
  value = newValue;
  const std::string shown = std::to_string(value);
  const bool over = Make10Rules::IsOverLimit(value, maxValue);
  if (eng::Text* l = label.get()) {
    l->text = shown;
    l->gameObject()->SetActive(!over);
  }
  if (eng::Text* h = highlightedLabel.get()) {
    h->text = shown;
    h->gameObject()->SetActive(over);
  }
  if (TriggerAnimator* a = animator.get()) a->SetTrigger(On);
}

bool NumberCounter::IsHighlighted() const {
  const eng::Text* h = highlightedLabel.get();
  return h && h->gameObject()->activeSelf();
}
