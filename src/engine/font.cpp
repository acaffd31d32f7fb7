/*
 * Turns UTF-8 strings into laid-out lines and textures and caches both. A string is decoded, each
 * code point gets a face slot and a colour, lines are broken by measured width, and neighbours of
 * equal face and colour become runs, which RenderLayout blits onto one surface. Opened faces live
 * in F() and cached strings in SC(), both built on first use. Entries are looked up or made first
 * and evicted afterwards, with the entry in use spared. A generation counter tells callers' memos
 * when a remembered entry or its texture may be gone.
 */
#include "engine/font.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/late_ttf.h"
#include "engine/log.h"
#include "engine/render_context.h"

namespace eng {

// --- UTF-8 ---------------------------------------------------------------------

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int len;
    // The lead byte gives the length and the top bits, and each following byte adds six more. C3
    // A9 starts with cp = 3 and ends as (3 << 6) | 0x29 = 0xE9.
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c >> 5) == 6) { cp = c & 0x1F; len = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0F; len = 3; }
    else if ((c >> 3) == 30) { cp = c & 0x07; len = 4; }
    else { out.push_back(0xFFFD); ++i; continue; }
    // A sequence that would run past the end gives one U+FFFD and ends the decoding.
    if (i + len > n) { out.push_back(0xFFFD); break; }
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the lead byte is skipped, so decoding resumes at the next byte, which may begin a valid
    // character.
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { out.push_back(0xFFFD); ++i; continue; }
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string EncodeUtf8(const std::u32string& s) {
  std::string o;
  o.reserve(s.size());
  for (char32_t c : s) {
    // U+20AC, for example, takes the three-byte branch and becomes E2 82 AC.
    if (c < 0x80) o += char(c);
    else if (c < 0x800) { o += char(0xC0 | (c >> 6)); o += char(0x80 | (c & 0x3F)); }
    else if (c < 0x10000) { o += char(0xE0 | (c >> 12)); o += char(0x80 | ((c >> 6) & 0x3F)); o += char(0x80 | (c & 0x3F)); }
    else { o += char(0xF0 | (c >> 18)); o += char(0x80 | ((c >> 12) & 0x3F)); o += char(0x80 | ((c >> 6) & 0x3F)); o += char(0x80 | (c & 0x3F)); }
  }
  return o;
}

namespace {

const char* kFontDirs[] = {"/usr/share/fonts/truetype/comfortaa/", "/usr/share/fonts/truetype/dejavu/"};

struct FaceFile {
  std::string name;
  std::string path;
  // Set once the directories were searched, so a missing font is looked for and logged a single
  // time.
  bool tried = false;
  bool ok = false;
};

// Font files by name; sizes are opened on demand.
struct Fonts {
  bool ttfReady = false;
  bool ttfFailed = false;
  // Faces are appended and never removed: cached layouts keep slot numbers, which must go on
  // meaning the same face.
  std::vector<FaceFile> faces;  // slot = index
  // Italic is part of the key because the style is set on the opened font itself; a shared handle
  // would slant upright text too.
  std::map<std::tuple<int, int, bool>, TTF_Font*> open;  // (face, px, italic)
  std::set<std::string> warned;

  ~Fonts() {
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [k, f] : open) TTF_CloseFont(f);
    open.clear();
    if (ttfReady) TTF_Quit();
  }

  bool Init() {
    if (ttfReady) return true;
    // A failed start is remembered, so later calls return quietly instead of logging the error for
    // every string.
    if (ttfFailed) return false;
    if (!late::Ttf()) {
      ttfFailed = true;
      Debug::LogError("[Font] No TrueType library: text is not drawn");
      return false;
    }
    if (TTF_Init() != 0) {
      ttfFailed = true;
      Debug::LogError(std::string("[Font] TrueType library could not start: ") + TTF_GetError());
      return false;
    }
    ttfReady = true;
    return true;
  }

