/*
 * Drives the run-long theme controller mostly through the progress record: making a game id
 * current loads that game's collection, a saved theme id or an index then picks the theme, and the
 * built-in theme stands in when nothing usable loads. Log lines captured around a call tell a
 * quiet choice from a fallback. Later tests supply collections of their own, as files in the
 * test's data folder or as a record handed straight to the loader, and the last one checks colour
 * parsing alone. The controller outlives a test, so handlers are registered through the fixture,
 * which unsubscribes them at tear-down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/game_ids.h"
#include "board/themes_collection.h"
#include "themes_fixture.h"

namespace {

// Builds one whole theme object as JSON text. The name goes in unescaped, and extra lands right
// before the closing brace, so it must begin with a comma to keep the object valid.
std::string ThemeJson(const std::string& name, const std::string& extra = "") {
  return R"({"name": ")" + name +
         R"(", "labelColors": ["#FFFFFF"], "spriteColors": ["#112233", "#445566"], "buttonColors": ["#778899"],
            "emptyColor": "#101010", "fieldColor": "#202020", "text": "#303030", "backgroundColor": "#404040")" +
         extra + "}";
}

}  // namespace

class ThemeChoice : public ThemesTest {};

TEST_F(ThemeChoice, BeforeAnyBoardTheClassicThemesAreWornWithoutComplaint) {
  eng::Debug::BeginCapture();
  Themes().Reinitialise();
  auto lines = eng::Debug::EndCapture();
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(Themes().currentGameId, "");
  // An assert rather than an expect, since the next lines index the list.
  ASSERT_EQ(Themes().themes.size(), 42u);
  EXPECT_EQ(Themes().currentTheme, Themes().themes[0]);
  EXPECT_EQ(Themes().currentTheme->name, "Theme-0");
}

TEST_F(ThemeChoice, ANewGameIdLoadsThatGamesCollectionAndStartsOnThemeZero) {
  // Moves off theme zero first, so that ending on it shows that the new game id reset the choice.
  Themes().SetCurrentTheme(9);
  std::vector<std::string> heard;
  OnThemeChanged([&](const ThemePreset& t) { heard.push_back(t.name); });

  PlayGame(std::string(GameIds::Merged_DailyChallenge));

  EXPECT_EQ(Themes().currentGameId, GameIds::Merged_DailyChallenge);
  ASSERT_EQ(Themes().themes.size(), 42u);
  EXPECT_EQ(Themes().currentTheme, Themes().themes[0]);
  // Only the last announcement counts, so loading may raise the event more than once. The assert
  // keeps back() off an empty vector.
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), "Theme-0");
  // The daily collection's own dark empty cell, not the classic one.
  auto classic = ThemesCollection::Load(GameIds::Merged_Classic);
  ASSERT_TRUE(classic);
  EXPECT_NE(Themes().themes[0]->emptyColor, classic->themes[0]->emptyColor);
}

TEST_F(ThemeChoice, TheSameGameIdAgainKeepsTheChosenTheme) {
  PlayGame(std::string(GameIds::Merged_Classic));
  Themes().SetCurrentTheme(4);
  // If the controller reloaded on any record change instead of only on a new game id, the choice
  // would drop back to Theme-0 here.
  UserProgress::Current().SetCoins(10);  // any change of the record
  EXPECT_EQ(Themes().currentTheme->name, "Theme-4");
}

TEST_F(ThemeChoice, AnIndexChoosesItsThemeAndAnIndexOutsideTheCollectionChoosesThemeZero) {
  PlayGame(std::string(GameIds::Merged_Classic));
  // With 42 themes, 41 is the last valid index and 42 the first one outside. Misses on either side
  // choose theme zero and are the only cases that log.
  const struct {
    int index;
    const char* expected;
    bool logged;
  } cases[] = {{0, "Theme-0", false},  {5, "Theme-5", false},  {41, "Theme-41", false},
               {42, "Theme-0", true},  {45, "Theme-0", true},  {-1, "Theme-0", true}};
  for (const auto& c : cases) {
    // Runs before the capture opens, so nothing this call logs is counted for the case.
    Themes().SetCurrentTheme(c.index == 0 ? 7 : 0);  // start elsewhere
    eng::Debug::BeginCapture();
    Themes().SetCurrentTheme(c.index);
    const bool logged = eng::Debug::CapturedContains("[ThemeController] Theme ");
    eng::Debug::EndCapture();
    EXPECT_EQ(Themes().currentTheme->name, c.expected) << "index " << c.index;
    EXPECT_EQ(logged, c.logged) << "index " << c.index;
  }
}

TEST_F(ThemeChoice, TheThemeSavedWithTheGameWinsOverTheIndex) {
  // PlayGame puts the theme id on the state before it makes the game current, so the load already
  // finds it.
  PlayGame(std::string(GameIds::Merged_Journey), "Theme-7");
  EXPECT_EQ(Themes().currentTheme->name, "Theme-7");  // loading the collection already prefers it
  // 45 lies outside the collection, yet the saved theme still wins over the usual fall to theme
  // zero.
  for (int index : {0, 12, 45}) {
    Themes().SetCurrentTheme(index);
    EXPECT_EQ(Themes().currentTheme->name, "Theme-7") << index;
  }
}

TEST_F(ThemeChoice, ASavedThemeIdThatNamesNoThemeLeavesTheChoiceToTheIndex) {
  PlayGame(std::string(GameIds::Merged_Classic), "Theme-99");
  EXPECT_EQ(Themes().currentTheme->name, "Theme-0");
  Themes().SetCurrentTheme(3);
  EXPECT_EQ(Themes().currentTheme->name, "Theme-3");
}

TEST_F(ThemeChoice, SaveCurrentThemeKeepsItWithTheGameAcrossARestart) {
  auto state = PlayGame(std::string(GameIds::Merged_Classic));
  Themes().SetCurrentTheme(11);
  Themes().SaveCurrentTheme();
  // The theme's name is stored, not its index, and on the same state object that PlayGame
  // registered.
  EXPECT_EQ(state->ThemeId(), "Theme-11");

  UserProgress::ResetCurrent();  // a new run reads the record and the board from the store
  Themes().Reinitialise();
  EXPECT_EQ(Themes().currentTheme->name, "Theme-11");
  // Once saved, the theme outranks the index, so this call no longer moves the choice.
  Themes().SetCurrentTheme(2);
  EXPECT_EQ(Themes().currentTheme->name, "Theme-11");
}

TEST_F(ThemeChoice, SettingAThemeTellsEveryFollowerAndNullMeansTheBuiltInTheme) {
  std::vector<const ThemePreset*> heard;
  // Keeps addresses instead of names, so the checks below prove identity with the collection's own
  // preset and with the built-in one.
  OnThemeChanged([&](const ThemePreset& t) { heard.push_back(&t); });
  Themes().SetCurrentTheme(Themes().themes[6]);
  Themes().SetCurrentTheme(nullptr);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], Themes().themes[6].get());
  EXPECT_EQ(heard[1], ThemeController::DefaultTheme().get());
  EXPECT_EQ(Themes().CurrentTheme(), ThemeController::DefaultTheme());
}

TEST_F(ThemeChoice, GetThemesIsACopy) {
  auto copy = Themes().GetThemes();
  copy.clear();
  EXPECT_EQ(Themes().themes.size(), 42u);
}

TEST_F(ThemeChoice, APurchasedThemeIsOwnedAndAnnounced) {
  const ThemePreset& theme = *Themes().themes[8];
  EXPECT_FALSE(Themes().IsThemePurchased(theme));
  std::string announced;
  OnThemePurchased([&](const ThemePreset& t) { announced = t.name; });
  // Two functions share this name: the fixture's, used above, registers a handler, while this one
  // tells the controller about the purchase.
  Themes().OnThemePurchased(theme);
  EXPECT_EQ(announced, "Theme-8");
  EXPECT_TRUE(Themes().IsThemePurchased(theme));
  EXPECT_EQ(eng::PlayerPrefs::GetInt("ThemeUnlockStatus_Theme-8", 0), 1);  // the store's key, saved at once
  // The stored key carries the theme's name, so owning one theme says nothing about its neighbour.
  EXPECT_FALSE(Themes().IsThemePurchased(*Themes().themes[9]));
}

TEST_F(ThemeChoice, AGameIdThatNamesNoPresetIsRefusedAndTheBuiltInThemeIsUsed) {
  // The id becomes part of the collection's path, so path steps in it matter: the first one would
  // turn Themes/ThemesCollectionMerged_Classic/../../Levels/Level_1 into Levels/Level_1, which is
  // no theme file.
  for (const char* id : {"Merged_Classic/../../Levels/Level_1", "../Levels/Level_1", "Countdown_Classic", "x"}) {
    eng::Debug::BeginCapture();
    UserProgress::Current().SetCurrentGameId(id);
    const bool refused = eng::Debug::CapturedContains("is not the id of a game");
    const bool fellBack = eng::Debug::CapturedContains("[ThemeController] The themes of");
    eng::Debug::EndCapture();
    EXPECT_TRUE(refused) << id;
    EXPECT_TRUE(fellBack) << id;
    // The built-in theme replaces the whole list, so no theme of the former game stays selectable.
    ASSERT_EQ(Themes().themes.size(), 1u) << id;
    EXPECT_EQ(Themes().currentTheme, ThemeController::DefaultTheme()) << id;
  }
}

TEST_F(ThemeChoice, AMissingCollectionGivesTheBuiltInThemeAndALogLine) {
  UseOwnData();
  // Only the classic game gets a file. If the journey game borrowed another game's collection, the
  // theme Mine would show up below.
  WriteData("Themes/ThemesCollectionMerged_Classic.json", "{\"themes\": [" + ThemeJson("Mine") + "]}");
  eng::Debug::BeginCapture();
  PlayGame(std::string(GameIds::Merged_Journey));
  EXPECT_TRUE(eng::Debug::CapturedContains("No theme collection at Themes/ThemesCollectionMerged_Journey"));
  EXPECT_TRUE(eng::Debug::CapturedContains("the built-in theme is used"));
  eng::Debug::EndCapture();
  EXPECT_EQ(Themes().currentTheme, ThemeController::DefaultTheme());
  // Choosing by index must still work with no collection loaded, and land on the built-in theme.
  Themes().SetCurrentTheme(5);
  EXPECT_EQ(Themes().currentTheme, ThemeController::DefaultTheme());

  // The built-in theme is whole: every colour a follower can ask for.
  const ThemePreset& t = *ThemeController::DefaultTheme();
  EXPECT_EQ(t.label.labelType, LabelType::Text);
  // Incomplete themes borrow these lists whole, so a list cut short here would leave them short as
  // well.
  EXPECT_EQ(t.labelColors.size(), 12u);
  EXPECT_EQ(t.spriteColors.size(), 12u);
  EXPECT_EQ(t.buttonColors.size(), 6u);
}

TEST_F(ThemeChoice, AnUnreadableOrEmptyCollectionGivesTheBuiltInTheme) {
  UseOwnData();
  // Broken off JSON, a valid collection without themes, and an array where an object is expected.
  for (const char* text : {"{\"themes\": [", "{\"themes\": []}", "[1, 2]"}) {
    WriteData("Themes/ThemesCollectionMerged_Tutorial.json", text);
    // Leaves the tutorial id first, because setting the same id again keeps what is loaded and the
    // new file would go unread. It also stays outside the capture.
    UserProgress::Current().SetCurrentGameId("");
    eng::Debug::BeginCapture();
    UserProgress::Current().SetCurrentGameId(std::string(GameIds::Merged_Tutorial));
    EXPECT_TRUE(eng::Debug::CapturedContains("the built-in theme is used")) << text;
    eng::Debug::EndCapture();
    EXPECT_EQ(Themes().currentTheme, ThemeController::DefaultTheme()) << text;
  }
}

TEST_F(ThemeChoice, AShortCollectionServesTheIndicesItHasAndThemeZeroForTheRest) {
  UseOwnData();
  WriteData("Themes/ThemesCollectionMerged_Classic.json",
            "{\"themes\": [" + ThemeJson("A") + ", " + ThemeJson("B") + ", " + ThemeJson("C") + "]}");
  PlayGame(std::string(GameIds::Merged_Classic));
  Themes().SetCurrentTheme(2);
  EXPECT_EQ(Themes().currentTheme->name, "C");
  eng::Debug::BeginCapture();
  // The choice stands on C beforehand, so ending on A shows a real move to theme zero and not a
  // call that was merely ignored.
  Themes().SetCurrentTheme(10);
  EXPECT_TRUE(eng::Debug::CapturedContains("Theme 10 is not in the 3 themes"));
  eng::Debug::EndCapture();
  EXPECT_EQ(Themes().currentTheme->name, "A");
}

TEST_F(ThemeChoice, AnIncompleteThemeBorrowsWhatItLacksFromTheBuiltInThemeAndSaysSo) {
  ThemesCollectionRecord record;
  ThemePresetRecord r;
  r.name = "Half";
  r.spriteColors = {"#FF0000", "#00FF00"};
  r.text = "#123456";
  // A value that is present but unreadable counts as lacking, just like an absent one.
  r.backgroundColor = "not a colour";
  r.label.labelType = LabelType::Sprite;  // sprite labels with no sprite
  record.themes.push_back(r);
  eng::Debug::BeginCapture();
  auto collection = ThemesCollection::FromRecord(record, "test");
  // One substring covers the whole list, so the order of the names matters. The text and
  // spriteColors fields are readable and therefore not in it.
  EXPECT_TRUE(eng::Debug::CapturedContains("lacks a readable label sprites, labelColors, buttonColors, emptyColor, "
                                           "fieldColor, backgroundColor"));
  eng::Debug::EndCapture();
  ASSERT_TRUE(collection);
  const ThemePreset& t = *collection->themes[0];
  const ThemePreset& d = *ThemeController::DefaultTheme();
  EXPECT_EQ(t.name, "Half");
  EXPECT_EQ(t.label.labelType, LabelType::Text);
  // The two given colours stay a list of two; they are not filled up to the built-in twelve.
  EXPECT_EQ(t.spriteColors, (std::vector<eng::Color>{{1, 0, 0, 1}, {0, 1, 0, 1}}));
  EXPECT_EQ(t.labelColors, d.labelColors);
  EXPECT_EQ(t.buttonColors, d.buttonColors);
  EXPECT_EQ(t.emptyColor, d.emptyColor);
  EXPECT_EQ(t.backgroundColor, d.backgroundColor);
  eng::Color text;
  // The expected colour comes from the same parser, so the floats can be compared exactly.
  ASSERT_TRUE(ThemesCollection::ParseColor("#123456", text));
  EXPECT_EQ(t.text, text);
}

TEST_F(ThemeChoice, ColoursAreHexTextWithAnOptionalAlpha) {
  // A colour needs the leading # and six or eight hex digits in either case, with nothing after
  // them. The alpha digits 80 are 128, so 128 / 255, about 0.502.
  const struct {
    const char* text;
    bool ok;
    eng::Color color;
  } cases[] = {
      {"#FF0000", true, {1, 0, 0, 1}},      {"#00ff0080", true, {0, 1, 0, 128 / 255.f}},
      {"FF0000", false, {}},                {"#FF00", false, {}},
      {"#GG0000", false, {}},               {"", false, {}},
      {"#FF0000 ", false, {}},
  };
  for (const auto& c : cases) {
    eng::Color out;
    EXPECT_EQ(ThemesCollection::ParseColor(c.text, out), c.ok) << c.text;
    // The colour is compared only after a success; what a refused text leaves in out is not fixed
    // here.
    if (c.ok) {
      EXPECT_NEAR(out.r, c.color.r, 1e-6) << c.text;
      EXPECT_NEAR(out.g, c.color.g, 1e-6) << c.text;
      EXPECT_NEAR(out.a, c.color.a, 1e-6) << c.text;
    }
  }
}
