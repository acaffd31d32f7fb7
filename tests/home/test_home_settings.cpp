// The home screen's settings and language popups, reached from the overlay's settings button.
#include <functional>

#include "core/data.h"
#include "core/game_data.h"
#include "core/sound_manager.h"
#include "engine/slider.h"
#include "home/select_language_popup.h"
#include "home/settings_home_popup.h"
#include "home_fixture.h"
#include "platform/haptics.h"
#include "platform/localization.h"
#include "ui/popup_manager.h"
#include "ui/switch.h"

using platform::Language;
using platform::Localization;

// Checks that the settings and language popups show the stored preferences, and that a change made
// in them reaches both the store and the running game. The tests tap through the real screens: the
// home settles, the overlay's button opens the settings, and the language popup opens from there.
// Widgets are read side by side with Data, GameData and the localization key, so the two can be
// told apart when they disagree. Stepping the engine after a tap matters, since a popup is
// expected to be Shown only after half a second.
class HomeSettingsTest : public HomeTest {
 protected:
  // A gtest ASSERT cannot stand in a function that returns a value, so this one only records the
  // failure and hands back null; callers assert on the result before using it.
  Kvo::SettingsHomePopup* OpenSettings() {
    Tap("Button_Setting");
    engine->StepSeconds(0.5f);
    auto* popup = dynamic_cast<Kvo::SettingsHomePopup*>(Kvo::PopupManager::Current()->GetPopupById("settings_home"));
    EXPECT_NE(popup, nullptr);
    if (popup) EXPECT_EQ(popup->state, Kvo::Popup::State::Shown);
    return popup;
  }
  // Shares its name with the platform enum. Language::Spanish still works inside the tests because
  // the lookup of a name before :: skips functions.
  Kvo::SelectLanguagePopup* Language() {
    return dynamic_cast<Kvo::SelectLanguagePopup*>(Kvo::PopupManager::Current()->GetPopupById("select_language"));
  }
};

TEST_F(HomeSettingsTest, SwitchesStartFromTheSavedSettingsWithoutRunningTheirHandlers) {
  // 0.4 is neither of the two values a switch writes, so a handler that ran on opening could not
  // go unnoticed.
  Data::SetVolumeMusic(0.4f);
  Data::SetVolumeEffect(0);
  GameData::SetHapticOff(true);
  StartHome();
  UntilHomeSettled();
  auto* popup = OpenSettings();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->musicToggle->isOn());
  EXPECT_FALSE(popup->effectsToggle->isOn());
  EXPECT_FLOAT_EQ(popup->musicSlider->value(), 0.4f);
  EXPECT_FLOAT_EQ(popup->effectsSlider->value(), 0);
  // Opening changed nothing stored: a handler run would have written 1 or 0.
  EXPECT_FLOAT_EQ(Data::VolumeMusic(), 0.4f);
  EXPECT_FLOAT_EQ(Data::VolumeEffect(), 0);
  EXPECT_TRUE(GameData::HapticOff());
  EXPECT_FALSE(Shown("Popup_Settings"));  // the home opens its own settings, not the sound-only one
  EXPECT_NE(popup->appVersion->text.find("Version : "), std::string::npos);
  EXPECT_NE(popup->appVersion->text.find(Data::version), std::string::npos);
}

TEST_F(HomeSettingsTest, EachSwitchIsStoredAndObeyedAfterARestart) {
  struct Case {
    const char* name;
    const char* tap;
    // Both checks are functions, not values, because each is asked again after every tap and
    // restart.
    std::function<bool()> stored;  // true once the tap is stored
    std::function<bool()> obeyed;  // true when the running game follows it
  };
  const Case cases[] = {
      {"music", "MusicSwitch", [] { return Data::VolumeMusic() == 0; },
       [] {
         // A missing manager or track counts as not obeyed instead of crashing the test.
         SoundManager* s = SoundManager::Instance();
         return s && s->activeBGM && s->activeBGM->volume() == 0;
       }},
      {"effects", "SoundSwitch", [] { return Data::VolumeEffect() == 0; }, [] { return Data::VolumeEffect() == 0; }},
      {"haptics", "HapticsSwitch", [] { return GameData::HapticOff(); }, [] { return !platform::Haptics::Enabled(); }},
      {"notifications", "NotificationsSwitch", [] { return GameData::NotificationsOff(); },
       [] { return GameData::NotificationsOff(); }},
  };
  StartHome();
  UntilHomeSettled();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stored means switched off, so every setting has to start on. Earlier rows leave their own
    // switch off, which does not disturb this one.
    EXPECT_FALSE(c.stored());
    ASSERT_NE(OpenSettings(), nullptr);
    Tap(c.tap);
    EXPECT_TRUE(c.stored());
    EXPECT_TRUE(c.obeyed());
    RestartHome();
    UntilHomeSettled();
    EXPECT_TRUE(c.stored());
    EXPECT_TRUE(c.obeyed());
    // Shown off again when the popup reopens, and a second tap turns it back on.
    auto* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    // The setting came in off from before the restart, so this tap turns it on and the next one
    // off again.
    Tap(c.tap);
    EXPECT_FALSE(c.stored());
    Tap(c.tap);
    EXPECT_TRUE(c.stored());
  }
}