  // Registers the name if it is new, without touching the disk; whether a file exists is settled
  // by Resolve.
  int Slot(const std::string& name) {
    for (size_t i = 0; i < faces.size(); ++i)
      if (faces[i].name == name) return static_cast<int>(i);
    FaceFile f;
    f.name = name;
    faces.push_back(f);
    return static_cast<int>(faces.size() - 1);
  }

  bool Resolve(int slot) {
    FaceFile& f = faces[static_cast<size_t>(slot)];
    if (f.tried) return f.ok;
    f.tried = true;
    for (const char* dir : kFontDirs) {
      std::string p = std::string(dir) + f.name + ".ttf";
      // Opened only to see whether the file is there; the real opening, per size, happens in Get.
      if (SDL_RWops* rw = SDL_RWFromFile(p.c_str(), "rb")) {
        SDL_RWclose(rw);
        f.path = p;
        f.ok = true;
        return true;
      }
    }
    Debug::LogWarning("[Font] Font '" + f.name + "' not found; the fall-back face is used");
    return false;
  }

  TTF_Font* Get(int slot, int px, bool italic) {
    if (!Init() || slot < 0) return nullptr;
    if (!Resolve(slot)) return nullptr;
    // Clamped before the key is built, so sizes 512 and 600 share one opened font.
    px = std::clamp(px, 1, 512);
    auto key = std::make_tuple(slot, px, italic);
    auto it = open.find(key);
    if (it != open.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(faces[static_cast<size_t>(slot)].path.c_str(), px);
    if (!f) {
      // insert reports true only for a path not yet in the set, which limits the warning to one
      // per file. The failure itself is not stored, so the next call tries again.
      if (warned.insert(faces[static_cast<size_t>(slot)].path).second)
        Debug::LogWarning("[Font] Cannot open '" + faces[static_cast<size_t>(slot)].path + "': " + TTF_GetError());
      return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (italic) TTF_SetFontStyle(f, TTF_STYLE_ITALIC);
    open[key] = f;
    return f;
  }
};

Fonts& F() {
  static Fonts f;
  return f;
}

bool IsBoldName(const std::string& n) { return n.find("Bold") != std::string::npos; }

// The faces used for a font name and style: primary, then fall-back.
std::pair<int, int> FacesFor(const std::string& name, FontStyle style) {
  Fonts& f = F();
  std::string primary = name;
  bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic || IsBoldName(name);
  if (bold && !IsBoldName(name)) {
    std::string b = name;
    // The weight after the dash is replaced: "Comfortaa-Light" in bold style asks for
    // "Comfortaa-Bold".
    auto dash = b.find('-');
    if (dash != std::string::npos) b = b.substr(0, dash);
    primary = b + "-Bold";
  }
  int p = f.Slot(primary);
  // Without a bold file the name as given is tried, and only then the fall-back face.
  if (!f.Resolve(p)) p = f.Slot(name);
  int fb = f.Slot(bold ? "DejaVuSans-Bold" : "DejaVuSans");
  if (!f.Resolve(p)) p = fb;
  return {p, fb};
}

bool Provided(TTF_Font* font, char32_t cp) { return font && TTF_GlyphIsProvided32(font, cp) != 0; }

// U+3000 is the ideographic space. The no-break space U+00A0 is not listed, so it counts as part
// of a word and lines do not break at it.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

float Measure(TTF_Font* font, const std::string& s) {
  if (!font || s.empty()) return 0;
  int w = 0, h = 0;
  TTF_SizeUTF8(font, s.c_str(), &w, &h);
  return static_cast<float>(w);
}

// One code point with its face and colour.
struct Glyph {
  char32_t cp;
  int face;
  bool coloured;
  Color color;
};

bool ParseHex(const std::string& h, Color& out) {
  std::string s = h;
  if (!s.empty() && s[0] == '#') s = s.substr(1);
  if (s.size() != 6 && s.size() != 8) return false;
  // Six digits leave alpha at 255: "#FF8000" gives 255, 128, 0, 255.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < s.size() / 2; ++i) {
    char* end = nullptr;
    std::string part = s.substr(i * 2, 2);
    unsigned long x = std::strtoul(part.c_str(), &end, 16);
    // strtoul stops at the first character that is no hex digit, so a pair such as "1g" leaves end
    // short of the terminator and is refused.
    if (!end || *end) return false;
    v[i] = static_cast<unsigned>(x);
  }
  out = Color::FromRGBA8(uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3]));
  return true;
}

