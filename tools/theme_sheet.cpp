// Paints colour themes of a game into one PNG, to look at them the way the player will: for each
// theme a strip of bricks 1..12 on the light screen (white, grey empty cells) and on the dark one
// (the play type's dark background, the theme's empty cells), its text colour on both, and its
// store thumbnail (field colour with the button colours).
// usage: theme_sheet out.png [game id] [first theme] [count, at most 6]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "art/sprite_art.h"
#include "board/game_ids.h"
#include "board/themes_collection.h"
#include "engine/canvas.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/ui_builder.h"

namespace {

using eng::Color;
using eng::UIBuilder;

// These are translucent, so the strip's background shows through the field and the empty cells.
const Color kLightEmpty{0.83f, 0.83f, 0.83f, 0.5f};
const Color kLightField{0.83f, 0.83f, 0.83f, 0.5f};
const Color kDarkField{0.83f, 0.83f, 0.83f, 0.1f};

// Any other id, the path-merge boards included, gets the 0.21 grey. theme_gen derives each
// collection's dark empty cell from the same backgrounds, so the two tables must change together.
Color DarkBackground(const std::string& gameId) {
  if (gameId == GameIds::Merged_Journey) return {0.15f, 0.15f, 0.15f, 1};
  if (gameId == GameIds::Merged_DailyChallenge) return {0.01f, 0.14f, 0.21f, 1};
  return {0.21f, 0.21f, 0.21f, 1};
}

// Bricks 1..12 in a row; the first row of cells is empty to show the empty tile.
void Strip(eng::Transform* parent, float y, const ThemePreset& t, bool dark, const std::string& gameId) {
  // main stacks its parts by this height: the dark strip starts at y + 124 and the thumbnail at y
  // + 248.
  const float h = 124;
  UIBuilder::AddImage("bg", parent, UIBuilder::FromTopLeft(540, y + h / 2, 1080, h), {},
                      dark ? DarkBackground(gameId) : Color::white());
  UIBuilder::AddImage("field", parent, UIBuilder::FromTopLeft(540, y + h / 2, 1064, h - 12),
                      eng::Sprite::Get("rounded_panel"), dark ? kDarkField : kLightField);
  // The first centre is 16 + 40 + 4 = 60 and the thirteenth 60 + 12 * 80 = 1020, so the last tile
  // ends at 1057, inside the field's right edge at 1072.
  const float cell = 80, x0 = 16 + cell / 2 + 4;
  for (int i = 0; i < 13; ++i) {
    const float x = x0 + i * cell;
    UIBuilder::AddImage("empty", parent, UIBuilder::FromTopLeft(x, y + 38 + 4, cell - 6, cell - 6),
                        eng::Sprite::Get("rounded_tile"), dark ? t.emptyColor : kLightEmpty);
    // Cell 0 stays empty; the others get a brick of the same size over their empty tile.
    if (i == 0) continue;
    const int n = i;
    const size_t ci = static_cast<size_t>(n - 1);
    // A short colour list starts over: with 9 colours, number 12 takes index 11 % 9 = 2. Both
    // lists need at least one entry, or the modulo divides by zero.
    UIBuilder::AddImage("brick", parent, UIBuilder::FromTopLeft(x, y + 38 + 4, cell - 6, cell - 6),
                        eng::Sprite::Get("rounded_tile"), t.spriteColors[ci % t.spriteColors.size()]);
    eng::Text* label = UIBuilder::AddText("n", parent, UIBuilder::FromTopLeft(x, y + 38 + 4, cell, cell),
                                          std::to_string(n), 44, t.labelColors[ci % t.labelColors.size()]);
    label->fontStyle = eng::FontStyle::Bold;
  }
  // Tiles end at y + 79 and this line of text spans y + 80 to y + 120, so they don't overlap
  // within the strip.
  eng::Text* text = UIBuilder::AddText("text", parent, UIBuilder::FromTopLeft(540, y + 100, 1040, 40),
                                       t.name + "  Level 12  1,250", 30, t.text);
  text->fontStyle = eng::FontStyle::Bold;
}

// Draws a band 60 high: on the left the field colour with six button tiles, on the right the
// theme's background colour with the price in its text colour.
void Thumbnail(eng::Transform* parent, float y, const ThemePreset& t) {
  UIBuilder::AddImage("thumb_bg", parent, UIBuilder::FromTopLeft(540, y + 30, 1080, 60), {}, Color::white());
  UIBuilder::AddImage("thumb", parent, UIBuilder::FromTopLeft(180, y + 30, 320, 54), eng::Sprite::Get("rounded_panel"),
                      t.fieldColor);
  // When there are fewer than six button colours the last one repeats. The list must not be empty,
  // since size() - 1 would wrap round to a huge index.
  for (size_t i = 0; i < 6; ++i)
    UIBuilder::AddImage("b", parent, UIBuilder::FromTopLeft(45 + i * 54.f, y + 30, 46, 46),
                        eng::Sprite::Get("rounded_tile"), t.buttonColors[std::min(i, t.buttonColors.size() - 1)]);
  UIBuilder::AddImage("camera", parent, UIBuilder::FromTopLeft(700, y + 30, 300, 54), eng::Sprite::Get("rounded_panel"),
                      t.backgroundColor);
  UIBuilder::AddText("p", parent, UIBuilder::FromTopLeft(700, y + 30, 300, 54), std::to_string(t.price.value), 30,
                     t.text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: theme_sheet out.png [game id] [first theme] [count]\n");
    return 2;
  }
  const std::string out = argv[1];
  const std::string gameId = argc > 2 ? argv[2] : std::string(GameIds::Merged_Classic);
  const int first = argc > 3 ? std::atoi(argv[3]) : 0;
  // Six themes at 308 each make 1848 pixels of height; a larger count is cut to that.
  const int count = std::min(argc > 4 ? std::atoi(argv[4]) : 6, 6);

  art::RegisterSprites();
  // SDL reads these when it starts, so they must be set before Display::Init. They let the tool
  // run without a window or a sound device, and the final 1 replaces values already in the
  // environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  eng::Engine engine;
  if (!eng::Display::Init(true)) return 1;
  std::optional<ThemesCollection> collection = ThemesCollection::Load(gameId);
  if (!collection) return 1;

  eng::GameObject* canvas = UIBuilder::CreateCanvas("Canvas");
  // Added first to lie behind everything else, it fills the space left when fewer themes are
  // shown.
  UIBuilder::AddImage("paper", canvas->transform(), UIBuilder::Stretch(), {}, Color(0.5f, 0.5f, 0.5f, 1));
  float y = 0;
  // Stops at the end of the collection too: starting at 40 of 42 themes with a count of 6 paints
  // just 40 and 41.
  for (int i = first; i < first + count && i < static_cast<int>(collection->themes.size()); ++i) {
    const ThemePreset& t = *collection->themes[static_cast<size_t>(i)];
    Strip(canvas->transform(), y, t, false, gameId);
    Strip(canvas->transform(), y + 124, t, true, gameId);
    Thumbnail(canvas->transform(), y + 248, t);
    // Two strips of 124 and a thumbnail of 60 make 308.
    y += 308;
  }
  // So far the objects have only been built; the frames have to run before the picture is saved.
  engine.StepFrames(2);
  if (!eng::Display::SavePng(out)) return 1;
  std::printf("theme_sheet: %s\n", out.c_str());
  return 0;
}
