/*
 * Builds the home settings popup in code and keeps its switches and sliders in step with the
 * volumes stored in Data. A music or effects switch stores 0 or 1, has the SoundManager apply it
 * and then moves the slider beside it; a slider moved by hand stores its volume through its
 * AudioBar and turns the switch. Both directions use the setters that do not notify, so neither
 * control sets off the other. Haptics and notifications have Switch components of their own, which
 * are refreshed when the popup is shown.
 */
#include "home/settings_home_popup.h"

#include "core/data.h"
#include "core/play_manager.h"
#include "core/sound_manager.h"
#include "engine/button.h"
#include "engine/image.h"
#include "home/ctr_home.h"
#include "ui/audio_bar.h"
#include "ui/on_off_switch_view.h"
#include "ui/switch.h"
#include "ui/ui_style.h"

namespace Kvo {

using UB = eng::UIBuilder;

void SettingsHomePopup::Start() {
  if (appVersion) appVersion->text = "Version : " + Data::version;
}

// The volume goes into Data first because SetBgmVolume takes no argument. Switching on means full
// volume: a slider at 0.3 that is switched off and on again comes back at 1, not at 0.3.
void SettingsHomePopup::OnMusicValueChanged(bool isOn) {
  Data::SetVolumeMusic(isOn ? 1.f : 0.f);
  if (SoundManager* sound = SoundManager::Instance()) sound->SetBgmVolume();
  if (musicSlider) musicSlider->SetValueWithoutNotify(Data::VolumeMusic());
}

// Works as the music handler does, on the effects volume. The slider is set from Data and not from
// isOn, so it shows what was really stored.
void SettingsHomePopup::OnSoundEffectsValueChanged(bool isOn) {
  Data::SetVolumeEffect(isOn ? 1.f : 0.f);
  if (SoundManager* sound = SoundManager::Instance()) sound->SetEffectVolume();
  if (effectsSlider) effectsSlider->SetValueWithoutNotify(Data::VolumeEffect());
}

// A volume above zero counts as on, so 0.05 shows a switch that is on beside an almost empty
// slider. The setters must not notify: a plain change to "on" would run the handler above and
// replace a stored 0.3 with 1.
void SettingsHomePopup::ShowStoredVolumes() {
  if (musicToggle) musicToggle->SetIsOnWithoutNotify(Data::VolumeMusic() > 0);
  if (effectsToggle) effectsToggle->SetIsOnWithoutNotify(Data::VolumeEffect() > 0);
  if (musicSlider) musicSlider->SetValueWithoutNotify(Data::VolumeMusic());
  if (effectsSlider) effectsSlider->SetValueWithoutNotify(Data::VolumeEffect());
}

void SettingsHomePopup::OnShowing(const PopupData& inData) {
  Popup::OnShowing(inData);
  ShowStoredVolumes();
  // Both are held as plain Switch, though Build makes the second one a Switch_Notifications. They
  // are outside ShowStoredVolumes because they show flags, not volumes.
  for (Switch* s : {hapticSwitch.get(), notificationsSwitch.get()})
    if (s) s->Refresh();
}

namespace {
constexpr float kRowW = 760;
constexpr float kRowH = 118;

// Makes one settings row, placed y from the panel's top edge, and returns its transform for the
// control to go in. AddSwitch looks up the names "Badge" and "Icon" given here, so a rename has to
// be made in both places.
eng::Transform* AddRow(eng::Transform* panel, float y, const std::string& icon, const std::string& key,
                       const std::string& name) {
  eng::Image* row = UB::AddImage(name + "Row", panel, UB::Anchored({0.5f, 1}, {0, y}, {kRowW, kRowH}),
                                 UiStyle::PanelSprite(), UiStyle::PanelInset());
  row->type = eng::Image::Type::Sliced;
  row->raycastTarget = false;
  eng::Image* badge = UB::AddImage("Badge", row->transform(), UB::Anchored({0, 0.5f}, {70, 0}, {86, 86}),
                                   eng::Sprite::Get("circle"), UiStyle::Accent());
  badge->raycastTarget = false;
  eng::Image* glyph = UB::AddImage("Icon", badge->transform(), UB::Stretch(18, 18, 18, 18), eng::Sprite::Get(icon));
  glyph->preserveAspect = true;
  glyph->raycastTarget = false;
  // The volume rows pass an empty key: they get no label, which leaves that part of the row to the
  // slider.
  if (!key.empty())
    UiStyle::AddLocalizedLabel("Label", row->transform(), UB::Anchored({0, 0.5f}, {300, 0}, {320, 80}), key, 44,
                               UiStyle::Ink(), eng::TextAnchor::MiddleLeft);
  return row->transform();
}

const UB::Layout kSwitchAt = UB::Anchored({1, 0.5f}, {-110, 0}, {152, 76});

// A volume slider filling the row's right part; it stores and applies the volume as it moves.
eng::Slider* AddVolumeSlider(eng::Transform* row, AudioBar::SliderType type, const std::string& name) {
  eng::GameObject* go = UB::CreateObject(name, row, UB::Anchored({0, 0.5f}, {450, 0}, {560, 64}));
  // Inactive until the slider and the AudioBar have their fields, so that whatever they do on
  // becoming active finds them set.
  go->SetActive(false);
  eng::Image* track = UB::AddImage("Track", go->transform(), UB::Anchored({0, 0.5f}, {0, 0}, {0, 22}, {0.5f, 0.5f}),
                                   eng::Sprite::Get("bar_bg"), eng::Color(0, 0, 0, 0.18f));
  // With the anchors at the left and right edges, the layout's width of 0 means "as wide as the
  // bar"; the height stays 22.
  track->rectTransform()->anchorMin = {0, 0.5f};
  track->rectTransform()->anchorMax = {1, 0.5f};
  track->type = eng::Image::Type::Sliced;
  // The insets of 21 above and below leave 64 - 42 = 22, the height of the track the fill lies on.
  eng::GameObject* fillArea = UB::CreateObject("FillArea", go->transform(), UB::Stretch(0, 0, 21, 21));
  eng::Image* fill = UB::AddImage("Fill", fillArea->transform(), UB::Stretch(), eng::Sprite::Get("bar_fill"), UiStyle::Accent());
  fill->type = eng::Image::Type::Sliced;
  fill->raycastTarget = false;
  // Inset by 28 at both ends, half of the handle's 56, so the handle does not stick out of the bar
  // at 0 or 1.
  eng::GameObject* handleArea = UB::CreateObject("HandleArea", go->transform(), UB::Stretch(28, 28, 0, 0));
  eng::Image* handle = UB::AddImage("Handle", handleArea->transform(), UB::Anchored({0, 0.5f}, {0, 0}, {56, 56}),
                                    eng::Sprite::Get("circle"), eng::Color::white());
  handle->raycastTarget = false;
  handle->gameObject()->AddComponent<eng::Shadow>()->effectColor = eng::Color(0, 0, 0, 0.25f);
  eng::Image* hit = go->AddComponent<eng::Image>();  // the whole bar takes the drag
  // Alpha 0 keeps this image unseen. The fill and the handle have their raycasts off, so a touch
  // on them falls to this image.
  hit->color = eng::Color(1, 1, 1, 0);
  auto* slider = go->AddComponent<eng::Slider>();
  slider->targetGraphic = hit;
  slider->transition = eng::Selectable::Transition::None;
  slider->fillRect = fill->rectTransform();
  slider->handleRect = handle->rectTransform();
  auto* bar = go->AddComponent<AudioBar>();
  bar->sliderType = type;
  bar->slider = slider;
  go->SetActive(true);
  return slider;
}

template <class S>
S* AddSwitch(eng::Transform* row, const std::string& name, const char* iconOff, const char* iconOn) {
  // Only the looks of the on/off view are wanted here: its track, knob and knob image are handed
  // to the S component, which then draws the state. S must have these fields and an OnClick_Switch
  // method.
  OnOffSwitchView* look = OnOffSwitchView::Create(name, row, kSwitchAt);
  eng::GameObject* go = look->gameObject();
  // The stored flag drives this switch, not a toggle: the view would fight it.
  look->toggle->SetEnabled(false);
  look->SetEnabled(false);
  // Switched off while the component is added and filled in, and on again at the end, so S does
  // not become active with its pictures still unset.
  go->SetActive(false);
  auto* sw = go->AddComponent<S>();
  sw->imageBg = look->track;
  sw->imageHandle = look->knobImage;
  sw->stwitchButton = look->knob.get();
  // The row's own icon is given to the switch as well. A row without a badge or an icon leaves the
  // field unset.
  if (eng::Transform* badge = row->Find("Badge")) {
    if (eng::Transform* icon = badge->Find("Icon")) sw->icon = icon->GetComponent<eng::Image>();
  }
  // The off picture comes first and the on picture second. Both callers pass the same picture
  // twice, so the icon's shape stays the same in either state.
  sw->spriteIcon = {eng::Sprite::Get(iconOff), eng::Sprite::Get(iconOn)};
  auto* button = go->AddComponent<eng::Button>();
  button->targetGraphic = look->track;
  eng::Ref<S> self(sw);
  button->onClick.AddListener([self] {
    if (self) self->OnClick_Switch();
  });
  go->SetActive(true);
  return sw;
}
}  // namespace

SettingsHomePopup* SettingsHomePopup::Build(eng::Transform* parent) {
  eng::GameObject* root = UB::CreateObject("Popup_SettingsHome", parent, UB::Stretch());
  // Kept inactive during building and still inactive on return.
  root->SetActive(false);
  UiStyle::AddDimmer(root->transform());
  eng::GameObject* container =
      UB::CreateObject("Container", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {880, 1380}));
  eng::Transform* panel = UiStyle::AddPanel("Panel", container->transform(), UB::Stretch())->transform();
  UiStyle::AddLocalizedLabel("Title", panel, UB::Anchored({0.5f, 1}, {0, -100}, {620, 110}), "Popup_Settings_Title_ID",
                             72, UiStyle::Ink());

