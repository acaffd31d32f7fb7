/*
 * Shows the coin balance in a text component, which Awake adds if it is missing, and rewrites it
 * on each ProgressUpdate until the object is destroyed.
 */
#include "ui/coins_counter.h"

#include <string>

#include "core/user_progress.h"

void CoinsCounter::Awake() {
  if (!GetComponent<eng::Text>()) gameObject()->AddComponent<eng::Text>();
}

void CoinsCounter::Start() {
  label = GetComponent<eng::Text>();
  Refresh();
  eng::Ref<CoinsCounter> self(this);
  token_ = UserProgress::Current().ProgressUpdate.Subscribe([self] {
    if (self) self->Refresh();
  });
}

void CoinsCounter::Refresh() {
  if (label) label->text = std::to_string(UserProgress::Current().Coins());
}

void CoinsCounter::OnDestroy() { UserProgress::Current().ProgressUpdate.Unsubscribe(token_); }
