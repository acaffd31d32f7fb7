/*
 * Builds the sound settings popup in code and links its two switches to the stored volumes. Build
 * assembles the hidden object tree, attaches the component and wires the listeners. OnShowing sets
 * the switches from the stored data, and each later flip stores a volume of 1 or 0 and then
 * notifies the sound manager if there is one.
 */
#include "ui/settings_popup.h"

#include "core/data.h"
#include "core/sound_manager.h"
#include "engine/image.h"
#include "ui/on_off_switch_view.h"
#include "ui/ui_style.h"

namespace Kvo {

using UB = eng::UIBuilder;

void SettingsPopup::OnMusicValueChanged(bool isOn) {
  Data::SetVolumeMusic(isOn ? 1.f : 0.f);
  // The value is already stored by this point, so the choice is kept even when no sound manager
  // exists.
  if (SoundManager* sound = SoundManager::Instance()) sound->SetBgmVolume();
}

void SettingsPopup::OnSoundEffectsValueChanged(bool isOn) {
  Data::SetVolumeEffect(isOn ? 1.f : 0.f);
  if (SoundManager* sound = SoundManager::Instance()) sound->SetEffectVolume();
}

void SettingsPopup::OnShowing(const PopupData& inData) {
  Popup::OnShowing(inData);
  // Setting the switch without notifying keeps opening the popup from changing the data. A stored
  // volume of 0.4 shows as on and stays 0.4, whereas a notification would overwrite it with 1.
  if (musicSlider) musicSlider->SetIsOnWithoutNotify(Data::VolumeMusic() > 0);
  if (effectsSlider) effectsSlider->SetIsOnWithoutNotify(Data::VolumeEffect() > 0);
}

namespace {
// Rows hang from the panel's top edge, so y is negative. Build uses -300 and -480, which leaves a
// gap of 30 between rows 150 high.
eng::Toggle* AddRow(eng::Transform* panel, float y, const std::string& icon, const std::string& key, const char* name) {
  eng::Image* row = UB::AddImage(std::string(name) + "Row", panel, UB::Anchored({0.5f, 1}, {0, y}, {700, 150}),
                                 UiStyle::PanelSprite(), UiStyle::PanelInset());
  row->type = eng::Image::Type::Sliced;
  row->raycastTarget = false;
  eng::Image* badge = UB::AddImage("Badge", row->transform(), UB::Anchored({0, 0.5f}, {90, 0}, {104, 104}),
                                   eng::Sprite::Get("circle"), UiStyle::Accent());
  badge->raycastTarget = false;
  eng::Image* glyph = UB::AddImage("Icon", badge->transform(), UB::Stretch(22, 22, 22, 22), eng::Sprite::Get(icon));
  glyph->preserveAspect = true;
  glyph->raycastTarget = false;
  UiStyle::AddLocalizedLabel("Label", row->transform(), UB::Anchored({0, 0.5f}, {330, 0}, {300, 90}), key, 50,
                             UiStyle::Ink(), eng::TextAnchor::MiddleLeft);
  OnOffSwitchView* sw = OnOffSwitchView::Create(name, row->transform(), UB::Anchored({1, 0.5f}, {-120, 0}, {168, 84}));
  return sw->toggle.get();
}
}  // namespace

SettingsPopup* SettingsPopup::Build(eng::Transform* parent) {
  eng::GameObject* root = UB::CreateObject("Popup_Settings", parent, UB::Stretch());
  root->SetActive(false);
  UiStyle::AddDimmer(root->transform());
  eng::GameObject* container = UB::CreateObject("Container", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 40}, {860, 820}));
  eng::Image* panel = UiStyle::AddPanel("Panel", container->transform(), UB::Stretch());
  UiStyle::AddLocalizedLabel("Title", panel->transform(), UB::Anchored({0.5f, 1}, {0, -110}, {620, 110}),
                             "Popup_Settings_Title_ID", 76, UiStyle::Ink());
  eng::Toggle* music = AddRow(panel->transform(), -300, "music_on", "Popup_Settings_Music_ID", "Music");
  eng::Toggle* effects = AddRow(panel->transform(), -480, "sound_on", "Popup_Settings_Sound_ID", "Sound");

  // The component goes on last, when the container and both switches it refers to exist.
  auto* popup = root->AddComponent<SettingsPopup>();
  popup->animType = AnimType::Zoom;
  popup->animDuration = 0.3f;
  popup->animCurve = ZoomCurve();
  // Only the container is animated; the dimmer is its sibling under the root, so it does not zoom
  // with the panel.
  popup->animContainer = container->rectTransform();
  popup->canAndroidBackClosePopup = true;
  popup->musicSlider = music;
  popup->effectsSlider = effects;
  // The handlers capture this reference and test it, so a press does nothing once the popup is
  // gone.
  eng::Ref<SettingsPopup> self(popup);
  music->onValueChanged.AddListener([self](bool on) {
    if (self) self->OnMusicValueChanged(on);
  });
  effects->onValueChanged.AddListener([self](bool on) {
    if (self) self->OnSoundEffectsValueChanged(on);
  });
  // Flips are stored as they happen, so neither this handler nor the close button's saves or
  // reverts anything.
  UiStyle::AddPillButton("Button_OK", panel->transform(), UB::Anchored({0.5f, 0}, {0, 120}, {420, 140}), UiStyle::Warm(),
                         "Popup_Settings_OK_ID", true, [self] {
                           if (self) self->Hide(false);
                         });
  UiStyle::AddIconButton("Button_Close", container->transform(), UB::Anchored({1, 1}, {-30, -30}, {120, 120}), "close",
                         UiStyle::Danger(), [self] {
                           if (self) self->Hide(true);
                         });
  return popup;
}

}  // namespace Kvo
