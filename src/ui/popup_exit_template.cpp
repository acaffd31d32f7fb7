/*
 * Builds the quit confirmation in code and registers the builder under its prefab key. The root
 * starts transparent and the panel at 0.8 scale, because Open, called last, tweens both up to 1
 * from there.
 */
#include "ui/popup_exit_template.h"

#include "engine/canvas.h"
#include "engine/prefab_registry.h"
#include "engine/ui_builder.h"
#include "ui/popup_base.h"
#include "ui/ui_style.h"

namespace {
using UB = eng::UIBuilder;

eng::GameObject* BuildPopupExit(eng::Transform* parent) {
  eng::GameObject* root = UB::CreateObject("Popup_Exit", parent, UB::Stretch());
  UiStyle::AddDimmer(root->transform());
  eng::Image* panel = UiStyle::AddPanel("Panel", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 40}, {820, 600}));
  eng::Transform* p = panel->transform();
  UiStyle::AddLocalizedLabel("Title", p, UB::Anchored({0.5f, 1}, {0, -140}, {700, 150}), "Popup_Exit_Title_ID", 72,
                             UiStyle::Ink());
  auto* cg = root->AddComponent<eng::CanvasGroup>();
  cg->alpha = 0;
  auto* popup = root->AddComponent<PopupExit>();
  popup->canvasGroup = cg;
  popup->popup = panel->rectTransform();
  panel->rectTransform()->SetLocalScale({0.8f, 0.8f, 1});
  // The buttons keep a Ref and not the raw pointer, so a click handled after the component is
  // destroyed does nothing.
  eng::Ref<PopupExit> self(popup);
  UiStyle::AddPillButton("Button_Quit", p, UB::Anchored({0.5f, 1}, {0, -330}, {520, 140}), UiStyle::Warm(),
                         "Popup_Exit_Quit_ID", true, [self] {
                           if (self) self->Click_Okay();
                         });
  UiStyle::AddPillButton("Button_Stay", p, UB::Anchored({0.5f, 1}, {0, -490}, {520, 120}), UiStyle::Accent(),
                         "Popup_Exit_Stay_ID", true, [self] {
                           if (self) self->Close();
                         });
  // Has to follow the assignments of canvasGroup and popup: Open skips the tween of a null one,
  // and the dialog would stay transparent or small.
  popup->Open();
  return root;
}
}  // namespace

void RegisterPopupExitPrefab() {
  eng::PrefabRegistry::Register("Popup/Popup_Exit", eng::Prefab{"Popup_Exit", BuildPopupExit});
}