  auto* popup = root->AddComponent<SettingsHomePopup>();
  popup->animType = AnimType::Zoom;
  popup->animDuration = 0.3f;
  popup->animCurve = ZoomCurve();
  popup->animContainer = container->rectTransform();
  popup->canAndroidBackClosePopup = true;
  eng::Ref<SettingsHomePopup> self(popup);

  float y = -240;
  // 118 + 16 = 134 from row to row: the six rows stand at -240, -374, -508, -642, -776 and -910.
  // The language button and the version line hang from the bottom edge instead, so another row
  // uses up the space between them.
  const float step = kRowH + 16;
  eng::Transform* musicRow = AddRow(panel, y, "music_on", "Popup_Settings_Music_ID", "Music");
  // Unlike in AddSwitch, the view stays enabled and goes on drawing its toggle; the popup keeps
  // just the toggle.
  popup->musicToggle = OnOffSwitchView::Create("MusicSwitch", musicRow, kSwitchAt)->toggle.get();
  y -= step;
  popup->musicSlider = AddVolumeSlider(AddRow(panel, y, "music_on", "", "MusicVolume"), AudioBar::SliderType::Music,
                                       "MusicVolumeSlider");
  y -= step;
  eng::Transform* soundRow = AddRow(panel, y, "sound_on", "Popup_Settings_Sound_ID", "Sound");
  popup->effectsToggle = OnOffSwitchView::Create("SoundSwitch", soundRow, kSwitchAt)->toggle.get();
  y -= step;
  popup->effectsSlider = AddVolumeSlider(AddRow(panel, y, "sound_on", "", "SoundVolume"), AudioBar::SliderType::Effect,
                                         "SoundVolumeSlider");
  y -= step;
  popup->hapticSwitch =
      AddSwitch<Switch>(AddRow(panel, y, "vibration", "Popup_Settings_Haptics_ID", "Haptics"), "HapticsSwitch",
                        "vibration", "vibration");
  y -= step;
  popup->notificationsSwitch = AddSwitch<Switch_Notifications>(
      AddRow(panel, y, "info", "Popup_Settings_Notifications_ID", "Notifications"), "NotificationsSwitch", "info", "info");
  // No dark-mode switch: every home and board start puts the dark colours back, so a switch
  // here would change nothing that lasts.

