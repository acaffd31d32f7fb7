/*
 * Hooks the button on its own object, if any, and reads url at each tap.
 */
#include "board/open_url_button.h"

#include "engine/button.h"
#include "platform/link_opener.h"

void OpenUrlButton::Start() {
  eng::Ref<OpenUrlButton> self(this);
  if (auto* button = GetComponent<eng::Button>())
    button->onClick.AddListener([self] {
      if (self) platform::LinkOpener::Open(self->url);
    });
}
