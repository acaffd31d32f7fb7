#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "engine/font.h"
#include "engine/text.h"
#include "ui_fixture.h"

using namespace eng;
using eng::testing::UiTest;

namespace {
// Every letter each language needs, capitals included.
const std::map<std::string, std::string> kAlphabets = {
    {"English", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,:;!?'\"()-+%/"},
    {"Spanish", "ÁÉÍÑÓÚÜáéíñóúü¡¿"},
    {"French", "ÀÂÆÇÈÉÊËÎÏÔŒÙÛÜŸàâæçèéêëîïôœùûüÿ«»"},
    {"German", "ÄÖÜäöüß"},
    {"Portuguese", "ÀÁÂÃÇÉÊÍÓÔÕÚàáâãçéêíóôõú"},
    {"Russian", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"},
    {"Italian", "ÀÈÉÌÍÎÒÓÙÚàèéìíîòóùú"},
    {"Turkish", "ÇĞİÖŞÜçğıöşü"},
    {"Polish", "ĄĆĘŁŃÓŚŹŻąćęłńóśźż"},
    {"Indonesian", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"},
    {"Vietnamese",
     "ÀÁÂÃÈÉÊÌÍÒÓÔÕÙÚÝàáâãèéêìíòóôõùúýĂăĐđĨĩŨũƠơƯưẠạẢảẤấẦầẨẩẪẫẬậẮắẰằẲẳẴẵẶặẸẹẺẻẼẽẾếỀềỂểỄễỆệỈỉỊịỌọỎỏỐốỒồỔổỖỗỘộỚớỜờỞởỠỡỢợỤụỦủỨứỪừỬửỮữỰựỲỳỴỵỶỷỸỹ"},
};
}  // namespace

TEST(Fonts, GameFaceWithItsFallBackCoversEveryLanguage) {
  Font game = Font::Default();
  ASSERT_TRUE(game.valid());
  std::string fallsBack;
  for (const auto& [lang, letters] : kAlphabets) {
    EXPECT_TRUE(game.MissingGlyphs(letters).empty()) << lang << " has letters no face can draw";
    std::u32string own;
    for (char32_t c : DecodeUtf8(letters))
      if (!game.Provides(c)) own.push_back(c);
    if (!own.empty()) fallsBack += lang + ": " + EncodeUtf8(own) + "\n";
  }
  // What the game face lacks is drawn with the fall-back face; shown for the record.
  RecordProperty("drawn_with_fallback", fallsBack);
  std::printf("Letters drawn with the fall-back face:\n%s", fallsBack.c_str());
  // The check itself: a sign only the fall-back has, and a letter neither face has.
  EXPECT_FALSE(game.Provides(U'\u2603'));
  EXPECT_TRUE(game.MissingGlyphs("\u2603").empty());
  EXPECT_EQ(game.MissingGlyphs("a\u4e2d"), (std::vector<char32_t>{U'\u4e2d'}));
}

TEST(Fonts, Utf8RoundTripsAndBadBytesBecomeReplacement) {
  std::string s = "Zoë Привет ế 🙂";
  EXPECT_EQ(EncodeUtf8(DecodeUtf8(s)), s);
  auto bad = DecodeUtf8(std::string("a\xff" "b\xc3", 4));
  EXPECT_EQ(bad, (std::u32string{U'a', 0xFFFD, U'b', 0xFFFD}));
}

class TextCacheTest : public UiTest {};

TEST_F(TextCacheTest, UnchangedTextIsRasterisedOnce) {
  Text* t = UIBuilder::AddText("label", canvas->transform(), UIBuilder::FromTopLeft(540, 960, 600, 100), "Score 120", 48);
  TextCache::ResetStats();
  Display::SetRenderEveryFrame(true);
  Frame(5);
  auto s = TextCache::GetStats();
  EXPECT_EQ(s.rasterised, 1u);
  EXPECT_GE(s.hits, 4u);
  t->text = "Score 130";
  Frame(3);
  EXPECT_EQ(TextCache::GetStats().rasterised, 2u);
  t->text = "Score 120";  // still cached
  Frame();
  EXPECT_EQ(TextCache::GetStats().rasterised, 2u);
  Display::SetRenderEveryFrame(false);
}

// A text remembers the cache entry it drew; once that entry is gone (cleared, evicted by other
// strings) the next frame rasterises the string again and draws the same pixels.
TEST_F(TextCacheTest, ATextWhoseStringLeftTheCacheIsDrawnFromAFreshRaster) {
  UIBuilder::AddText("label", canvas->transform(), UIBuilder::FromTopLeft(540, 960, 600, 100), "Score 120", 48,
                     Color(0.1f, 0.2f, 0.9f, 1));
  Display::SetRenderEveryFrame(true);
  Frame(2);
  std::vector<Color> before;
  for (int x = 300; x < 780; x += 3) before.push_back(Display::ReadPixel(x, 960));
  TextCache::ResetStats();
  TextCache::Clear();
  Frame(2);
  EXPECT_EQ(TextCache::GetStats().rasterised, 1u);
  std::vector<Color> after;
  for (int x = 300; x < 780; x += 3) after.push_back(Display::ReadPixel(x, 960));
  EXPECT_EQ(after, before);
  EXPECT_NE(std::count(before.begin(), before.end(), before.front()), long(before.size())) << "the probe row crosses the text";
  Display::SetRenderEveryFrame(false);
}

TEST_F(TextCacheTest, LeastRecentlyUsedStringsAreEvictedPastTheCapacity) {
  TextSettings st;
  st.size = 40;
  TextCache::Clear();
  TextCache::ResetStats();
  Texture* a = TextCache::Raster("alpha", st);
  ASSERT_NE(a, nullptr);
  size_t one = TextCache::GetStats().bytes;
  TextCache::SetCapacity(one * 2 + one / 2);  // room for two
  TextCache::Raster("beta", st);
  TextCache::Raster("alpha", st);  // alpha is now the most recent
  TextCache::Raster("gamma", st);  // evicts beta
  auto before = TextCache::GetStats();
  TextCache::Raster("alpha", st);
  EXPECT_EQ(TextCache::GetStats().misses, before.misses);
  TextCache::Raster("beta", st);
  EXPECT_EQ(TextCache::GetStats().misses, before.misses + 1);
  TextCache::SetCapacity(8u << 20);
}

// A label drawn again every frame only marks its cache entry; a stream of strings each drawn once
// must still evict those strings and never the label.
TEST_F(TextCacheTest, ATextDrawnEveryFrameOutlastsStringsDrawnNoMore) {
  TextCache::Clear();
  UIBuilder::AddText("label", canvas->transform(), UIBuilder::FromTopLeft(540, 960, 600, 100), "Score 120", 48);
  Text* passing = UIBuilder::AddText("passing", canvas->transform(), UIBuilder::FromTopLeft(540, 1200, 600, 100), "n0", 48);
  ASSERT_TRUE(Display::RenderFrame());
  ASSERT_TRUE(Display::RenderFrame());  // the label is drawn again from here on
  TextCache::SetCapacity(TextCache::GetStats().bytes * 2);  // room for about four strings
  TextCache::ResetStats();
  for (int i = 1; i <= 12; ++i) {
    passing->text = "n" + std::to_string(i);
    ASSERT_TRUE(Display::RenderFrame());
  }
  const auto s = TextCache::GetStats();
  EXPECT_EQ(s.rasterised, 12u) << "only the passing strings are rasterised";
  EXPECT_LE(s.entries, 5u) << "the passing strings were evicted";
  TextCache::SetCapacity(8u << 20);
}

TEST(TextLayoutTest, MarkupIsReadOnlyWhenRichTextIsOn) {
  TextSettings plain;
  plain.size = 40;
  TextSettings rich = plain;
  rich.richText = true;
  const std::string marked = "<color=#ff0000>Hi</color>";
  float hi = TextCache::Layout("Hi", plain)->width;
  EXPECT_GT(TextCache::Layout(marked, plain)->width, hi * 3);  // shown as typed
  auto r = TextCache::Layout(marked, rich);
  EXPECT_NEAR(r->width, hi, 1);
  EXPECT_TRUE(r->hasColourRuns);
  // Broken or unknown tags stay literal even with rich text on.
  EXPECT_GT(TextCache::Layout("<size=40>Hi", rich)->width, hi * 2);
  EXPECT_GT(TextCache::Layout("<color=#zz>Hi", rich)->width, hi * 2);
}

TEST(TextLayoutTest, WrapsAtSpacesAndBreaksWordsLongerThanALine) {
  TextSettings s;
  s.size = 40;
  s.wrapWidth = 260;
  auto L = TextCache::Layout("the quick brown fox jumps over", s);
  ASSERT_GT(L->lines.size(), 1u);
  for (auto& line : L->lines) EXPECT_LE(line.width, 260.5f);
  auto W = TextCache::Layout("Supercalifragilisticexpialidocious", s);
  EXPECT_GT(W->lines.size(), 1u);
  for (auto& line : W->lines) EXPECT_LE(line.width, 260.5f);
  auto N = TextCache::Layout("one\ntwo\n\nfour", TextSettings{});
  EXPECT_EQ(N->lines.size(), 4u);
}

TEST_F(TextCacheTest, BestFitShrinksToTheBoxWithinItsLimits) {
  Text* t = UIBuilder::AddText("fit", canvas->transform(), UIBuilder::FromTopLeft(540, 960, 300, 60),
                               "A rather long sentence for a small box", 80);
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 10;
  t->resizeTextMaxSize = 80;
  int size = t->EffectiveFontSize();
  EXPECT_LT(size, 80);
  EXPECT_GE(size, 10);
  TextSettings s;
  s.size = size;
  s.wrapWidth = 300;
  EXPECT_LE(TextCache::Layout(t->text, s)->height, 60.5f);
  s.size = size + 1;
  auto bigger = TextCache::Layout(t->text, s);
  EXPECT_TRUE(bigger->height > 60.5f || bigger->width > 300.5f);
  t->text = "Hi";  // a short text fits a bigger size
  EXPECT_GT(t->EffectiveFontSize(), size);
}

// Best fit shrinks a label until every word stays whole on its line rather than splitting one
// across two lines; only a word too wide even at the smallest size is split.
TEST_F(TextCacheTest, BestFitKeepsEveryWordWhole) {
  const struct {
    const char* text;
    float width, height;
    int min, max;
    bool whole;
  } cases[] = {
      {"Potenciadores", 150, 90, 17, 34, true},
      {"\xd0\x91\xd0\x95\xd0\xa1\xd0\x9f\xd0\x9b\xd0\x90\xd0\xa2\xd0\x9d\xd0\x9e", 200, 110, 22, 44, true},
      {"Herausforderungen Heute", 220, 80, 14, 40, true},
      {"Supercalifragilisticexpialidocious", 60, 200, 30, 40, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Text* t = UIBuilder::AddText("fit", canvas->transform(), UIBuilder::FromTopLeft(540, 960, c.width, c.height), c.text, c.max);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = c.min;
    t->resizeTextMaxSize = c.max;
    const int size = t->EffectiveFontSize();
    TextSettings s;
    s.size = size;
    s.wrapWidth = c.width;
    auto L = TextCache::Layout(c.text, s);
    EXPECT_EQ(L->brokeWord, !c.whole);
    if (c.whole) {
      EXPECT_LE(L->height, c.height + 0.5f);
      // the full size would have split a word: the fit chose a smaller one for it
      s.size = c.max;
      EXPECT_TRUE(TextCache::Layout(c.text, s)->brokeWord);
    } else {
      EXPECT_EQ(size, c.min);
    }
  }
}

// An unchanged text draws again what it drew last frame without working it out; any change to what
// it is drawn from must show exactly as a text worked out afresh would draw it.
TEST_F(TextCacheTest, ATextDrawnAgainAsBeforeLeavesWhatAFreshTextWould) {
  struct Change {
    const char* what;
    std::function<void(Text&)> apply;
    int effects = 0;  // 1: drawn with a shadow, 2: with an outline as well
  };
  // in colours seen on the dark canvas
  auto shadow = [](Text& t) { return t.GetComponent<Shadow>(); };
  auto outline = [](Text& t) { return t.GetComponent<Outline>(); };
  const Change changes[] = {
      {"the string", [](Text& t) { t.text = "Score 121"; }},
      {"the colour", [](Text& t) { t.color = Color(0.9f, 0.1f, 0.1f, 1); }},
      {"the tint", [](Text& t) { t.tintColor = Color(0.5f, 0.5f, 1, 1); }},
      {"the group alpha", [](Text& t) { t.gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f; }},
      {"the position", [](Text& t) { t.rectTransform()->anchoredPosition.x += 13.5f; }},
      {"the scale", [](Text& t) { t.transform()->SetLocalScale({1.2f, 1.2f, 1}); }},
      {"the box, wrapping", [](Text& t) { t.rectTransform()->sizeDelta.x = 150; }},
      {"the size", [](Text& t) { t.fontSize = 30; }},
      {"the face", [](Text& t) { t.font = Font::Get("DejaVuSans"); }},
      {"the style", [](Text& t) { t.fontStyle = FontStyle::Italic; }},
      {"the alignment", [](Text& t) { t.alignment = TextAnchor::MiddleLeft; }},
      {"best fit", [](Text& t) {
         t.resizeTextForBestFit = true;
         t.resizeTextMaxSize = 24;
       }},
      {"overflow", [](Text& t) {
         t.rectTransform()->sizeDelta = {150, 50};
         t.verticalOverflow = VerticalWrapMode::Overflow;
       }},
      {"line spacing", [](Text& t) {
         t.rectTransform()->sizeDelta.x = 150;
         t.lineSpacing = 1.6f;
       }},
      {"an outline", [](Text& t) {
         auto* o = t.gameObject()->AddComponent<Outline>();
         o->effectDistance = {3, -3};
         o->effectColor = Color(1, 1, 0, 1);
       }},
      {"the shadow's colour", [&](Text& t) { shadow(t)->effectColor = Color(0, 1, 1, 1); }, 1},
      {"the shadow's distance", [&](Text& t) { shadow(t)->effectDistance = {-6, 5}; }, 1},
      {"the outline's distance", [&](Text& t) { outline(t)->effectDistance = {2, -1}; }, 2},
      {"the outline's alpha", [&](Text& t) { outline(t)->effectColor.a = 0.4f; }, 2},
      {"the shadow switched off", [&](Text& t) { shadow(t)->SetEnabled(false); }, 1},
      {"the string, with effects", [](Text& t) { t.text = "Score 121"; }, 2},
      {"the colour, with effects", [](Text& t) { t.color.a = 0.5f; }, 2},
      {"the position, with effects", [](Text& t) { t.rectTransform()->anchoredPosition.y -= 7; }, 2},
  };
  auto pixels = [] {
    EXPECT_TRUE(Display::RenderFrame());
    std::vector<Color> px;
    for (int y = 860; y < 1060; y += 2)
      for (int x = 200; x < 880; x += 2) px.push_back(Display::ReadPixel(x, y));
    return px;
  };
  for (const Change& ch : changes) {
    SCOPED_TRACE(ch.what);
    Text* t = UIBuilder::AddText("label", canvas->transform(), UIBuilder::FromTopLeft(540, 960, 400, 100), "Score 120 of 500",
                                 48, Color(0.1f, 0.2f, 0.9f, 1));
    if (ch.effects >= 1) {
      auto* s = t->gameObject()->AddComponent<Shadow>();
      s->effectDistance = {5, -5};
      s->effectColor = Color(1, 0.5f, 0, 1);
    }
    if (ch.effects >= 2) {
      auto* o = t->gameObject()->AddComponent<Outline>();
      o->effectDistance = {3, -3};
      o->effectColor = Color(1, 1, 0, 1);
    }
    pixels();
    const auto was = pixels();  // drawn again as before
    ch.apply(*t);
    const auto changed = pixels();
    TextCache::Clear();  // nothing can be drawn again: worked out afresh
    EXPECT_TRUE(changed == pixels());
    EXPECT_TRUE(changed != was) << "the change shows";
    Object::DestroyImmediate(t->gameObject());
  }
}