const std::map<std::string, Color>& NamedColours() {
  static const std::map<std::string, Color> m = {
      {"black", Color(0, 0, 0)}, {"white", Color(1, 1, 1)}, {"red", Color(1, 0, 0)},
      {"green", Color(0, 0.5f, 0)}, {"blue", Color(0, 0, 1)}, {"yellow", Color(1, 1, 0)},
      {"orange", Color(1, 0.65f, 0)}, {"grey", Color(0.5f, 0.5f, 0.5f)}, {"gray", Color(0.5f, 0.5f, 0.5f)}};
  return m;
}

// Reads the tiny markup subset (<color=...>...</color>) only when asked; anything else stays literal.
std::vector<Glyph> ToGlyphs(const std::u32string& text, const TextSettings& s, int primary, int fallback, TTF_Font* pf,
                            TTF_Font* ff, bool& anyColour) {
  std::vector<Glyph> out;
  out.reserve(text.size());
  std::vector<Color> stack;
  anyColour = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (s.richText && c == '<') {
      size_t close = text.find(U'>', i);
      if (close != std::u32string::npos) {
        std::string tag = EncodeUtf8(text.substr(i + 1, close - i - 1));
        if (tag.rfind("color=", 0) == 0) {
          std::string v = tag.substr(6);
          // A value that opens with a quote loses its first and last character: "red" in quotes
          // becomes red.
          if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
          Color col;
          auto named = NamedColours().find(v);
          bool ok = named != NamedColours().end() ? (col = named->second, true) : ParseHex(v, col);
          if (ok) {
            // Colours nest: a closing tag brings back the colour that was active outside the pair.
            stack.push_back(col);
            // Jumps to the '>'; the loop's own increment then steps past it.
            i = close;
            continue;
          }
        } else if (tag == "/color" && !stack.empty()) {
          // Reached only with a colour open; a stray closing tag falls through and is drawn as
          // text.
          stack.pop_back();
          i = close;
          continue;
        }
      }
    }
    if (c == '\r') continue;
    Glyph g{c, primary, !stack.empty(), stack.empty() ? Color::white() : stack.back()};
    // The fall-back is chosen only when it really has the glyph. If neither face has it, the
    // primary one stays.
    if (c != '\n' && !IsSpace(c) && !Provided(pf, c) && Provided(ff, c)) g.face = fallback;
    if (IsSpace(c) && !out.empty() && out.back().cp != '\n') g.face = out.back().face;  // spaces join the run
    if (g.coloured) anyColour = true;
    out.push_back(g);
  }
  return out;
}

TTF_Font* FaceFont(int face, const TextSettings& s) {
  bool italic = s.style == FontStyle::Italic || s.style == FontStyle::BoldAndItalic;
  return F().Get(face, s.size, italic);
}

// Measures whole stretches of one face rather than single glyphs, so that kerning inside them
// counts. Colour does not matter here, as it does not change the face.
float MeasureGlyphs(const std::vector<Glyph>& g, size_t from, size_t to, const TextSettings& s) {
  float w = 0;
  size_t i = from;
  while (i < to) {
    size_t j = i;
    std::u32string run;
    while (j < to && g[j].face == g[i].face) run.push_back(g[j++].cp);
    w += Measure(FaceFont(g[i].face, s), EncodeUtf8(run));
    i = j;
  }
  return w;
}

