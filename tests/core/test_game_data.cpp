/*
 * Pins down how player data is stored and what the fixed tables around it return. The fixture
 * tests write through the accessors and then look into eng::PlayerPrefs directly, so key names,
 * stored types and defaults are checked and not just round trips. PlayManager comes in at two
 * points: its per-game counters feed SaveData, and its overlay is told when coins or gems change.
 * The scene, language and date shift tests are plain TESTs that use no store; the locale test
 * changes the process environment and restores it at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/data.h"
#include "core/game_data.h"
#include "core/installation_date.h"
#include "core/play_manager.h"
#include "core/player_prefs2.h"
#include "core_fixture.h"
#include "engine/prefs.h"

namespace {

// Adds nothing to CoreTest. The first test depends on the store being empty when its body begins.
class GameDataTest : public CoreTest {};

// Records how often the coin text is refreshed. The camera and sorting calls do nothing, so the
// counter is the only effect a test can see.
class CountingOverlay : public SceneOverlay {
 public:
  void SetCanvasCamera() override {}
  void SetSortingLayer(const std::string&) override {}
  void RefreshCoinText() override { ++coinRefreshes; }
  int coinRefreshes = 0;
};

}  // namespace

// The defaults other than zero, false or empty are a maximum experience of 100, level 1, country
// "us" and both volumes at 1. Code that treats zero as "never set" would be wrong for these.
TEST_F(GameDataTest, AFreshStoreReadsEveryDefault) {
  EXPECT_EQ(GameData::BestScore(), 0);
  EXPECT_EQ(GameData::BestStageLevel(), 0);
  EXPECT_EQ(GameData::BestStars(), 0);
  EXPECT_EQ(GameData::Save_Score(), 0);
  EXPECT_EQ(GameData::Save_Stars(), 0);
  EXPECT_FLOAT_EQ(GameData::PlayerExp(), 0.f);
  EXPECT_FLOAT_EQ(GameData::PlayerMaxExp(), 100.f);
  EXPECT_EQ(GameData::PlayerLevel(), 1);
  EXPECT_EQ(GameData::CountPlay(), 0);
  EXPECT_EQ(GameData::CountHighestCombo(), 0);
  EXPECT_EQ(GameData::BgmCount(), 0);
  EXPECT_EQ(GameData::Select_Icon(), 0);
  EXPECT_EQ(GameData::NickName(), "");
  EXPECT_EQ(GameData::CountryCode(), "us");
  EXPECT_EQ(GameData::Coin(), 0);
  EXPECT_EQ(GameData::Gem(), 0);
  EXPECT_FALSE(GameData::HapticOff());
  EXPECT_FALSE(GameData::DarkModeOff());
  EXPECT_FALSE(GameData::NotificationsOff());
  EXPECT_FALSE(GameData::AutoLogin());
  EXPECT_EQ(GameData::ReviewCount(), 0);
  EXPECT_FALSE(GameData::ReviewSuccess());
  EXPECT_FALSE(GameData::RandomADs());
  EXPECT_EQ(GameData::SelectBallNum(), 0);
  EXPECT_FLOAT_EQ(Data::VolumeEffect(), 1.f);
  EXPECT_FLOAT_EQ(Data::VolumeMusic(), 1.f);
  EXPECT_TRUE(eng::PlayerPrefs::All().empty());  // reading writes nothing
}

// Each setter writes its own key, and the two alias pairs share one key.
TEST_F(GameDataTest, EachAccessorUsesItsKey) {
  // One accessor under test: the key it must write, a call that writes a value, and a check that
  // the value can be read again.
  struct Case {
    const char* key;
    std::function<void()> write;
    std::function<bool()> readsBack;
  };
  // The written values differ from the defaults, so a setter that stores nothing fails its row.
  // The alias rows write through one name and read through the other, for example SetScore(7) and
  // then Save_Score(). The floats 2.5, 0.25 and 0.5 are exact in binary, which is why a plain ==
  // is enough.
  const std::vector<Case> cases = {
      {"BestScore", [] { GameData::SetBestScore(7); }, [] { return GameData::BestScore() == 7; }},
      {"BestStageLevel", [] { GameData::SetBestStageLevel(7); }, [] { return GameData::BestStageLevel() == 7; }},
      {"BestStars", [] { GameData::SetBestStars(7); }, [] { return GameData::BestStars() == 7; }},
      {"Save_Score", [] { GameData::SetScore(7); }, [] { return GameData::Save_Score() == 7; }},
      {"Save_Score", [] { GameData::SetSave_Score(8); }, [] { return GameData::Score() == 8; }},
      {"Save_Stars", [] { GameData::SetStars(7); }, [] { return GameData::Save_Stars() == 7; }},
      {"Save_Stars", [] { GameData::SetSave_Stars(8); }, [] { return GameData::Stars() == 8; }},
      {"PlayerExp", [] { GameData::SetPlayerExp(2.5f); }, [] { return GameData::PlayerExp() == 2.5f; }},
      {"PlayerLevel", [] { GameData::SetPlayerLevel(4); }, [] { return GameData::PlayerLevel() == 4; }},
      {"CountPlay", [] { GameData::SetCountPlay(7); }, [] { return GameData::CountPlay() == 7; }},
      {"CountBreakBricks", [] { GameData::SetCountBreakBricks(7); }, [] { return GameData::CountBreakBricks() == 7; }},
      {"CountAllClear", [] { GameData::SetCountAllClear(7); }, [] { return GameData::CountAllClear() == 7; }},
      {"CountAllStars", [] { GameData::SetCountAllStars(7); }, [] { return GameData::CountAllStars() == 7; }},
      {"CountLuckyBonus", [] { GameData::SetCountLuckyBonus(7); }, [] { return GameData::CountLuckyBonus() == 7; }},
      {"CountHighestCombo", [] { GameData::SetCountHighestCombo(7); },
       [] { return GameData::CountHighestCombo() == 7; }},
      {"BgmCount", [] { GameData::SetBgmCount(2); }, [] { return GameData::BgmCount() == 2; }},
      {"Select_Icon", [] { GameData::SetSelect_Icon(5); }, [] { return GameData::Select_Icon() == 5; }},
      {"NickName", [] { GameData::SetNickName("Ann"); }, [] { return GameData::NickName() == "Ann"; }},
      {"CountryCode", [] { GameData::SetCountryCode("de"); }, [] { return GameData::CountryCode() == "de"; }},
      {"Coin", [] { GameData::SetCoin(40); }, [] { return GameData::Coin() == 40; }},
      {"Gem", [] { GameData::SetGem(30); }, [] { return GameData::Gem() == 30; }},
      {"HapticOff", [] { GameData::SetHapticOff(true); }, [] { return GameData::HapticOff(); }},
      {"DarkModeOff", [] { GameData::SetDarkModeOff(true); }, [] { return GameData::DarkModeOff(); }},
      {"NotificationsOff", [] { GameData::SetNotificationsOff(true); }, [] { return GameData::NotificationsOff(); }},
      {"AutoLogin", [] { GameData::SetAutoLogin(true); }, [] { return GameData::AutoLogin(); }},
      {"ReviewCount", [] { GameData::SetReviewCount(3); }, [] { return GameData::ReviewCount() == 3; }},
      {"ReviewSuccess", [] { GameData::SetReviewSuccess(true); }, [] { return GameData::ReviewSuccess(); }},
      {"RandomADs", [] { GameData::SetRandomADs(true); }, [] { return GameData::RandomADs(); }},
      {"SelectBallNum", [] { GameData::SetSelectBallNum(6); }, [] { return GameData::SelectBallNum() == 6; }},
      {"VolumeEffect", [] { Data::SetVolumeEffect(0.25f); }, [] { return Data::VolumeEffect() == 0.25f; }},
      {"VolumeMusic", [] { Data::SetVolumeMusic(0.5f); }, [] { return Data::VolumeMusic() == 0.5f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Starting from an empty store makes the size check below meaningful: exactly one entry means
    // that the setter touched no other key.
    eng::PlayerPrefs::DeleteAll();
    c.write();
    const auto all = eng::PlayerPrefs::All();
    // An ASSERT, since all[0] must exist before its key is read.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].key, c.key);
    EXPECT_TRUE(c.readsBack());
  }
}

TEST_F(GameDataTest, ABoolIsTrueOnlyWhenItsIntegerIsExactlyOne) {
  struct Case {
    // Keeps a missing key apart from a stored zero; both have to read as false.
    bool stored;  // false: key missing
    int value;
    bool expected;
  };
  // Only 1 counts as true. 2 and -1 read as false, unlike an ordinary C++ conversion from int to
  // bool.
  for (const Case& c : std::vector<Case>{{false, 0, false}, {true, 0, false}, {true, 1, true},
                                         {true, 2, false}, {true, -1, false}}) {
    eng::PlayerPrefs::DeleteAll();
    if (c.stored) eng::PlayerPrefs::SetInt("HapticOff", c.value);
    EXPECT_EQ(PlayerPrefs2::GetBool("HapticOff"), c.expected) << c.value;
    EXPECT_EQ(GameData::HapticOff(), c.expected) << c.value;
  }
  eng::PlayerPrefs::SetString("DarkModeOff", "1");  // another type reads as missing
  EXPECT_FALSE(PlayerPrefs2::GetBool("DarkModeOff"));

  PlayerPrefs2::SetBool("HapticOff", true);
  // The fallback -9 is never written, so getting 1 proves that the key exists as an integer.
  EXPECT_EQ(eng::PlayerPrefs::GetInt("HapticOff", -9), 1);
  PlayerPrefs2::SetBool("HapticOff", false);
  // False is stored as 0 and the key stays. Had it been removed, this would return -9.
  EXPECT_EQ(eng::PlayerPrefs::GetInt("HapticOff", -9), 0);
}

TEST_F(GameDataTest, SaveDataAddsThePerGameCountersEachTime) {
  // SaveData reads its counters from this shared instance, so they are set here and not passed in.
  PlayManager* pm = PlayManager::Instance();
  pm->countPlay = 1;
  pm->countBreakeBrick = 20;
  pm->countAllClear = 2;
  pm->countAllStars = 3;
  pm->countLuckyBonus = 4;
  pm->countHighestCombo = 9;
  // An earlier total of 10 shows that saving adds to what is stored: 10 + 1 + 1 = 12.
  GameData::SetCountPlay(10);
  GameData::SaveData();
  // The second call adds the same numbers again, for example 20 + 20 = 40 bricks. SaveData leaves
  // the per-game counters as they are, so a caller should save once for each finished game.
  GameData::SaveData();
  EXPECT_EQ(GameData::CountPlay(), 12);
  EXPECT_EQ(GameData::CountBreakBricks(), 40);
  EXPECT_EQ(GameData::CountAllClear(), 4);
  EXPECT_EQ(GameData::CountAllStars(), 6);
  EXPECT_EQ(GameData::CountLuckyBonus(), 8);
  EXPECT_EQ(GameData::CountHighestCombo(), 0);  // nothing feeds it
}

TEST_F(GameDataTest, CoinAndGemWritesRefreshTheOverlaysCoinText) {
  // The overlay prefab is registered before PlayManager is first asked for, so that the manager
  // finds this counting version under the name CommonUI.
  eng::PrefabRegistry::Register("CommonUI", eng::Prefab{"CommonUI", [](eng::Transform* parent) {
                                                          auto* go = eng::GameObject::Create("CommonUI", parent);
                                                          go->AddComponent<CountingOverlay>();
                                                          return go;
                                                        }});
  PlayManager* pm = PlayManager::Instance();
  engine.Step(1 / 60.f);
  auto* overlay = pm->GetCommonUI<CountingOverlay>();
  // Stops the test here if the overlay was not created, since the checks below dereference it.
  ASSERT_NE(overlay, nullptr);
  GameData::SetCoin(5);
  GameData::SetGem(7);
  // One refresh for the coin write and one for the gem write.
  EXPECT_EQ(overlay->coinRefreshes, 2);
  // A setter that has nothing to do with currency must leave the count at 2.
  GameData::SetBestScore(1);
  EXPECT_EQ(overlay->coinRefreshes, 2);
}

TEST(DataTable, TheSceneNamesAndSoundFolder) {
  EXPECT_EQ(Data::scene_splash, "0_Splash");
  EXPECT_EQ(Data::scene_title, "1_Title");
  EXPECT_EQ(Data::scene_home, "2_Home");
  EXPECT_EQ(Data::scene_play, "3_Play");
  EXPECT_EQ(Data::scene_result, "4_Result");
  EXPECT_EQ(Data::path_sound, "Sounds/");
  EXPECT_EQ(Data::version, "1.0.0");
  ASSERT_EQ(Data::Links().size(), 7u);
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  for (const std::string& url : Data::Links()) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
}

TEST(DataTable, LanguageLettersKeepTheTablesOddCodes) {
  struct Case {
    int number;
    const char* letters;
  };
  // The same letters occur in two forms: 10 gives "us" in lower case, while 40, 41, 42, 44 and -1
  // give "US" in capitals. Callers that need one form have to convert it themselves. Numbers
  // outside the table, such as -1, still return letters.
  const std::vector<Case> cases = {
      {0, "af"},  {3, "by"},  {6, "zh"},  {10, "us"}, {17, "iw"}, {20, "in"}, {22, "jp"}, {23, "kr"},
      {31, "sh"}, {39, "vi"}, {40, "US"}, {41, "US"}, {42, "US"}, {43, "un"}, {44, "US"}, {-1, "US"},
  };
  for (const Case& c : cases) EXPECT_EQ(Data::GetSystemLanguageLetter(c.number), c.letters) << c.number;
  EXPECT_EQ(Data::GetSystemLanguageLetter(SystemLanguage::German), "de");
}

TEST(DataTable, TheDeviceLanguageComesFromTheLocale) {
  struct Case {
    const char* locale;
    SystemLanguage language;
  };
  // The encoding suffix is optional. The region decides only where it has to, as between zh_CN and
  // zh_TW, and nb counts as Norwegian. The C and POSIX locales name no language and give Unknown.
  const std::vector<Case> cases = {
      {"de_DE.UTF-8", SystemLanguage::German},           {"en_GB", SystemLanguage::English},
      {"ko_KR.UTF-8", SystemLanguage::Korean},           {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_TW", SystemLanguage::ChineseTraditional},     {"nb_NO.UTF-8", SystemLanguage::Norwegian},
      {"C.UTF-8", SystemLanguage::Unknown},              {"POSIX", SystemLanguage::Unknown},
  };
  const char* saved = std::getenv("LC_ALL");
  // The text is copied at once because setenv may invalidate the pointer that getenv returned.
  // Afterwards the pointer serves only to tell whether the variable was set.
  const std::string keep = saved ? saved : "";
  for (const Case& c : cases) {
    // LC_ALL outranks LC_MESSAGES and LANG, so the machine's own settings can't disturb the rows.
    setenv("LC_ALL", c.locale, 1);
    EXPECT_EQ(Data::DeviceSystemLanguage(), c.language) << c.locale;
  }
  setenv("LC_ALL", "ja_JP.UTF-8", 1);
  // The form without an argument goes through the device language: ja_JP becomes Japanese, and the
  // table's code for that is "jp", not the locale's "ja".
  EXPECT_EQ(Data::GetSystemLanguageLetter(), "jp");
  // A variable that was unset is removed again, since an empty value is not the same as no
  // variable.
  if (saved)
    setenv("LC_ALL", keep.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

TEST(InstallationDateShift, UsesCalendarArithmetic) {
  struct Case {
    int y, m, d;  // now
    int years, months, days;
    int ey, em, ed;
  };
  // Shifting by months or years keeps the day where it can and otherwise falls back to the month's
  // last day, so 31 March less a month is 28 February. Shifting by days rolls over instead: 31
  // January plus a day is 1 February.
  const std::vector<Case> cases = {
      {2026, 3, 16, 0, 0, 0, 2026, 3, 16},    // today
      {2026, 1, 15, 0, -1, 0, 2025, 12, 15},  // a month back from January
      {2026, 3, 31, 0, -1, 0, 2026, 2, 28},   // no 31 February
      {2024, 2, 29, -1, 0, 0, 2023, 2, 28},   // a year back from a leap day
      {2026, 1, 31, 0, 0, 1, 2026, 2, 1},     // no 32 January
      {2026, 3, 1, 0, 0, -1, 2026, 2, 28},    // no day 0
  };
  for (const Case& c : cases) {
    // The time of day is just a filler; only the date parts are compared.
    const eng::DateTime got = InstallationDate::Shifted(eng::DateTime(c.y, c.m, c.d, 9, 30, 0), c.years, c.months, c.days);
    EXPECT_EQ(got.Year(), c.ey);
    EXPECT_EQ(got.Month(), c.em);
    EXPECT_EQ(got.Day(), c.ed);
  }
}

#if MERGEBOARD_DEVELOPER
TEST_F(GameDataTest, TheDeveloperDateShiftWritesARealDate) {
  // The shift counts from the current date, so the clock is fixed first. A month back from 31
  // January 2026 is 31 December 2025, which also changes the year.
  eng::Clock::SetFake(LocalMillis(2026, 1, 31, 10, 0, 0), kUtcOffsetMinutes);
  InstallationDate::SetAdd(0, -1, 0);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("InstallationDate_Year"), 2025);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("InstallationDate_Month"), 12);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("InstallationDate_Day"), 31);
  // The text entry keeps the real moment of the call; only the three integer keys carry the
  // shifted date.
  EXPECT_EQ(eng::PlayerPrefs::GetString("InstallationDate"), "01/31/2026 10:00:00");
}
#endif
