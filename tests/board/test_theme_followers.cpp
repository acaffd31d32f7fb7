/*
 * Checks how a theme's colours reach the screen, from the bare rules to the components that apply
 * them. ColorFor gets everything it depends on as arguments, so its rules are tested without a
 * scene. The components read the current theme, the dark-mode setting and the play type
 * themselves, paint when they start and paint again when ThemeChanged is raised. The tests
 * therefore set the mode first and then run a frame or call SetCurrentTheme. The thumbnails work
 * the same way and also react to a purchase.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/game_ids.h"
#include "board/set_camera_color.h"
#include "board/set_theme_background.h"
#include "board/set_theme_color.h"
#include "board/theme_preview.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "engine/camera.h"
#include "engine/ui_builder.h"
#include "themes_fixture.h"

namespace {

using CT = SetThemeColor::ColorType;

// Labels use only red, sprites only green and buttons only blue, with a different strength for
// each index, so a colour from the wrong list or position can't pass. Each call builds a new
// theme, which is why the tests compare colours by value.
std::shared_ptr<ThemePreset> Sample() {
  auto t = std::make_shared<ThemePreset>();
  t->name = "Sample";
  t->labelColors = {{0.1f, 0, 0, 1}, {0.2f, 0, 0, 1}, {0.3f, 0, 0, 1}};
  t->spriteColors = {{0, 0.1f, 0, 1}, {0, 0.2f, 0, 1}, {0, 0.3f, 0, 1}};
  t->buttonColors = {{0, 0, 0.1f, 1}, {0, 0, 0.2f, 1}};
  t->emptyColor = {0.4f, 0.4f, 0.4f, 1};
  t->fieldColor = {0.9f, 0.8f, 0.7f, 1};
  t->text = {0.5f, 0.2f, 0.1f, 1};
  t->backgroundColor = {0.95f, 0.9f, 0.85f, 1};
  return t;
}

eng::Color Of(CT type, int index, bool light, int gameMode) {
  // Starts from a colour that no rule produces, so a ColorFor that returned true without writing
  // its result would still fail the comparison.
  eng::Color c{-1, -1, -1, -1};
  EXPECT_TRUE(SetThemeColor::ColorFor(type, index, *Sample(), light, gameMode, c));
  return c;
}

}  // namespace

TEST(SetThemeColorRules, TheBackgroundIsWhiteInLightColoursAndByPlayTypeInDarkOnes) {
  // Play type 3 has no dark background of its own and shares that of type 0.
  const struct {
    int gameMode;
    eng::Color dark;
  } cases[] = {{0, {0.21f, 0.21f, 0.21f, 1}},
               {1, {0.01f, 0.14f, 0.21f, 1}},
               {2, {0.15f, 0.15f, 0.15f, 1}},
               {3, {0.21f, 0.21f, 0.21f, 1}}};
  for (const auto& c : cases) {
    EXPECT_EQ(Of(CT::Background, 0, true, c.gameMode), eng::Color(1, 1, 1, 1)) << c.gameMode;
    EXPECT_EQ(Of(CT::Background, 0, false, c.gameMode), c.dark) << c.gameMode;
  }
}

TEST(SetThemeColorRules, FieldAndEmptyCellsFollowLightOrDark) {
  // The field's grey is fixed, and the theme's own fieldColor of 0.9, 0.8, 0.7 is not used here;
  // only the alpha changes, from 0.5 in light to 0.1 in dark. Empty cells use the same grey in
  // light but the theme's colour in dark.
  EXPECT_EQ(Of(CT::Field, 0, true, 0), eng::Color(0.83f, 0.83f, 0.83f, 0.5f));
  EXPECT_EQ(Of(CT::Field, 0, false, 2), eng::Color(0.83f, 0.83f, 0.83f, 0.1f));
  EXPECT_EQ(Of(CT::Empty, 0, true, 1), eng::Color(0.83f, 0.83f, 0.83f, 0.5f));
  EXPECT_EQ(Of(CT::Empty, 0, false, 1), Sample()->emptyColor);
  EXPECT_EQ(Of(CT::Text, 0, false, 0), Sample()->text);
  EXPECT_EQ(Of(CT::Text, 0, true, 0), Sample()->text);
}

TEST(SetThemeColorRules, ListKindsClampTheirIndex) {
  const auto t = Sample();
  const struct {
    CT type;
    int index;
    // An index outside the list takes the nearest end: with three labels -3 gives the first and 99
    // the third, and with two buttons 5 gives the second.
    eng::Color expected;
  } cases[] = {{CT::Label, 1, t->labelColors[1]},   {CT::Label, -3, t->labelColors[0]},
               {CT::Label, 99, t->labelColors[2]},  {CT::Sprite, 2, t->spriteColors[2]},
               {CT::Sprite, 7, t->spriteColors[2]}, {CT::Button, 1, t->buttonColors[1]},
               {CT::Button, 5, t->buttonColors[1]}, {CT::Button, -1, t->buttonColors[0]}};
  for (const auto& c : cases) EXPECT_EQ(Of(c.type, c.index, true, 0), c.expected) << c.index;
}

TEST(SetThemeColorRules, AnUnknownKindIsRefusedWithALogLine) {
  // The colour passed in must come back unchanged when the kind is refused, so a caller can keep
  // its current colour.
  eng::Color c{0.5f, 0.5f, 0.5f, 1};
  eng::Debug::BeginCapture();
  EXPECT_FALSE(SetThemeColor::ColorFor(static_cast<CT>(9), 0, *Sample(), true, 0, c));
  EXPECT_TRUE(eng::Debug::CapturedContains("[SetThemeColor] Unknown colour type 9"));
  eng::Debug::EndCapture();
  EXPECT_EQ(c, eng::Color(0.5f, 0.5f, 0.5f, 1));
}

class ThemeFollowers : public ThemesTest {
 protected:
  void SetUp() override {
    ThemesTest::SetUp();
    // The canvas is made after the base set-up, and NewImage hangs each graphic under it.
    canvas = eng::UIBuilder::CreateCanvas("Canvas");
  }
  eng::Image* NewImage(const std::string& name) {
    return eng::UIBuilder::AddImage(name, canvas->transform(), eng::UIBuilder::Anchored({0.5f, 0.5f}, {}, {100, 100}));
  }
};

TEST_F(ThemeFollowers, AGraphicTakesItsThemeColourAtStartAndOnEveryChange) {
  GameData::SetDarkModeOff(false);
  GameManager::Instance()->game_mode = 1;
  eng::Image* bg = NewImage("Background");
  bg->gameObject()->AddComponent<SetThemeColor>()->colorType = CT::Background;
  eng::Image* brick = NewImage("Brick");
  auto* follower = brick->gameObject()->AddComponent<SetThemeColor>();
  follower->colorType = CT::Sprite;
  follower->index = 2;
  // With setAlpha off the follower takes red, green and blue from the theme and leaves the
  // graphic's own alpha, here 0.25, through every repaint.
  follower->setAlpha = false;
  brick->color.a = 0.25f;
  Frame();

  EXPECT_EQ(bg->color, eng::Color(0.01f, 0.14f, 0.21f, 1));
  EXPECT_EQ(brick->color, Themes().currentTheme->spriteColors[2].WithAlpha(0.25f));

  auto theme = Sample();
  Themes().SetCurrentTheme(theme);
  // There is no frame in between: SetCurrentTheme repaints its listeners before it returns.
  EXPECT_EQ(brick->color, theme->spriteColors[2].WithAlpha(0.25f));

  // The dark-mode switch re-applies the theme; the follower then paints in light colours.
  GameData::SetDarkModeOff(true);
  // Setting the theme that is already current must still raise ThemeChanged, or the new light
  // setting would not show.
  Themes().SetCurrentTheme(theme);
  EXPECT_EQ(bg->color, eng::Color(1, 1, 1, 1));
}

TEST_F(ThemeFollowers, ADestroyedFollowerStopsListening) {
  eng::Image* image = NewImage("Text");
  image->gameObject()->AddComponent<SetThemeColor>();
  Frame();
  // The count is taken as a starting point, because the theme manager may have listeners besides
  // this one.
  const size_t listening = Themes().ThemeChanged.Count();
  eng::Object::Destroy(image->gameObject());
  // Destroy takes effect only once the frame has run, so the count is read after it.
  Frame();
  EXPECT_EQ(Themes().ThemeChanged.Count(), listening - 1);
  Themes().SetCurrentTheme(Sample());  // nothing left to paint, nothing breaks
}

TEST_F(ThemeFollowers, TheCameraAndTheBackgroundPictureWearTheBackgroundColour) {
  GameData::SetDarkModeOff(true);
  eng::GameObject* cam = eng::GameObject::Create("Main Camera");
  eng::Camera* camera = cam->AddComponent<eng::Camera>();
  // Neither component is given a target: each has to find the camera or the image on its own
  // object.
  cam->AddComponent<SetCameraColor>();
  eng::Image* picture = NewImage("Picture");
  auto* background = picture->gameObject()->AddComponent<SetThemeBackground>();
  Frame();
  EXPECT_EQ(background->image.get(), picture);
  EXPECT_EQ(camera->backgroundColor, Themes().currentTheme->backgroundColor);
  EXPECT_EQ(picture->color, Themes().currentTheme->backgroundColor);

  auto theme = Sample();
  theme->backgroundSprite = eng::Sprite::Get("rounded_panel");
  Themes().SetCurrentTheme(theme);
  EXPECT_EQ(camera->backgroundColor, theme->backgroundColor);
  EXPECT_EQ(picture->color, theme->backgroundColor);
  EXPECT_EQ(picture->sprite, theme->backgroundSprite);

  // in dark colours both take the play type's dark background, without the light picture
  GameData::SetDarkModeOff(false);
  for (int mode : {0, 1, 2, 3}) {
    GameManager::Instance()->game_mode = mode;
    Themes().SetCurrentTheme(theme);
    EXPECT_EQ(camera->backgroundColor, SetThemeColor::DarkBackground(mode)) << mode;
    EXPECT_EQ(picture->color, SetThemeColor::DarkBackground(mode)) << mode;
    // The theme still has its sprite at this point, so an empty picture shows that dark mode
    // removes it and doesn't just tint it.
    EXPECT_FALSE(picture->sprite) << mode;
  }
  // The manager is shared between tests, so the play type is put back to 0.
  GameManager::Instance()->game_mode = 0;
}

// A follower that keeps the graphic's own colour in light colours and wears the kind's dark
// colour in dark mode, back and forth.
TEST_F(ThemeFollowers, AFollowerOfTheDarkColoursKeepsItsOwnColourInLight) {
  eng::Image* card = NewImage("Card");
  // The alpha of 0.94 sets this white apart from the plain white of a light background, so the
  // check below can tell the card's own colour from a theme colour.
  card->color = eng::Color(1, 1, 1, 0.94f);
  SetThemeColor::FollowDark(card, SetThemeColor::ColorType::Field);
  GameData::SetDarkModeOff(false);
  Frame();
  EXPECT_EQ(card->color, eng::Color(0.83f, 0.83f, 0.83f, 0.1f));
  GameData::SetDarkModeOff(true);
  Themes().SetCurrentTheme(Sample());
  // The own colour has to be remembered before the first dark paint, since that paint overwrites
  // it. Going dark once more shows that the return to light did not end the following.
  EXPECT_EQ(card->color, eng::Color(1, 1, 1, 0.94f));
  GameData::SetDarkModeOff(false);
  Themes().SetCurrentTheme(Sample());
  EXPECT_EQ(card->color, eng::Color(0.83f, 0.83f, 0.83f, 0.1f));
}

class ThemePreviews : public ThemeFollowers {
 protected:
  // Builds a thumbnail with four bricks, a field, a price, a video mark and a check mark. All
  // parts are attached before SetTheme, so the first paint finds them, and the price starts as "?"
  // to show whether it was ever written.
  ThemePreview* NewPreview(std::shared_ptr<const ThemePreset> theme) {
    eng::Button* button = eng::UIBuilder::AddButton("Preview", canvas->transform(),
                                                    eng::UIBuilder::Anchored({0.5f, 0.5f}, {}, {300, 300}), {},
                                                    eng::Color::white(), "");
    auto* p = button->gameObject()->AddComponent<ThemePreview>();
    p->button = button;
    for (int i = 0; i < 4; ++i) p->bricks.push_back(NewImage("Brick" + std::to_string(i)));
    p->background.push_back(NewImage("Field"));
    p->price = eng::UIBuilder::AddText("Price", canvas->transform(),
                                       eng::UIBuilder::Anchored({0.5f, 0.5f}, {}, {200, 60}), "?");
    p->ads = NewImage("Video");
    // Kept in the fixture as well, so that a test can look at the check mark without going through
    // the thumbnail.
    mark = eng::GameObject::CreateUI("Check", canvas->transform());
    p->checkMarks.push_back(mark);
    p->SetTheme(std::move(theme));
    Frame();
    return p;
  }
  std::shared_ptr<ThemePreset> Priced(const std::string& name, PriceType type, int value) {
    auto t = Sample();
    t->name = name;
    t->price = {type, value};
    return t;
  }
  eng::GameObject* mark = nullptr;
};

TEST_F(ThemePreviews, TheThumbnailShowsTheThemesButtonColoursOnItsField) {
  auto theme = Sample();
  ThemePreview* p = NewPreview(theme);
  EXPECT_EQ(p->bricks[0]->color, theme->buttonColors[0]);
  EXPECT_EQ(p->bricks[1]->color, theme->buttonColors[1]);
  EXPECT_EQ(p->bricks[3]->color, theme->buttonColors[1]);  // fewer colours than bricks: the last repeats
  EXPECT_EQ(p->background[0]->color, theme->fieldColor);
  EXPECT_EQ(p->price->color, theme->text);
}

TEST_F(ThemePreviews, AFreeThemeShowsNoPriceAndNoVideo) {
  // The price type is Ads but the value is 0: it is the value that makes a theme free, so the
  // video mark stays off.
  ThemePreview* p = NewPreview(Priced("Free", PriceType::Ads, 0));
  EXPECT_EQ(p->price->text, "");
  EXPECT_FALSE(p->ads->enabled());
}

TEST_F(ThemePreviews, AnUnpaidThemeShowsWhatIsLeftToPayUntilItIsOwned) {
  auto theme = Priced("Theme-9", PriceType::Coins, 200);
  // Part of the price is already paid before the thumbnail is built, so it must show 200 - 50 =
  // 150 and not the full price.
  UserProgress::Current().SetItemPurchaseProgress("Theme-9", 50);
  ThemePreview* p = NewPreview(theme);
  EXPECT_EQ(p->price->text, "150");
  EXPECT_FALSE(p->ads->enabled());
  Themes().OnThemePurchased(*theme);  // the thumbnail hears it
  EXPECT_EQ(p->price->text, "");
}

TEST_F(ThemePreviews, AnAdPricedThemeShowsTheVideoMark) {
  ThemePreview* p = NewPreview(Priced("Clip", PriceType::Ads, 1));
  EXPECT_EQ(p->price->text, "1");
  EXPECT_TRUE(p->ads->enabled());
  // The video mark is tinted with the theme's text colour, the same one the price uses.
  EXPECT_EQ(p->ads->color, Sample()->text);
}

TEST_F(ThemePreviews, CheckMarksShowExactlyWhileItsThemeIsCurrent) {
  auto theme = Sample();
  NewPreview(theme);
  // Another theme is current at first, so the mark must be hidden by the first paint and not only
  // after a change.
  EXPECT_FALSE(mark->activeSelf());
  Themes().SetCurrentTheme(theme);
  EXPECT_TRUE(mark->activeSelf());
  // Choosing a theme by its position raises the same change, and the thumbnail has to give up its
  // mark.
  Themes().SetCurrentTheme(3);
  EXPECT_FALSE(mark->activeSelf());
}

TEST_F(ThemePreviews, ATapRaisesClickWithTheThumbnail) {
  ThemePreview* p = NewPreview(Sample());
  ThemePreview* clicked = nullptr;
  // The event passes the thumbnail itself, so one handler can serve a whole list and still know
  // which was tapped.
  p->Click.Subscribe([&](ThemePreview* which) { clicked = which; });
  p->button->Press();
  EXPECT_EQ(clicked, p);
}

TEST_F(ThemePreviews, WithoutAThemeTheThumbnailIsLeftAlone) {
  ThemePreview* p = NewPreview(nullptr);
  EXPECT_EQ(p->price->text, "?");
  // Without a theme the thumbnail must also ignore later changes; the "?" would be gone if it had
  // tried to paint.
  Themes().SetCurrentTheme(2);
  EXPECT_EQ(p->price->text, "?");
}