// Splits on colour as well as face, since each run is rendered with one font and one colour. The
// line's width so far serves as the pen position: it becomes the run's x and then grows by the
// run's width.
void AppendRuns(TextLayout::Line& line, const std::vector<Glyph>& g, size_t from, size_t to, const TextSettings& s) {
  size_t i = from;
  while (i < to) {
    size_t j = i;
    std::u32string run;
    while (j < to && g[j].face == g[i].face && g[j].coloured == g[i].coloured &&
           (!g[i].coloured || g[j].color == g[i].color))
      run.push_back(g[j++].cp);
    TextLayout::Run r;
    r.face = g[i].face;
    r.utf8 = EncodeUtf8(run);
    r.x = line.width;
    r.width = Measure(FaceFont(r.face, s), r.utf8);
    r.coloured = g[i].coloured;
    r.color = g[i].color;
    line.width += r.width;
    line.runs.push_back(std::move(r));
    i = j;
  }
}

std::shared_ptr<TextLayout> DoLayout(const std::string& text, const TextSettings& s) {
  auto L = std::make_shared<TextLayout>();
  auto [primary, fallback] = FacesFor(s.font.name(), s.style);
  TTF_Font* pf = FaceFont(primary, s);
  TTF_Font* ff = FaceFont(fallback, s);
  // If the primary face cannot be opened, the fall-back supplies the line metrics; if that fails
  // too, the layout stays empty and nothing is rendered.
  if (!pf) pf = ff;
  if (!pf) return L;
  L->lineHeight = static_cast<float>(TTF_FontLineSkip(pf));
  // Size 24 gives ceil(7.2) + 1 = 9 pixels on each side.
  L->pad = static_cast<int>(std::ceil(s.size * 0.3f)) + 1;
  bool anyColour = false;
  std::vector<Glyph> g = ToGlyphs(DecodeUtf8(text), s, primary, fallback, pf, ff, anyColour);
  L->hasColourRuns = anyColour;
  const bool wrap = s.wrapWidth > 0;

  // Paragraphs split on newlines; words wrap greedily at spaces; over-long words break anywhere.
  size_t i = 0;
  std::vector<std::pair<size_t, size_t>> lineSpans;
  // The bound is inclusive so that empty text and a final newline still yield a line: "a\n" gives
  // the spans (0, 1) and (2, 2).
  while (i <= g.size()) {
    size_t end = i;
    while (end < g.size() && g[end].cp != '\n') ++end;
    if (!wrap) {
      lineSpans.push_back({i, end});
    } else {
      size_t lineStart = i, k = i;
      float lineW = 0;
      while (k < end) {
        // next token: spaces or a word
        size_t t = k;
        bool space = IsSpace(g[k].cp);
        while (t < end && IsSpace(g[t].cp) == space) ++t;
        float tw = MeasureGlyphs(g, k, t, s);
        // Spaces widen the line but never wrap it; those left at its end are trimmed when the line
        // closes.
        if (space) {
          lineW += tw;
          k = t;
          continue;
        }
        // With a wrap width of 100, words 60 wide and a space of 10, the first word fits, and the
        // second would reach 130, so the line closes. k does not move then, and the same word is
        // taken up again as the first of the next line. The extra 0.5 absorbs rounding, as the
        // cache key rounds the width to whole pixels.
        if (lineW + tw <= s.wrapWidth + 0.5f || k == lineStart) {
          if (tw > s.wrapWidth + 0.5f && k == lineStart) {
            // a word wider than the line: break it by characters
            size_t c = k;
            float cw = 0;
            while (c < t) {
              float gw = MeasureGlyphs(g, c, c + 1, s);
              // The c > k test puts at least one character on each line; without it a width
              // narrower than a glyph would loop forever.
              if (cw + gw > s.wrapWidth + 0.5f && c > k) break;
              cw += gw;
              ++c;
            }
            lineSpans.push_back({lineStart, c});
            L->brokeWord = true;
            // What is left of the word becomes the next token and is broken again if it is still
            // too wide.
            lineStart = k = c;
            lineW = 0;
            continue;
          }
          lineW += tw;
          k = t;
        } else {
          // trim the spaces that ended the previous line
          size_t e = k;
          while (e > lineStart && IsSpace(g[e - 1].cp)) --e;
          lineSpans.push_back({lineStart, e});
          lineStart = k;
          lineW = 0;
        }
      }
      size_t e = end;
      while (e > lineStart && IsSpace(g[e - 1].cp)) --e;
      lineSpans.push_back({lineStart, e});
    }
    // Stops after the last paragraph; otherwise the next one starts just past the newline, which
    // belongs to no span.
    if (end >= g.size()) break;
    i = end + 1;
  }

  float y = 0;
  for (auto [a, b] : lineSpans) {
    TextLayout::Line line;
    line.top = y;
    AppendRuns(line, g, a, b, s);
    L->width = std::max(L->width, line.width);
    L->lines.push_back(std::move(line));
    y += L->lineHeight * s.lineSpacing;
  }
  // Spacing applies between lines only: three lines of height 50 at spacing 1.2 take 2 * 60 + 50 =
  // 170.
  L->height = L->lines.empty() ? 0 : (L->lines.size() - 1) * L->lineHeight * s.lineSpacing + L->lineHeight;
  // Empty text still has one line in the layout but takes up no height.
  if (text.empty()) L->height = 0;
  return L;
}

