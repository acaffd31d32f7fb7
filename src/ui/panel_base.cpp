/*
 * Tracks whether a panel is open and publishes the open one through PlayManager's panelBase, which
 * opening sets and closing clears. Both managers are optional: without them the state still
 * changes.
 */
#include "ui/panel_base.h"

#include "core/play_manager.h"
#include "core/sound_manager.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/tween.h"

namespace {
void PlayEffect(const char* name) {
  if (SoundManager* s = SoundManager::Instance()) s->PlayEffect(name);
}
}  // namespace

void PanelBase::UIReset() {
  if (canvasGroup) canvasGroup->alpha = 0;
  transform()->SetLocalScale({0.95f, 0.95f, 1});
}

void PanelBase::Open() {
  if (isOpen) return;
  isOpen = true;
  if (PlayManager* pm = PlayManager::Instance()) pm->panelBase = this;
  PlayEffect("items_dice_03");
}

void PanelBase::MarkClosed() {
  isOpen = false;
  if (PlayManager* pm = PlayManager::Instance()) pm->panelBase = nullptr;
  PlayEffect("sound_common_btn_close");
}

void PanelBase::Close() {
  if (!isOpen) return;
  MarkClosed();
  // Stops fades on the group so that none goes on changing its alpha after the close.
  if (canvasGroup) eng::Tweens::Kill(canvasGroup.get());
}

// As Close, but the panel's fades go on.
void PanelBase::CloseForTournament() {
  if (isOpen) MarkClosed();
}

void PanelBase::Update() {
  // Closed panels that update see the key too; the isOpen test in the base Close makes it do
  // nothing there.
  if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) {
    eng::Debug::Log("CloseBackey");
    Close();
  }
}
