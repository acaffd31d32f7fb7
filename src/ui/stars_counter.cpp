/*
 * Writes the star total into a text component on its own object, adding one if needed, and
 * rewrites it on each progress update.
 */
#include "ui/stars_counter.h"

#include <string>

#include "core/user_progress.h"

void StarsCounter::Awake() {
  if (!GetComponent<eng::Text>()) gameObject()->AddComponent<eng::Text>();
}

void StarsCounter::Start() {
  label = GetComponent<eng::Text>();
  // The first value is written here, before the subscription exists.
  Refresh();
  eng::Ref<StarsCounter> self(this);
  token_ = UserProgress::Current().ProgressUpdate.Subscribe([self] {
    if (self) self->Refresh();
  });
}

void StarsCounter::Refresh() {
  if (label) label->text = std::to_string(UserProgress::Current().Stars());
}

void StarsCounter::OnDestroy() { UserProgress::Current().ProgressUpdate.Unsubscribe(token_); }