// Returns a new surface the caller must free, or null when there is nothing to draw.
SDL_Surface* RenderLayout(const TextLayout& L, const TextSettings& s) {
  int w = static_cast<int>(std::ceil(L.width)) + 2 * L.pad;
  int h = static_cast<int>(std::ceil(L.height)) + 2 * L.pad;
  if (L.width <= 0 || L.height <= 0) return nullptr;
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!dst) return nullptr;
  // Transparent white rather than transparent black, so that filtering at glyph edges does not mix
  // in dark pixels.
  SDL_FillRect(dst, nullptr, 0x00FFFFFFu);
  auto [primary, fallback] = FacesFor(s.font.name(), s.style);
  TTF_Font* pf = FaceFont(primary, s);
  if (!pf) pf = FaceFont(fallback, s);
  int baseAscent = pf ? TTF_FontAscent(pf) : 0;
  for (const auto& line : L.lines) {
    float off = s.align == TextHAlign::Center ? (L.width - line.width) * 0.5f
              : s.align == TextHAlign::Right  ? (L.width - line.width) : 0.f;
    for (const auto& run : line.runs) {
      if (run.utf8.empty()) continue;
      TTF_Font* f = FaceFont(run.face, s);
      if (!f) continue;
      // Without coloured runs the raster is white whatever baseColor says. Once one run is
      // coloured, the plain ones need baseColor in their pixels.
      Color c = run.coloured ? run.color : (L.hasColourRuns ? s.baseColor : Color::white());
      SDL_Color sc{Uint8(c.r * 255 + 0.5f), Uint8(c.g * 255 + 0.5f), Uint8(c.b * 255 + 0.5f), 255};
      SDL_Surface* g = TTF_RenderUTF8_Blended(f, run.utf8.c_str(), sc);
      if (!g) continue;
      SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_BLEND);
      // Baselines of mixed faces line up. A run with glyphs above the face's ascent comes back
      // taller, its baseline lower by that much.
      int above = 0;
      for (char32_t cp : DecodeUtf8(run.utf8)) {
        int minx, maxx, miny, maxy, adv;
        if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) above = std::max(above, maxy - TTF_FontAscent(f));
      }
      if (g->h <= TTF_FontHeight(f)) above = 0;
      // With a primary ascent of 40 and a run ascent of 36 the run moves down by 4; if its glyphs
      // rise 3 above its ascent, by only 1.
      int y = static_cast<int>(std::lround(line.top)) + baseAscent - TTF_FontAscent(f) - above;
      SDL_Rect r{static_cast<int>(std::lround(off + run.x)) + L.pad, y + L.pad, g->w, g->h};
      SDL_BlitSurface(g, nullptr, dst, &r);
      SDL_FreeSurface(g);
    }
  }
  return dst;
}

