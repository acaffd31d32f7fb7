/*
 * Checks the shipped language files against each other and against the keys that screens build,
 * then checks how a text is looked up and how a language change spreads. A lookup tries the
 * current language, then English, then returns the key itself. Setting a language stores it in the
 * preferences, whereas stepping to the next or previous one just raises the change event.
 * Localized text components listen to that event while enabled. Resetting the localization stands
 * for a new run, which reads the stored choice again.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/localization.h"
#include "platform/localized_string.h"
#include "platform_fixture.h"

using namespace platform;

namespace {
class LocalizationTest : public PlatformTest {};

// Keys the screens build from values; the rest are plain keys.
std::vector<std::string> ScreenKeys() {
  // These keys are assembled in code from day names, month names and numbers, so a misspelt one
  // would not show up until its screen is opened. A key that a screen starts to use belongs in
  // this list as well.
  std::vector<std::string> keys = {
      "Button_PLAY_ID", "Button_Time_Remaining_ID", "Button_Completed_ID", "Panel_DAILY_CHALLENGE_ID",
      "Panel_CHALLENGE_ID", "InternalNotification_Not_enough_coins_ID", "InternalNotification_Unlock_DailyChallenge_ID",
      "InternalNotification_Unlock_NewChallenge_ID", "InternalNotification_Unlock_Leaderboard_Best_Levels_ID",
      "Ads_2x_Reward_ID", "Popup_Daily_Rewards_Subtitle_Is_Ready_ID", "Popup_Daily_Rewards_Subtitle_Open_Now_ID",
      "Popup_Daily_Rewards_Subtitle_Ready_Soon_ID", "NextID", "PrevID", "SaveID"};
  for (const char* d : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"})
    keys.push_back(std::string("Daily_Week_") + d + "_ID");
  for (const char* m : {"January", "February", "March", "April", "May", "June", "July", "August", "September",
                        "October", "November", "December"})
    keys.push_back(std::string("Daily_Month_") + m + "_ID");
  for (int n = 1; n <= 7; ++n) keys.push_back("Popup_Daily_Rewards_DayNumber_DAY_" + std::to_string(n) + "_ID");
  for (WordIDs id : {WordIDs::Wisp_Notification_Game_Title_ID, WordIDs::Wisp_Notification_Game_SubTitle_ID,
                     WordIDs::Wisp_Notification_Description_ID, WordIDs::Wisp_Notification_Daily_Rewards_Title_ID,
                     WordIDs::Wisp_Notification_Daily_Rewards_Body_ID})
    keys.emplace_back(WordIdKey(id));
  return keys;
}
}  // namespace

TEST_F(LocalizationTest, EnglishHasEveryKeyTheScreensAskFor) {
  for (const auto& k : ScreenKeys()) EXPECT_TRUE(Localization::HasKey(Language::English, k)) << k;
}

TEST_F(LocalizationTest, EveryLanguageHasExactlyTheEnglishKeysTranslated) {
  auto english = Localization::Keys(Language::English);
  ASSERT_FALSE(english.empty());
  ASSERT_GE(Localization::SupportedLanguages().size(), 6u);
  for (Language lang : Localization::SupportedLanguages()) {
    if (lang == Language::English) continue;
    std::string name = Localization::LanguageName(lang);
    EXPECT_EQ(Localization::Keys(lang), english) << name << " lacks keys or has keys English lacks";
    // Counts texts identical to the English ones; they must stay below a fifth of all keys. With
    // 100 keys, 19 matches give 95 and pass, while 20 give 100 and fail.
    int same = 0;
    for (const auto& k : english) {
      std::string t = Localization::GetText(lang, k);
      EXPECT_FALSE(t.empty()) << name << " " << k;
      if (t == Localization::GetText(Language::English, k)) ++same;
    }
    // Month names and the game's name may match English; a copied file would not pass.
    EXPECT_LT(same * 5, static_cast<int>(english.size())) << name << " looks like an English copy";
  }
}

// The journey board and its level-complete popup name the play type as the home's card does.
TEST_F(LocalizationTest, TheJourneyIsCalledOneNameEverywhere) {
  for (Language lang : Localization::SupportedLanguages())
    EXPECT_EQ(Localization::GetText(lang, "Panel_CHALLENGE_ID"), Localization::GetText(lang, "Home_Journey_ID"))
        << Localization::LanguageName(lang);
}

TEST_F(LocalizationTest, WordIdsAndKeysGiveTheCurrentLanguagesText) {
  EXPECT_EQ(Localization::GetText("Button_PLAY_ID"), "PLAY");
  Localization::SetCurrentLanguage(Language::Spanish);
  EXPECT_EQ(Localization::GetText("Button_PLAY_ID"), "JUGAR");
  EXPECT_EQ(Localization::GetText(WordIDs::Wisp_Notification_Daily_Rewards_Title_ID), "Recompensa diaria");
  // A word id without a text gives an empty string, unlike an unknown key, which comes back as the
  // key itself.
  EXPECT_EQ(Localization::GetText(static_cast<WordIDs>(7)), "");
}

TEST_F(LocalizationTest, SteppingRaisesTheChangeEventAndOnlySavingStores) {
  int changes = 0;
  Localization::OnLanguageChanged().Add([&] { ++changes; });
  EXPECT_EQ(Localization::CurrentLanguageName(), "English");
  Localization::NextLanguage();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Localization::CurrentLanguageName(), "Spanish");
  // Stepping changes what is shown but leaves the preference unset, so a player can browse
  // languages without committing to one.
  EXPECT_FALSE(eng::PlayerPrefs::HasKey(Localization::kPrefKey));
  Localization::PrevLanguage();
  EXPECT_EQ(Localization::CurrentLanguage(), Language::English);
  Localization::PrevLanguage();  // wraps to the last one
  EXPECT_EQ(Localization::CurrentLanguage(), Language::Russian);
  Localization::NextLanguage();
  EXPECT_EQ(Localization::CurrentLanguage(), Language::English);
  Localization::NextLanguage();
  Localization::NextLanguage();
  Localization::SetCurrentLanguage(Localization::CurrentLanguage());  // the save button
  // Six steps and one set: English to Spanish, back to English, round to Russian, forward to
  // English, Spanish and French, then French set again. Setting the language that is already
  // current still raises the event.
  EXPECT_EQ(changes, 7);
  EXPECT_EQ(eng::PlayerPrefs::GetInt(Localization::kPrefKey, -1), static_cast<int>(Language::French));

  // Drops the choice held in memory, so French has to come from the stored preference.
  Localization::Reset();  // next run
  EXPECT_EQ(Localization::CurrentLanguage(), Language::French);
  EXPECT_EQ(Localization::GetText("SaveID"), "Enregistrer");
}

TEST_F(LocalizationTest, MissingTextsFallBackToEnglishThenTheKey) {
  auto root = dataDir_ / "res";
  std::filesystem::create_directories(root / "Localization");
  // The files cover each step of the fallback: a key in both languages, one in English alone, a
  // German value that is not a string, and a French file that cannot be parsed. Italian gets no
  // file.
  std::ofstream(root / "Localization" / "en.json") << R"({"Only_ID": "Only", "Both_ID": "Both"})";
  std::ofstream(root / "Localization" / "de.json") << R"({"Both_ID": "Beide", "Number_ID": 5})";
  std::ofstream(root / "Localization" / "fr.json") << "{ broken";
  eng::Resources::SetRoot(root.string());
  // Comes after the new root is set, so that the texts are taken from the files written above and
  // not from tables loaded earlier.
  Localization::Reset();
  Localization::SetCurrentLanguage(Language::German);
  eng::Debug::BeginCapture();
  EXPECT_EQ(Localization::GetText("Both_ID"), "Beide");
  EXPECT_EQ(Localization::GetText("Only_ID"), "Only");
  EXPECT_EQ(Localization::GetText("Nowhere_ID"), "Nowhere_ID");
  // A number does not count as a text, and English has no such key either, so the key itself is
  // returned.
  EXPECT_EQ(Localization::GetText("Number_ID"), "Number_ID");
  EXPECT_TRUE(eng::Debug::CapturedContains("'Only_ID' has no German text"));
  Localization::SetCurrentLanguage(Language::French);
  EXPECT_EQ(Localization::GetText("Both_ID"), "Both");
  Localization::SetCurrentLanguage(Language::Italian);  // no file at all
  EXPECT_EQ(Localization::GetText("Both_ID"), "Both");
  EXPECT_TRUE(eng::Debug::CapturedContains("[Localization] Language file Localization/fr.json is malformed"));
  eng::Debug::EndCapture();
}

TEST_F(LocalizationTest, AStoredNumberOutsideTheLanguagesReadsAsEnglish) {
  eng::PlayerPrefs::SetInt(Localization::kPrefKey, 99);
  // Makes the next lookup read the preference again; without it the language already in memory
  // could hide the bad number.
  Localization::Reset();
  EXPECT_EQ(Localization::CurrentLanguage(), Language::English);
}

TEST_F(LocalizationTest, LocalizedStringsFollowEveryLanguageChangeWhileEnabled) {
  auto* go = eng::GameObject::Create("PlayLabel");
  auto* label = go->AddComponent<LocalizedString>();
  std::string shown;
  int applied = 0;
  label->SetTarget([&](const std::string& t) {
    shown = t;
    ++applied;
  });
  // Setting the key applies the text at once, without waiting for a frame or a language change.
  label->SetKey("Button_PLAY_ID");
  EXPECT_EQ(shown, "PLAY");
  Localization::NextLanguage();
  EXPECT_EQ(shown, "JUGAR");
  go->SetActive(false);
  Localization::SetCurrentLanguage(Language::German);
  EXPECT_EQ(shown, "JUGAR");  // hidden texts are not touched
  // The change to German was missed while the object was inactive, so enabling it has to fetch the
  // current text again.
  go->SetActive(true);
  EXPECT_EQ(shown, "SPIELEN");
  eng::Object::Destroy(go);
  // Destruction takes effect with the frame, so it must be stepped before the component can be
  // expected to have left the event.
  Frames(1);
  int before = applied;
  Localization::NextLanguage();  // a destroyed text has let go of the event
  EXPECT_EQ(applied, before);
  // The event outlives the components that listen to it. A handler left behind would call into a
  // destroyed one at the next language change.
  EXPECT_EQ(Localization::OnLanguageChanged().Count(), 0u);
}
