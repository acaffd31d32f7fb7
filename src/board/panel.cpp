/*
 * Shows and hides one content object: the toggle's new value decides, and the hide buttons act
 * through that toggle when there is one.
 */
#include "board/panel.h"

void Panel::Start() {
  eng::Ref<Panel> self(this);
  if (eng::Toggle* toggle = showToggle.get())
    toggle->onValueChanged.AddListener([self](bool value) {
      if (self) self->OnOptionsToggleClick(value);
    });
  for (const eng::Ref<eng::Button>& hide : hideButtons)
    if (eng::Button* b = hide.get())
      b->onClick.AddListener([self] {
        if (!self) return;
        // Clearing the toggle keeps its state in step with the content; its value listener then
        // does the hiding.
        if (eng::Toggle* toggle = self->showToggle.get())
          toggle->SetIsOn(false);
        else
          self->Hide();
      });
}

void Panel::OnOptionsToggleClick(bool value) {
  if (value)
    Show();
  else
    Hide();
}

void Panel::Show() {
  if (content) content->SetActive(true);
}

void Panel::Hide() {
  if (content) content->SetActive(false);
}