TEST_F(HomeSettingsTest, AVolumeSliderAndItsSwitchFollowEachOther) {
  StartHome();
  UntilHomeSettled();
  auto* popup = OpenSettings();
  ASSERT_NE(popup, nullptr);
  popup->musicSlider->SetValue(0);
  EXPECT_FALSE(popup->musicToggle->isOn());
  EXPECT_FLOAT_EQ(Data::VolumeMusic(), 0);
  // Raising the slider from zero turns the switch on, and the volume must stay 0.3: the switch's
  // own handler would have made it 1.
  popup->musicSlider->SetValue(0.3f);
  EXPECT_TRUE(popup->musicToggle->isOn());
  EXPECT_FLOAT_EQ(SoundManager::Instance()->activeBGM->volume(), 0.3f);
  Tap("MusicSwitch");
  EXPECT_FLOAT_EQ(Data::VolumeMusic(), 0);
  EXPECT_FLOAT_EQ(popup->musicSlider->value(), 0);
  Tap("MusicSwitch");
  // Switching back on gives full volume, not the 0.3 that the slider held before.
  EXPECT_FLOAT_EQ(Data::VolumeMusic(), 1);
  EXPECT_FLOAT_EQ(popup->musicSlider->value(), 1);
}

TEST_F(HomeSettingsTest, TheLanguagePopupStepsShowsAndStoresOnlyOnSave) {
  StartHome();
  UntilHomeSettled();
  ASSERT_NE(OpenSettings(), nullptr);
  Tap("Button_Language");
  engine->StepSeconds(0.5f);
  Kvo::SelectLanguagePopup* popup = Language();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->state, Kvo::Popup::State::Shown);
  EXPECT_EQ(popup->languageText->text, "English");
  EXPECT_EQ(popup->nextText->text, "Next");
  EXPECT_EQ(popup->saveText->text, "Save");

  Tap("Button_Next");
  EXPECT_EQ(popup->languageText->text, "Spanish");
  EXPECT_EQ(popup->prevText->text, Localization::GetText(Language::Spanish, "PrevID"));
  // Keeps the line above from passing on a lookup that merely returned the English word.
  EXPECT_NE(popup->prevText->text, "Previous");
  Tap("Button_Prev");
  EXPECT_EQ(popup->languageText->text, "English");
  EXPECT_EQ(popup->prevText->text, "Previous");

  Tap("Button_Next");
  Tap("Button_Next");
  EXPECT_EQ(popup->languageText->text, "French");
  // Four steps through the languages have written nothing yet.
  EXPECT_FALSE(eng::PlayerPrefs::HasKey(Localization::kPrefKey));
  Tap("Button_Save");
  EXPECT_EQ(popup->state, Kvo::Popup::State::Shown);  // saving leaves the popup open
  EXPECT_EQ(eng::PlayerPrefs::GetInt(Localization::kPrefKey, -1), static_cast<int>(Language::French));

  // Shown again, its texts follow the language however it changed meanwhile.
  popup->Hide(true);
  engine->StepSeconds(0.5f);
  // Steps from French to Spanish while the popup is hidden. With the label blanked as well, only a
  // refresh on showing can produce the right name.
  Localization::PrevLanguage();
  popup->languageText->text = "";
  CtrHome* ctr = eng::Object::FindObjectOfType<CtrHome>();
  ASSERT_NE(ctr, nullptr);
  ctr->Click_Select_Language();
  engine->StepSeconds(0.5f);
  EXPECT_EQ(popup->languageText->text, "Spanish");
  EXPECT_EQ(popup->saveText->text, Localization::GetText(Language::Spanish, "SaveID"));

  // The saved choice, not the one stepped to, is what the next run starts in.
  Localization::Reset();
  // The key still holds French, since stepping back to Spanish was not saved.
  RestartHome();
  EXPECT_EQ(Localization::CurrentLanguage(), Language::French);
}

// Saving another language in the popup renames every play button of the home at once, the
// journey card's too, not only at the next visit.
TEST_F(HomeSettingsTest, ASavedLanguageRenamesThePlayButtonsOfEveryCard) {
  // Level 5 opens the daily challenge, so its card has a play button to rename.
  GameData::SetBestStageLevel(5);
  StartHome();
  UntilHomeSettled();
  CtrHome* ctr = eng::Object::FindObjectOfType<CtrHome>();
  ASSERT_NE(ctr, nullptr);
  ASSERT_NE(OpenSettings(), nullptr);
  Tap("Button_Language");
  engine->StepSeconds(0.5f);
  Tap("Button_Next");
  Tap("Button_Save");
  engine->StepFrames(2);
  const std::string play = Localization::GetText(Language::Spanish, "Button_PLAY_ID");
  ASSERT_NE(play, "PLAY");
  const struct {
    const char* what;
    eng::Text* text;
  } buttons[] = {{"classic", ctr->textPlayClassic_Home.get()},
                 {"daily", ctr->textPlayDailyChallenge_Home.get()},
                 {"journey", ctr->textPlayJourney_Home.get()}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.what);
    ASSERT_NE(b.text, nullptr);
    // Searching backwards from position 0 can only match at the start. A prefix is enough because
    // the journey button adds its level on a second line.
    EXPECT_EQ(b.text->text.rfind(play, 0), 0u) << b.text->text;
  }
}