// --- cache -----------------------------------------------------------------------

struct CacheKey {
  std::string text;
  std::string font;
  int size;
  int style;
  int wrap;
  // Held in thousandths, so a line spacing of 1.2 becomes 1200 and float noise does not split
  // entries.
  int spacing;
  int align;
  bool rich;
  // Stays 0 for plain text, whose raster does not depend on the base colour; otherwise equal
  // strings would be stored once per colour.
  uint32_t base;
  bool operator==(const CacheKey&) const = default;
};
struct CacheKeyHash {
  size_t operator()(const CacheKey& k) const {
    size_t h = std::hash<std::string>()(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>()(k.font));
    mix(size_t(k.size));
    mix(size_t(k.style));
    mix(size_t(k.wrap));
    mix(size_t(k.spacing));
    mix(size_t(k.align));
    mix(size_t(k.rich));
    mix(size_t(k.base));
    return h;
  }
};

struct CacheEntry {
  std::shared_ptr<const TextLayout> layout;
  std::unique_ptr<Texture> tex;
  // Records failures too: a string that yields no texture is not rendered again on every call.
  bool rasterTried = false;
  // Its mark in StringCache::used.
  uint32_t slot = 0;
  // Splicing within a std::list keeps iterators valid, so this one holds until the entry is
  // evicted.
  std::list<CacheKey>::iterator lru;
};

struct StringCache {
  // References to elements of an unordered_map survive rehashing. Memos and the references
  // returned by Lookup depend on that.
  std::unordered_map<CacheKey, CacheEntry, CacheKeyHash> map;
  std::list<CacheKey> lru;
  // Counts texture memory only; layouts are bounded by maxEntries.
  size_t bytes = 0;
  size_t capacity = 8u << 20;
  size_t maxEntries = 4096;
  TextCache::Stats stats;
  RenderContext* context = nullptr;
  uint64_t generation = 1;  // moves whenever an entry or its texture goes: memos are then stale
  // Per entry (by slot), set by every use after the first. Texts drawn again only mark their
  // entry instead of moving it in the list, and the marks sit together rather than in the
  // entries: a text drawn again touches one byte among its neighbours' instead of its entry.
  // Eviction gives a marked entry a second chance.
  std::vector<uint8_t> used;
  std::vector<uint32_t> freeSlots;

  uint32_t NewSlot() {
    if (freeSlots.empty()) {
      used.push_back(0);
      return uint32_t(used.size() - 1);
    }
    const uint32_t s = freeSlots.back();
    freeSlots.pop_back();
    // A reused slot may still carry the mark of its former entry.
    used[s] = 0;
    return s;
  }

  void CheckContext() {
    if (context == RenderContext::Current()) return;
    // Textures made for the former context are dropped while layouts stay, since they need no
    // display. Each raster is made again on its next use.
    ++generation;
    for (auto& [k, e] : map) {
      e.tex.reset();
      e.rasterTried = false;
    }
    bytes = 0;
    context = RenderContext::Current();
  }