  popup->musicToggle->onValueChanged.AddListener([self](bool on) {
    if (self) self->OnMusicValueChanged(on);
  });
  popup->effectsToggle->onValueChanged.AddListener([self](bool on) {
    if (self) self->OnSoundEffectsValueChanged(on);
  });
  // A slider moved to or from zero turns its switch without running the switch's handler.
  popup->musicSlider->onValueChanged.AddListener([self](float v) {
    // If this notified, dragging the slider from 0 to 0.1 would turn the switch on, its handler
    // would store 1, and the slider would jump to full.
    if (self && self->musicToggle) self->musicToggle->SetIsOnWithoutNotify(v > 0);
  });
  popup->effectsSlider->onValueChanged.AddListener([self](float v) {
    if (self && self->effectsToggle) self->effectsToggle->SetIsOnWithoutNotify(v > 0);
  });

  UiStyle::AddPillButton("Button_Language", panel, UB::Anchored({0.5f, 0}, {0, 200}, {520, 128}), UiStyle::Accent(),
                         "Popup_Settings_Language_ID", true, [] {
                           // The language popup belongs to the home screen. With no PlayManager,
                           // or while the current base is not a CtrHome, the click does nothing.
                           PlayManager* pm = PlayManager::Instance();
                           if (auto* home = pm ? dynamic_cast<CtrHome*>(pm->currentBase()) : nullptr)
                             home->Click_Select_Language();
                         });
  // Empty for now; Start writes the version into it.
  popup->appVersion = UiStyle::AddLabel("appVersion", panel, UB::Anchored({0.5f, 0}, {0, 80}, {600, 60}), "", 32,
                                        UiStyle::InkSoft());
  UiStyle::AddIconButton("Button_Close", container->transform(), UB::Anchored({1, 1}, {-30, -30}, {120, 120}), "close",
                         UiStyle::Danger(), [self] {
                           if (self) self->Hide(true);
                         });
  // The listeners are already attached, but the silent setters used here do not run them, so
  // building the popup stores nothing.
  popup->ShowStoredVolumes();
  return popup;
}

}  // namespace Kvo
