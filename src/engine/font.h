#pragma once
// TrueType text: faces with a fall-back for glyphs the game face lacks, line layout with
// wrapping, and a cache of rendered strings (LRU) so unchanged text is not re-rasterised.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

struct Texture;

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Font {
 public:
  Font() = default;
  // "Comfortaa-Bold", "Comfortaa-Regular", "Comfortaa-Light", "DejaVuSans", "DejaVuSans-Bold".
  static Font Get(const std::string& name);
  // The game face (Comfortaa Bold).
  static Font Default();
  const std::string& name() const { return name_; }
  bool valid() const;
  bool operator==(const Font& o) const { return name_ == o.name_; }

  // Whether the face itself has a glyph for the code point.
  bool Provides(char32_t cp) const;
  // Code points of the text that neither the face nor its fall-back can draw.
  std::vector<char32_t> MissingGlyphs(const std::string& utf8) const;

 private:
  std::string name_;
};

enum class TextHAlign { Left, Center, Right };

struct TextSettings {
  Font font = Font::Default();
  int size = 40;  // pixels
  FontStyle style = FontStyle::Normal;
  float wrapWidth = 0;  // <= 0: no wrapping
  float lineSpacing = 1;
  TextHAlign align = TextHAlign::Left;
  bool richText = false;     // only then is <color=#rrggbb>...</color> read as markup
  Color baseColor = Color::white();  // used for uncoloured runs of rich text with colours
};

struct TextLayout {
  struct Run {
    int face = 0;         // internal face slot
    std::string utf8;
    float x = 0, width = 0;
    bool coloured = false;
    Color color;
  };
  struct Line {
    std::vector<Run> runs;
    float width = 0;
    float top = 0;
  };
  std::vector<Line> lines;
  float width = 0, height = 0;  // block extent in pixels
  float lineHeight = 0;
  int pad = 1;  // raster margin around the block (accents above, descenders below)
  bool hasColourRuns = false;
  bool brokeWord = false;  // a word wider than the line was split between lines
};

// Shared cache of laid-out and rendered strings.
class TextCache {
 public:
  // Layout of the text (measures; no display needed).
  static std::shared_ptr<const TextLayout> Layout(const std::string& text, const TextSettings& s);
  // The rendered string: white glyphs (coloured runs in their colour) on transparent; null without a display.
  static Texture* Raster(const std::string& text, const TextSettings& s, std::shared_ptr<const TextLayout>* layoutOut = nullptr);

  // What one caller drew last: while the string and settings stay the same and nothing left the
  // cache, the next Raster finds it again without building and hashing the key.
  struct Memo {
    const void* entry = nullptr;
    uint32_t slot = 0;
    uint64_t generation = 0;
    std::string text;
    TextSettings settings;
  };
  static Texture* Raster(const std::string& text, const TextSettings& s, const TextLayout** layoutOut, Memo& memo);
  // The memo's entry used again as it was (counted and kept recent as a Raster through the memo
  // would); false once it left the cache.
  static bool Touch(const Memo& memo);

  struct Stats { size_t hits = 0, misses = 0, entries = 0, bytes = 0, rasterised = 0; };
  static Stats GetStats();
  static void ResetStats();
  static void Clear();
  static void SetCapacity(size_t bytes);
};

// Decodes UTF-8 into code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& s);
std::string EncodeUtf8(const std::u32string& s);

}  // namespace eng
