/*
 * Builds the language popup in code and ties its buttons to it. The previous and next buttons move
 * the localization's current language by one step and then rewrite the popup's texts, so its own
 * captions change language at once. The save button passes that current language back to the
 * localization as the one to set. The popup keeps no language of its own: what it shows is read
 * from the shared Localization state.
 */
#include "home/select_language_popup.h"

#include "platform/localization.h"
#include "ui/ui_style.h"

namespace Kvo {

using UB = eng::UIBuilder;
using platform::Localization;

// Texts that were not found are skipped; ButtonText gives null for a button without a child of the
// right name.
void SelectLanguagePopup::RefreshTexts() {
  if (languageText) languageText->text = Localization::CurrentLanguageName();
  if (nextText) nextText->text = Localization::GetText("NextID");
  if (prevText) prevText->text = Localization::GetText("PrevID");
  if (saveText) saveText->text = Localization::GetText("SaveID");
}

void SelectLanguagePopup::OnShowing(const PopupData& inData) {
  Popup::OnShowing(inData);
  RefreshTexts();
}

void SelectLanguagePopup::NextLanguage() {
  Localization::NextLanguage();
  RefreshTexts();
}

void SelectLanguagePopup::PrevLanguage() {
  Localization::PrevLanguage();
  RefreshTexts();
}

void SelectLanguagePopup::SaveLanguage() { Localization::SetCurrentLanguage(Localization::CurrentLanguage()); }

namespace {
// Finds a button's caption by the child name "Text", so it depends on the name the button builder
// gives that child.
eng::Text* ButtonText(eng::Button* b) {
  eng::Transform* t = b ? b->transform()->Find("Text") : nullptr;
  return t ? t->GetComponent<eng::Text>() : nullptr;
}
}  // namespace

SelectLanguagePopup* SelectLanguagePopup::Build(eng::Transform* parent) {
  eng::GameObject* root = UB::CreateObject("Popup_SelectLanguage", parent, UB::Stretch());
  // The root is inactive before the popup component is added, and Build returns it that way;
  // showing it is left to the caller.
  root->SetActive(false);
  UiStyle::AddDimmer(root->transform());
  eng::GameObject* container =
      UB::CreateObject("Container", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {860, 700}));
  eng::Transform* panel = UiStyle::AddPanel("Panel", container->transform(), UB::Stretch())->transform();
  auto* popup = root->AddComponent<SelectLanguagePopup>();
  popup->animType = AnimType::Zoom;
  popup->animDuration = 0.3f;
  popup->animCurve = ZoomCurve();
  popup->animContainer = container->rectTransform();
  popup->canAndroidBackClosePopup = true;
  eng::Ref<SelectLanguagePopup> self(popup);
  // Makes a click handler out of a member function. The handler holds a Ref and tests it first, so
  // a click that outlives the popup does nothing.
  auto on = [self](void (SelectLanguagePopup::*f)()) {
    return [self, f] {
      if (self) (self.get()->*f)();
    };
  };

  eng::Image* nameBox = UB::AddImage("LanguageBox", panel, UB::Anchored({0.5f, 1}, {0, -190}, {620, 140}),
                                     UiStyle::PanelSprite(), UiStyle::PanelInset());
  nameBox->type = eng::Image::Type::Sliced;
  nameBox->raycastTarget = false;
  popup->languageText = UiStyle::AddLabel("languageText", nameBox->transform(), UB::Stretch(), "", 64, UiStyle::Ink());
  popup->prevText = ButtonText(UiStyle::AddPillButton("Button_Prev", panel, UB::Anchored({0.5f, 1}, {-190, -380}, {340, 120}),
                                                      UiStyle::Accent(), "", false, on(&SelectLanguagePopup::PrevLanguage), 42));
  popup->nextText = ButtonText(UiStyle::AddPillButton("Button_Next", panel, UB::Anchored({0.5f, 1}, {190, -380}, {340, 120}),
                                                      UiStyle::Accent(), "", false, on(&SelectLanguagePopup::NextLanguage), 42));
  popup->saveText = ButtonText(UiStyle::AddPillButton("Button_Save", panel, UB::Anchored({0.5f, 0}, {0, 110}, {420, 130}),
                                                      UiStyle::Warm(), "", false, on(&SelectLanguagePopup::SaveLanguage)));
  UiStyle::AddIconButton("Button_Close", container->transform(), UB::Anchored({1, 1}, {-30, -30}, {120, 120}), "close",
                         UiStyle::Danger(), [self] {
                           if (self) self->Hide(true);
                         });
  // The labels above were made with empty strings; this gives them their first texts.
  popup->RefreshTexts();
  return popup;
}

}  // namespace Kvo