  // `keep` (the entry just used) is never evicted.
  void Evict(const CacheEntry* keep = nullptr) {
    // At least one entry always remains, even if its texture alone exceeds the capacity.
    while ((bytes > capacity || map.size() > maxEntries) && lru.size() > 1) {
      auto it = map.find(lru.back());
      if (it != map.end() && (used[it->second.slot] || &it->second == keep)) {
        // Clearing the mark as the entry moves to the front ensures the loop ends: the next time
        // it reaches the back it goes, unless it is `keep`.
        used[it->second.slot] = 0;
        lru.splice(lru.begin(), lru, it->second.lru);
        continue;
      }
      lru.pop_back();
      if (it != map.end()) {
        ++generation;
        // Has to come before the move, which leaves the entry's pointer empty.
        if (it->second.tex) bytes -= it->second.tex->bytes;
        RenderContext::Retire(std::move(it->second.tex));  // a recorded frame may still draw it
        freeSlots.push_back(it->second.slot);
        map.erase(it);
      }
    }
  }
};

StringCache& SC() {
  static StringCache c;
  return c;
}

uint32_t Pack(Color c) {
  auto b = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255 + 0.5f); };
  // Alpha sits in the top byte: opaque red packs to 0xFFFF0000.
  return (b(c.a) << 24) | (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}

// Whatever changes the layout or the raster must be part of the key. Wrap widths that round to the
// same pixel share an entry, as do all widths of zero or less.
CacheKey MakeKey(const std::string& text, const TextSettings& s) {
  return {text, s.font.name(), s.size, int(s.style), int(std::lround(std::max(0.f, s.wrapWidth))),
          int(std::lround(s.lineSpacing * 1000)), int(s.align), s.richText, s.richText ? Pack(s.baseColor) : 0u};
}

// Makes the layout on a miss but never evicts, so the reference is good until the caller does so.
CacheEntry& Lookup(const std::string& text, const TextSettings& s) {
  StringCache& c = SC();
  CacheKey k = MakeKey(text, s);
  auto it = c.map.find(k);
  if (it != c.map.end()) {
    ++c.stats.hits;
    c.used[it->second.slot] = 1;
    c.lru.splice(c.lru.begin(), c.lru, it->second.lru);
    return it->second;
  }
  ++c.stats.misses;
  c.lru.push_front(k);
  CacheEntry e;
  e.layout = DoLayout(text, s);
  e.lru = c.lru.begin();
  e.slot = c.NewSlot();
  auto& ref = c.map[k] = std::move(e);
  return ref;
}

}  // namespace

// --- Font ------------------------------------------------------------------------

Font Font::Get(const std::string& name) {
  Font f;
  // Stores the name only; files are searched when a glyph, a layout or valid() needs them.
  f.name_ = name;
  return f;
}

Font Font::Default() { return Get("Comfortaa-Bold"); }

bool Font::valid() const {
  if (name_.empty()) return false;
  // True once a file of that name is found; the face is not opened for this.
  return F().Resolve(F().Slot(name_));
}

bool Font::Provides(char32_t cp) const {
  int slot = F().Slot(name_);
  // The size is arbitrary here, as the glyphs a face has do not depend on it.
  return Provided(F().Get(slot, 24, false), cp);
}

std::vector<char32_t> Font::MissingGlyphs(const std::string& utf8) const {
  auto [p, fb] = FacesFor(name_, FontStyle::Normal);
  TTF_Font* pf = F().Get(p, 24, false);
  TTF_Font* ff = F().Get(fb, 24, false);
  std::vector<char32_t> out;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c == '\n' || c == '\r' || IsSpace(c)) continue;
    if (Provided(pf, c) || Provided(ff, c)) continue;
    // Lists each missing code point once, in order of first appearance.
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

// --- TextCache -------------------------------------------------------------------

std::shared_ptr<const TextLayout> TextCache::Layout(const std::string& text, const TextSettings& s) {
  StringCache& c = SC();
  CacheEntry& e = Lookup(text, s);
  // This copy shares ownership, so the caller's layout outlives the cache entry.
  auto layout = e.layout;
  c.Evict(&e);
  return layout;
}

