/*
 * Keeps a text target in step with the current language by refreshing it on language changes while
 * the component is enabled.
 */
#include "platform/localized_string.h"

#include "platform/localization.h"

namespace platform {

void LocalizedString::SetTarget(Apply apply) {
  apply_ = std::move(apply);
  if (isActiveAndEnabled()) Refresh();
}

void LocalizedString::SetKey(const std::string& key) {
  key_ = key;
  if (isActiveAndEnabled()) Refresh();
}

void LocalizedString::Refresh() {
  // Needs both target and key, so they can be set in either order.
  if (apply_ && !key_.empty()) apply_(Localization::GetText(key_));
}

void LocalizedString::OnEnable() {
  // A nonzero handler means already subscribed; this prevents a second subscription.
  if (!handler_) {
    eng::Ref<LocalizedString> self(this);
    handler_ = Localization::OnLanguageChanged().Add([self] {
      if (self) self->Refresh();
    });
  }
  Refresh();
}

void LocalizedString::OnDisable() {
  if (handler_) Localization::OnLanguageChanged().Remove(handler_);
  handler_ = 0;
}

}  // namespace platform