namespace {
// The entry of the string with its raster made, before anything is evicted.
CacheEntry& RasterEntry(const std::string& text, const TextSettings& s) {
  StringCache& c = SC();
  c.CheckContext();
  CacheEntry& e = Lookup(text, s);
  if (!e.rasterTried) {
    e.rasterTried = true;
    if (SDL_Surface* surf = RenderLayout(*e.layout, s)) {
      e.tex.reset(CreateTextureFromSurface(surf));
      SDL_FreeSurface(surf);
      if (e.tex) {
        c.bytes += e.tex->bytes;
        ++c.stats.rasterised;
      }
    }
  }
  return e;
}
}  // namespace

Texture* TextCache::Raster(const std::string& text, const TextSettings& s, std::shared_ptr<const TextLayout>* layoutOut) {
  if (!RenderContext::Current()) return nullptr;
  CacheEntry& e = RasterEntry(text, s);
  // Filled in even when no texture could be made, so the caller can still measure.
  if (layoutOut) *layoutOut = e.layout;
  Texture* t = e.tex.get();
  SC().Evict(&e);
  return t;
}

namespace {
bool SameSettings(const TextSettings& a, const TextSettings& b) {
  return a.size == b.size && a.style == b.style && a.wrapWidth == b.wrapWidth && a.lineSpacing == b.lineSpacing &&
         a.align == b.align && a.richText == b.richText && a.baseColor == b.baseColor && a.font == b.font;
}
}  // namespace

Texture* TextCache::Raster(const std::string& text, const TextSettings& s, const TextLayout** layoutOut, Memo& memo) {
  StringCache& c = SC();
  if (!RenderContext::Current()) return nullptr;
  c.CheckContext();
  // The entry pointer may be followed only while the generations match, since an evicted entry is
  // freed memory. The number is compared before the settings and the text because it is the
  // cheapest test.
  if (memo.entry && memo.generation == c.generation && SameSettings(s, memo.settings) && text == memo.text) {
    auto* e = static_cast<CacheEntry*>(const_cast<void*>(memo.entry));
    ++c.stats.hits;
    c.used[memo.slot] = 1;
    if (layoutOut) *layoutOut = e->layout.get();
    return e->tex.get();
  }
  CacheEntry& e = RasterEntry(text, s);
  // Evicting comes before the memo is filled: it may raise the generation, and a number saved
  // earlier would make the new memo stale at once.
  c.Evict(&e);
  memo.entry = &e;
  memo.slot = e.slot;
  memo.generation = c.generation;
  memo.text = text;
  memo.settings = s;
  // A plain pointer into the entry, valid only as long as the entry stays cached; the other
  // overload hands out shared ownership.
  if (layoutOut) *layoutOut = e.layout.get();
  return e.tex.get();
}

// Compares neither text nor settings, so it suits only a caller whose string has not changed;
// others must go through Raster.
bool TextCache::Touch(const Memo& memo) {
  StringCache& c = SC();
  if (!memo.entry || memo.generation != c.generation || !RenderContext::Current()) return false;
  c.CheckContext();
  // Tested again because CheckContext raises the generation when the context has changed, and the
  // texture is then gone.
  if (memo.generation != c.generation) return false;
  ++c.stats.hits;
  c.used[memo.slot] = 1;
  return true;
}

TextCache::Stats TextCache::GetStats() {
  StringCache& c = SC();
  Stats s = c.stats;
  // Entries and bytes are read live from the cache, so ResetStats affects only the counters.
  s.entries = c.map.size();
  s.bytes = c.bytes;
  return s;
}

void TextCache::ResetStats() { SC().stats = {}; }

void TextCache::Clear() {
  StringCache& c = SC();
  // Keeps older memos from following pointers to the entries freed below.
  ++c.generation;
  c.map.clear();
  c.lru.clear();
  c.used.clear();
  c.freeSlots.clear();
  c.bytes = 0;
}

void TextCache::SetCapacity(size_t bytes) {
  SC().capacity = bytes;
  // Shrinks the cache at once instead of waiting for the next lookup.
  SC().Evict();
}

}  // namespace eng
